// The main loop, pass by pass, against pages served from a loopback server.

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/main_window_menus.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "platform/io/clock.h"
#include "platform/net/hand_over.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "webview/web_view.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::EventKind;

std::string title() {
    return platform::windowTitle(mainWindow.window);
}
std::string firstTabText() {
    return platform::tabText(mainWindow.tabPanel, 0);
}
std::string statusField(int i) {
    return platform::statusText(MAIN_STATUS_BAR, i);
}

// The text's lines as divided by CR LF; the last one is what follows the last CR LF.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    lines.push_back(text.substr(at));
    return lines;
}

// The second of the day a clock text "HH:MM:SS" stands for; -1 for another text.
int secondOfDay(const std::string& clock) {
    int hours = 0, minutes = 0, seconds = 0;
    if (clock.size() != 8 ||
        std::sscanf(clock.c_str(), "%2d:%2d:%2d", &hours, &minutes, &seconds) != 3)
        return -1;
    return hours * 3600 + minutes * 60 + seconds;
}

// The local time now, read from the C library rather than the program.
std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// The current page has loaded and every event it raised has been handled.
bool settled() {
    return title().starts_with("Orvelia v4.2.2 - ") && platform::queuedEventCount() == 0;
}

class MainLoop : public testing::Test {
protected:
    MainLoop() {
        server.route("/a", HttpAnswer::html("<title>Page A</title>A"));
        server.route("/b",
                     HttpAnswer::html("<title>A title longer than twenty-six characters</title>B"));
        HttpAnswer slow = HttpAnswer::html("<title>Slow</title>slow");
        slow.delayMs = 600;
        server.route("/slow", slow);
    }
    HttpServer server;
};

TEST(TabLabel, CutsOrPadsToTwentySixCharacters) {
    EXPECT_EQ(tabLabel(""), std::string(26, ' '));
    EXPECT_EQ(tabLabel("abc"), "abc" + std::string(23, ' '));
    EXPECT_EQ(tabLabel("Chargement..."), "Chargement..." + std::string(13, ' '));
    EXPECT_EQ(tabLabel(std::string(40, 'x')), std::string(26, 'x'));
    // Characters, not bytes: accented and non-Latin letters, and those beyond 16 bits, count one.
    const auto times = [](const std::string& text, int n) {
        std::string repeated;
        for (int i = 0; i < n; ++i)
            repeated += text;
        return repeated;
    };
    EXPECT_EQ(tabLabel("été"), "été" + std::string(23, ' '));
    EXPECT_EQ(tabLabel(times("é", 30)), times("é", 26));
    EXPECT_EQ(tabLabel(times("λ", 30)), times("λ", 26));
    EXPECT_EQ(tabLabel(times("😀", 30)), times("😀", 26));
    EXPECT_EQ(tabLabel("Nouvel Onglet n°1"), "Nouvel Onglet n°1" + std::string(9, ' '));
}

TEST(ProgressBarValue, FollowsProgressOverMaximum) {
    struct Case {
        int p, m, expected;
    };
    for (Case c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{100, 100, 100}, Case{37, 100, 37},
                   Case{1, 3, 33}, Case{2147483647, 2147483647, 100}})
        EXPECT_EQ(progressBarValue(c.p, c.m), c.expected) << c.p << "/" << c.m;
}

TEST_F(MainLoop, TitleAndTabFollowTheCurrentPage) {
    BrowserSession session({server.url("/slow")});
    // The first busy pass shows the loading text, in the window title and, once, in the tab.
    ASSERT_TRUE(session.passUntil([] { return title() == "Orvelia - Chargement..."; }));
    EXPECT_EQ(firstTabText(), tabLabel("Chargement..."));
    ASSERT_TRUE(session.passUntil([] { return title() == "Orvelia v4.2.2 - Slow"; }));
    EXPECT_EQ(firstTabText(), tabLabel("Slow"));
    EXPECT_EQ(mainLoop.lastSeenAddress, server.url("/slow"));

    // A later load never shows the loading text in a tab, and a long title is cut to 26.
    webview::navigate(WEB_VIEW_BASE, server.url("/slow"));
    ASSERT_TRUE(session.passUntil([] { return title() == "Orvelia - Chargement..."; }));
    EXPECT_EQ(firstTabText(), tabLabel("Slow"));
    webview::navigate(WEB_VIEW_BASE, server.url("/b"));
    ASSERT_TRUE(session.passUntil([] { return firstTabText() == "A title longer than twenty"; }));
    EXPECT_EQ(title(), "Orvelia v4.2.2 - A title longer than twenty-six characters");
}

