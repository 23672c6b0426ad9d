// The navigation history as running copies of the built executable leave it.

#include "support/child_process.h"
#include "support/http_server.h"
#include "support/wait.h"
#include "support/working_folder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// A page that moves on to another address by itself a second after it has loaded.
HttpAnswer movingOnTo(const std::string& path) {
    return HttpAnswer::html("<meta http-equiv=\"refresh\" content=\"1;url=" + path + "\">moving");
}

// The runtime folder decides which running copy a start hands its address to: a folder of its
// own makes it run a copy of its own.
std::unique_ptr<ChildProcess> startBrowser(const fs::path& folder, const std::string& address,
                                           const std::string& runtimeFolder = {}) {
    ChildStart start{
        .program = ORVELIA_EXECUTABLE, .arguments = {address}, .workingFolder = folder};
    if (!runtimeFolder.empty()) start.environment["XDG_RUNTIME_DIR"] = runtimeFolder;
    return std::make_unique<ChildProcess>(start);
}

void endWith(ChildProcess& browser, int signal) {
    ASSERT_TRUE(browser.sendSignal(signal)) << "the copy had ended already";
    EXPECT_TRUE(browser.waitForEnd(15000));
}

class HistoryProcess : public testing::Test {
protected:
    std::string entries(std::initializer_list<const char*> paths) const {
        std::string bytes;
        for (const char* path : paths)
            bytes += server.url(path) + "\r\n";
        return bytes;
    }
    fs::path log() const { return folder.filePath("history.txt"); }

    HttpServer server;
    TemporaryFolder folder;
};

TEST_F(HistoryProcess, KilledProcessKeepsEveryEntryLoggedBeforeTheKill) {
    server.route("/a", movingOnTo("/b"));
    server.route("/b", HttpAnswer::html("<title>B</title>b"));
    auto browser = startBrowser(folder.path(), server.url("/a"));
    ASSERT_TRUE(browser->started());
    const std::string expected = entries({"/a", "/b"});
    EXPECT_TRUE(waitUntil([&] { return contentOf(log()) == expected; }, 30000))
        << "the log holds: " << contentOf(log());

    endWith(*browser, SIGKILL);
    EXPECT_TRUE(browser->endedBySignal());
    EXPECT_EQ(contentOf(log()), expected);
}

TEST_F(HistoryProcess, SecondCopyInTheSameFolderLogsNothing) {
    server.route("/first", HttpAnswer::html("<title>First</title>first"));
    server.route("/second", movingOnTo("/second-done"));
    server.route("/second-done", HttpAnswer::html("<title>Done</title>done"));
    auto first = startBrowser(folder.path(), server.url("/first"));
    ASSERT_TRUE(first->started());
    ASSERT_TRUE(waitUntil([&] { return contentOf(log()) == entries({"/first"}); }, 30000));

    // The second copy shows its page for a second before moving on: time enough for many passes
    // of its loop, each of which would log the page if it held the log.
    TemporaryFolder runtime;
    auto second = startBrowser(folder.path(), server.url("/second"), runtime.path());
    ASSERT_TRUE(second->started());
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/second-done") > 0; }, 30000));
    endWith(*second, SIGTERM);
    endWith(*first, SIGTERM);
    EXPECT_EQ(contentOf(log()), entries({"/first"}));
}

} // namespace
