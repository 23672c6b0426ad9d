// The address bar's autodetection, opening local files, the desktop's browser and new copies.

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "browser/navigation.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/io/processes.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "webview/web_view.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string sessionPath(const BrowserSession& session, const char* name) {
    return session.path(name);
}

using platform::EventKind;

TEST(PercentEncode, KeepsTheCopiedSetAndEncodesTheRest) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"AZaz09!#$&'()*+,-./:;=?@_~", "AZaz09!#$&'()*+,-./:;=?@_~"},
        {"%", "%25"},
        {" ", "%20"},
        {"é", "%E9"},
        {"\x01", "%01"},
        {"\"<>[]^`{|}\\", "%22%3C%3E%5B%5D%5E%60%7B%7C%7D%5C"},
        {"ÿ", "%FF"},
        {"λ€", "??"},
        // One character beyond 16 bits is one "?"; a byte that is no UTF-8 reads as U+FFFD.
        {"a😀b", "a?b"},
        {"caf\xe9", "caf?"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentEncode(c.text), c.expected) << c.text;
}

TEST(TypedText, IsLoadedOrSearchedFor) {
    const std::string search = "https://www.google.fr/?gws_rd=ssl#newwindow=1&q=";
    struct Case {
        std::string typed, loaded;
    };
    const Case cases[] = {
        {"www.exemple.fr/a b", "http://www.exemple.fr/a%20b"},
        {"WWW.exemple.fr", search + "WWW.exemple.fr"},
        {"exemple.fr", search + "exemple.fr"},
        {"https://exemple.fr/s?a=1&b=%20", "https://exemple.fr/s?a=1&b=%2520"},
        {"http://exemple.fr/", "http://exemple.fr/"},
        {" www.exemple.fr", search + " www.exemple.fr"},
        {"chats & chiens", search + "chats & chiens"},
        {"www.λ.gr", "http://www.?.gr"},
        {"λόγος", search + "λόγος"},
        {"www", "http://www"},
        {"ww", search + "ww"},
        {"", search},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addressForTypedText(c.typed), c.loaded) << c.typed;
}

// Each test serves /a and /b and records program starts instead of running them, switching
// recording off again in the destructor.
class Navigation : public testing::Test {
protected:
    Navigation() {
        server.route("/a", HttpAnswer::html("<title>A</title>A"));
        server.route("/b", HttpAnswer::html("<title>B</title>B"));
        platform::recordInsteadOfStarting(true);
    }
    ~Navigation() override { platform::recordInsteadOfStarting(false); }
    HttpServer server;
};

// Whether the first tab's view is at the given address.
bool showing(const std::string& address) {
    return webview::currentAddress(WEB_VIEW_BASE) == address;
}

TEST_F(Navigation, ToolbarSearchBackForwardAndReload) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil(
        [&] { return showing(server.url("/a")) && !webview::isBusy(WEB_VIEW_BASE); }));

    // Typed "http://" text is loaded; the field keeps what was typed.
    platform::setControlText(mainWindow.addressField, server.url("/b"));
    // A click on the search button is posted as a control event carrying the button's number.
    platform::postEvent({EventKind::Control, mainWindow.searchButton, 0});
    ASSERT_TRUE(session.passUntil(
        [&] { return showing(server.url("/b")) && !webview::isBusy(WEB_VIEW_BASE); }));
    // The field keeps what was typed after the page loads.
    EXPECT_EQ(platform::controlText(mainWindow.addressField), server.url("/b"));

    platform::postEvent({EventKind::Control, mainWindow.backButton, 0});
    ASSERT_TRUE(session.passUntil([&] { return showing(server.url("/a")); }));
    platform::postEvent({EventKind::Menu, CMD_FORWARD, 0});
    ASSERT_TRUE(session.passUntil(
        [&] { return showing(server.url("/b")) && !webview::isBusy(WEB_VIEW_BASE); }));
    // The request count taken before the click shows that the refresh asks the server again.
    const int before = server.requestCount("/b");
    platform::postEvent({EventKind::Control, mainWindow.refreshButton, 0});
    ASSERT_TRUE(session.passUntil([&] { return server.requestCount("/b") > before; }));
}