TEST_F(MainLoop, StatusFieldsFollowControlEventsButNotMenuEvents) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil([] { return title() == "Orvelia v4.2.2 - Page A"; }));
    // The page's own notifications are control events: they renew the fields.
    ASSERT_TRUE(session.passUntil(settled));
    EXPECT_EQ(statusField(0), "Navigateur Orvelia. Connected to : Page A");
    EXPECT_EQ(statusField(1), "     Adresse : " + server.url("/a"));

    platform::setStatusText(MAIN_STATUS_BAR, 0, "marker");
    platform::postEvent({EventKind::Menu, CMD_SAVE, 0});
    EXPECT_TRUE(session.pass());
    EXPECT_EQ(statusField(0), "marker");

    // Typing in the address field is a control event like any other.
    platform::postEvent({EventKind::Control, mainWindow.addressField, platform::EVENT_CHANGED});
    EXPECT_TRUE(session.pass());
    EXPECT_EQ(statusField(0), "Navigateur Orvelia. Connected to : Page A");
}

// A move within the page (a slide show's "#/2") is a new address with no load: the address field
// of the status bar follows it, as the history does.
TEST_F(MainLoop, TheAddressFieldFollowsAMoveWithinThePage) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil(settled));
    EXPECT_EQ(statusField(1), "     Adresse : " + server.url("/a"));
    webview::navigate(WEB_VIEW_BASE, server.url("/a#/2"));
    ASSERT_TRUE(session.passUntil([&] { return mainLoop.lastSeenAddress == server.url("/a#/2"); }));
    ASSERT_TRUE(session.passUntil([] { return platform::queuedEventCount() == 0; }));
    EXPECT_EQ(statusField(1), "     Adresse : " + server.url("/a#/2"));
    EXPECT_EQ(server.requestCount("/a"), 1) << "a move within the page loads nothing";
}

TEST_F(MainLoop, TypedAddressIsLoggedAndShownAsItWasRequested) {
    server.route("/sp%20ace.html", HttpAnswer::html("<title>Espace</title>e"));
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil(settled));
    platform::setControlText(mainWindow.addressField, server.url("/sp ace.html?q=é"));
    platform::postEvent({EventKind::Control, mainWindow.searchButton, 0});
    std::vector<std::string> logged;
    ASSERT_TRUE(session.passUntil([&] {
        logged = linesOf(contentOf(session.path("history.txt")));
        return logged.size() == 3 && title() == "Orvelia v4.2.2 - Espace" && settled();
    }));
    // The one valid form of the address: as it went out in the request.
    const std::string requested = server.url("/sp%20ace.html?q=%E9");
    EXPECT_EQ(server.requestCount("/sp%20ace.html"), 1);
    EXPECT_EQ(logged[1], requested);
    EXPECT_EQ(statusField(1), "     Adresse : " + requested);
}

TEST_F(MainLoop, ClockIsShownFromTheFirstPass) {
    BrowserSession session({server.url("/a")});
    // The pass shows the time of its own moment: the second before it or the one after.
    const std::string before = platform::localClockText();
    EXPECT_TRUE(session.pass());
    const std::string shown = statusField(2);
    EXPECT_EQ(shown.size(), 8);
    EXPECT_TRUE(shown == before || shown == platform::localClockText()) << shown;
    // It changes with the second, without any event arriving.
    ASSERT_TRUE(session.passUntil([&] { return statusField(2) != shown; }, 3000));
    EXPECT_EQ(mainLoop.lastClockText, statusField(2));
    // The local time of this second, not a text kept from an earlier one.
    const int apart = std::abs(secondOfDay(statusField(2)) - secondOfDay(localTimeNow()));
    EXPECT_TRUE(apart <= 1 || apart >= 86399) << statusField(2);
}

TEST_F(MainLoop, ProgressBarMovesOnLoadProgressEvents) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil(settled));
    // After a finished load progress equals its maximum: a progress event fills the bar.
    ASSERT_GT(webview::loadProgressMax(WEB_VIEW_BASE), 0);
    platform::setControlValue(mainWindow.loadProgressBar, 0);
    platform::postEvent({EventKind::Control, WEB_VIEW_BASE, webview::VIEW_PROGRESS});
    EXPECT_TRUE(session.pass());
    EXPECT_EQ(platform::controlValue(mainWindow.loadProgressBar), 100);
    // Other events of the view leave the bar alone.
    platform::setControlValue(mainWindow.loadProgressBar, 7);
    platform::postEvent({EventKind::Control, WEB_VIEW_BASE, webview::VIEW_TITLE_CHANGED});
    EXPECT_TRUE(session.pass());
    EXPECT_EQ(platform::controlValue(mainWindow.loadProgressBar), 7);
}

