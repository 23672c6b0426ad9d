// The built executable as a desktop starts it: in an empty folder, ended by a signal.

#include "settings/browser_settings.h"
#include "settings/settings_text.h"
#include "support/child_process.h"
#include "support/http_server.h"
#include "support/wait.h"
#include "support/working_folder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(Process, WritesDefaultSettingsAndEndsCleanlyOnSigterm) {
    HttpServer server;
    server.route("/", HttpAnswer::html("<title>Loopback</title>hello"));
    TemporaryFolder folder;
    ChildProcess browser({.program = ORVELIA_EXECUTABLE,
                          .arguments = {server.url("/")},
                          .workingFolder = folder.path()});
    ASSERT_TRUE(browser.started());

    // The settings are checked only after the page has been requested, by which time the defaults
    // must already be on disk.
    const std::filesystem::path settings = folder.filePath("settings.con");
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/") > 0; }, 30000))
        << "the page given as argument was never requested";
    EXPECT_EQ(contentOf(settings), settingsFileText(platformDefaultSettings()));

    // SIGTERM is caught and turned into an orderly end: the process exits by itself with 0 instead
    // of being ended by the signal.
    ASSERT_TRUE(browser.sendSignal(SIGTERM));
    ASSERT_TRUE(browser.waitForEnd(15000));
    EXPECT_FALSE(browser.endedBySignal());
    EXPECT_EQ(browser.exitCode(), 0);
}

} // namespace