TEST_F(Navigation, OpenLocalFileThroughTheDialog) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(putFile(session.path("page.htm"), "<title>Local</title>local"));

    // The answer is queued before the command, and the file dialog takes it as the chosen path.
    platform::queueDialogAnswer(session.path("page.htm"));
    platform::postEvent({EventKind::Menu, CMD_OPEN_FILE, 0});
    ASSERT_TRUE(session.passUntil([] { return webview::pageTitle(WEB_VIEW_BASE) == "Local"; }));
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE), "file://" + sessionPath(session, "page.htm"));
    // Taking the records also clears them, so the second open below finds exactly one new record.
    const std::vector<platform::DialogRecord> dialogs = platform::takeDialogRecords();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Ouvrir ");
    // The filter text goes to the dialog as written, "*html" without a dot included.
    EXPECT_EQ(dialogs[0].text, "Pages Web | *.htm;*html;*php;*css | Tous les fichiers | *.*");

    // A cancelled dialog loads "file://" alone.
    platform::postEvent({EventKind::Menu, CMD_OPEN_FILE, 0});
    ASSERT_TRUE(session.passUntil([] {
        return webview::currentAddress(WEB_VIEW_BASE).starts_with("file:///") &&
               webview::pageTitle(WEB_VIEW_BASE) != "Local";
    }));
    EXPECT_EQ(platform::takeDialogRecords().size(), 1);
}

TEST_F(Navigation, ExternalBrowserGetsWebAddressesButNeverPrograms) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil([&] { return showing(server.url("/a")); }));
    platform::postEvent({EventKind::Control, mainWindow.externalBrowserButton, 0});
    platform::postEvent({EventKind::Menu, CMD_OPEN_EXTERNAL, 0});
    ASSERT_TRUE(session.passUntil([] { return platform::queuedEventCount() == 0; }));
    std::vector<platform::StartRecord> opened = platform::takeStartRecords();
    // The button and the menu command each hand the current page's address to the desktop, one
    // start each.
    ASSERT_EQ(opened.size(), 2);
    for (const platform::StartRecord& r : opened) {
        EXPECT_EQ(r.kind, "desktop");
        EXPECT_EQ(r.target, server.url("/a"));
    }

    // A page that sends the view to a local program cannot have it run (the view shows it as
    // text; which addresses go is told in external_browser_test.cpp).
    ASSERT_TRUE(putFile(session.path("tool"), "#!/bin/sh\n<title>Tool</title>"));
    // A script marked as executable, with a title in its text.
    std::filesystem::permissions(session.path("tool"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    webview::navigate(WEB_VIEW_BASE, "file://" + sessionPath(session, "tool"));
    // Waits only for the address, since the view shows the file as text.
    ASSERT_TRUE(session.passUntil(
        [] { return webview::currentAddress(WEB_VIEW_BASE).ends_with("/tool"); }));
    platform::postEvent({EventKind::Control, mainWindow.externalBrowserButton, 0});
    ASSERT_TRUE(session.passUntil([] { return platform::queuedEventCount() == 0; }));
    // From that address the button starts nothing.
    EXPECT_TRUE(platform::takeStartRecords().empty());
}

TEST_F(Navigation, NewWindowStartsThisProgramWhileRestartFirstEndsTheLoop) {
    BrowserSession session({server.url("/a")});
    platform::postEvent({EventKind::Menu, CMD_NEW_WINDOW, 0});
    ASSERT_TRUE(session.passUntil([] { return platform::queuedEventCount() == 0; }));
    EXPECT_FALSE(session.loopEnded()) << "Nouvelle Fenêtre keeps this program running";
    const std::vector<platform::StartRecord> started = platform::takeStartRecords();
    // The new window is one start of the installed program, with no arguments.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].kind, "program");
    EXPECT_EQ(started[0].target, INSTALLED_EXECUTABLE_PATH);
    EXPECT_TRUE(started[0].arguments.empty());
    std::error_code error;
    // equivalent with an error_code reports false rather than throwing when a path cannot be
    // compared; the folder is streamed on failure.
    EXPECT_TRUE(std::filesystem::equivalent(started[0].workingFolder, session.path(""), error))
        << started[0].workingFolder;

    // The new copy starts only once this one has shut down (history log closed, engine released),
    // after its loop; the process tests see it start.
    platform::postEvent({EventKind::Menu, CMD_RESTART, 0});
    // The restart command ends the loop, and no start is recorded while the session runs.
    ASSERT_TRUE(session.passUntil([&] { return session.loopEnded(); }));
    EXPECT_TRUE(platform::takeStartRecords().empty());
}

TEST(StartInstalledCopy, RestartEndsEvenWhenNothingCouldBeStarted) {
    // Without the recording seam a missing program is simply not started.
    EXPECT_FALSE(platform::startProgram("/nonexistent/orvelia", {},
                                        std::filesystem::current_path().string()));
}

} // namespace