TEST_F(MainLoop, PageMenuOpensNextToThePointer) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil(settled));
    platform::movePointer(400, 300);
    platform::postEvent({EventKind::Control, WEB_VIEW_BASE, webview::VIEW_MENU_REQUESTED});
    EXPECT_TRUE(session.pass());
    int x = 0, y = 0;
    ASSERT_TRUE(platform::popupMenuShown(PAGE_MENU, &x, &y));
    EXPECT_EQ(x, 399);
    EXPECT_EQ(y, 299);
}

TEST_F(MainLoop, TrayIconHidesAndShowsTheWindow) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil(settled));
    const int window = mainWindow.window;
    platform::postEvent({EventKind::Tray, TRAY_ICON, platform::CLICK_LEFT});
    EXPECT_TRUE(session.pass());
    EXPECT_FALSE(platform::windowVisible(window));
    EXPECT_FALSE(mainLoop.trayWindowShown);
    platform::postEvent({EventKind::Tray, TRAY_ICON, platform::CLICK_RIGHT});
    EXPECT_TRUE(session.pass());
    EXPECT_TRUE(platform::windowVisible(window));
    // A double-click is a press and a double-click: the window ends as it was.
    platform::postEvent({EventKind::Tray, TRAY_ICON, platform::CLICK_LEFT});
    platform::postEvent({EventKind::Tray, TRAY_ICON, platform::CLICK_LEFT_DOUBLE});
    EXPECT_TRUE(session.pass());
    EXPECT_TRUE(session.pass());
    EXPECT_TRUE(platform::windowVisible(window));
    EXPECT_TRUE(mainLoop.trayWindowShown);
}

TEST_F(MainLoop, HandedOverAddressesOpenInNewTabsOfTheWindowBroughtBack) {
    BrowserSession session({server.url("/a")});
    ASSERT_TRUE(session.passUntil(settled));
    platform::postEvent({EventKind::Tray, TRAY_ICON, platform::CLICK_LEFT});
    ASSERT_TRUE(session.pass());
    ASSERT_FALSE(platform::windowVisible(mainWindow.window));

    platform::receiveHandedOverAddresses({server.url("/b"), server.url("/slow")});
    ASSERT_TRUE(session.pass());
    EXPECT_TRUE(platform::windowVisible(mainWindow.window));
    EXPECT_TRUE(mainLoop.trayWindowShown);
    EXPECT_EQ(platform::tabCount(mainWindow.tabPanel), 4) << "two new tabs before the add item";
    EXPECT_EQ(platform::selectedTab(mainWindow.tabPanel), 2) << "the last one is shown";
    EXPECT_TRUE(session.passUntil([&] {
        return loaded(WEB_VIEW_BASE + 1, server.url("/b")) &&
               loaded(WEB_VIEW_BASE + 2, server.url("/slow"));
    }));
}

TEST_F(MainLoop, CloseRequestAndQuitEndTheRun) {
    for (platform::Event ending :
         {platform::Event{EventKind::Close, 0, 0}, platform::Event{EventKind::Menu, CMD_QUIT, 0}}) {
        BrowserSession session({server.url("/slow")});
        if (ending.kind == EventKind::Close) ending.object = mainWindow.window;
        const int window = mainWindow.window;
        platform::postEvent(ending);
        // Even while a page is loading, the pass that takes the event ends the loop.
        ASSERT_TRUE(session.passUntil([&] { return session.loopEnded(); }));
        EXPECT_EQ(session.shutDown(), 0);
        EXPECT_FALSE(platform::windowExists(window));
        EXPECT_FALSE(platform::controlExists(WEB_VIEW_BASE));
    }
}

TEST_F(MainLoop, SizeEventsLayTheWindowOut) {
    BrowserSession session({server.url("/a")});
    // Start-up leaves a size event waiting; the first passes place the controls.
    ASSERT_TRUE(
        session.passUntil([] { return platform::controlRect(mainWindow.tabPanel).y == 60; }));
    const int w = platform::clientWidth(mainWindow.window);
    EXPECT_EQ(platform::controlRect(mainWindow.addressField).width, w - 460);
    EXPECT_EQ(platform::controlRect(WEB_VIEW_BASE).x, 1);
}

} // namespace
