// The window's controls follow its size; two pages side by side in the split view.

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/menus.h"
#include "platform/gui/splitter.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/page_mouse.h"
#include "webview/web_view.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using platform::EventKind;
using platform::Rect;

Rect rectOf(int control) {
    return platform::controlRect(control);
}
// Height of the main status bar; the expected heights of the tab panel and the web views are
// worked out from it.
int statusHeight() {
    return platform::statusBarHeight(MAIN_STATUS_BAR);
}

// Serves two small pages, /a and /b, that the layout tests load into their tabs.
class Layout : public testing::Test {
protected:
    Layout() {
        server.route("/a", HttpAnswer::html("<title>A</title>A"));
        server.route("/b", HttpAnswer::html("<title>B</title>B"));
    }
    // Resizes the window and runs passes until the layout has followed.
    void resize(BrowserSession& session, int w, int h) {
        // Resizes only the client area, then waits for the layout to follow it.
        session.resizeClientArea(w, h);
        // Settled once the client width matches, the load bar spans the whole width (0 for a
        // negative width) and no event is left in the queue.
        ASSERT_TRUE(session.passUntil([&] {
            return platform::clientWidth(mainWindow.window) == w &&
                   rectOf(mainWindow.loadProgressBar).width == std::max(w, 0) &&
                   platform::queuedEventCount() == 0;
        }));
    }
    HttpServer server;
};

TEST_F(Layout, FollowsTheWindowsWidth) {
    BrowserSession session({server.url("/a")});
    resize(session, 1270, 740);
    const MainWindowControls& c = mainWindow;
    const int s = statusHeight();
    // At 1270 by 740 the address field ends at 190 + 810 = 1000, ten points before the search
    // button at 1010.
    EXPECT_EQ(rectOf(c.addressField), (Rect{190, 20, 810, 25}));
    EXPECT_EQ(rectOf(c.loadProgressBar), (Rect{0, 0, 1270, 10}));
    // The search and refresh buttons get other widths here (90 and 80) than at start-up (100 and
    // 75).
    EXPECT_EQ(rectOf(c.searchButton), (Rect{1010, 20, 90, 25}));
    EXPECT_EQ(rectOf(c.refreshButton), (Rect{1110, 20, 80, 25}));
    EXPECT_EQ(rectOf(c.externalBrowserButton), (Rect{1230, 20, 32, 32}));
    EXPECT_EQ(rectOf(c.offlineSaveImage), (Rect{1195, 20, 30, 30}));
    // The tab panel keeps 10 on each side, 1270 - 20 = 1250, and loses 65 plus the status bar in
    // height.
    EXPECT_EQ(rectOf(c.tabPanel), (Rect{10, 60, 1250, 740 - s - 65}));
    // The view is 25 narrower than its tab panel, 1250 - 25 = 1225, and 40 shorter (105 against 65
    // in the height sum).
    EXPECT_EQ(rectOf(WEB_VIEW_BASE), (Rect{1, 10, 1225, 740 - s - 105}));
    // The back and forward buttons stay where start-up put them.
    EXPECT_EQ(rectOf(c.backButton), (Rect{10, 20, 80, 25}));
    EXPECT_EQ(rectOf(c.forwardButton), (Rect{100, 20, 80, 25}));
    // The status bar keeps its field widths whatever the width.
    EXPECT_EQ(platform::statusFieldWidth(MAIN_STATUS_BAR, 0), 635);
}

TEST_F(Layout, TinyWindowGetsEmptyControlsAndKeepsRunning) {
    BrowserSession session({server.url("/a")});
    // At 200 by 90 the sums go negative, and the sizes are clamped to 0 instead.
    resize(session, 200, 90);
    EXPECT_EQ(rectOf(mainWindow.addressField).width, 0);
    // The panel's height is 90 - status - 65 when that is positive, and 0 otherwise.
    EXPECT_EQ(rectOf(mainWindow.tabPanel).height, std::max(90 - statusHeight() - 65, 0));
    // 90 - status - 105 is below 0 for any status bar height, so the view's height is clamped to
    // 0.
    EXPECT_EQ(rectOf(WEB_VIEW_BASE).height, 0);
    EXPECT_TRUE(session.pass());
}

TEST_F(Layout, NewTabsViewTakesTheLayoutSizeInTheSamePass) {
    BrowserSession session({server.url("/a")});
    resize(session, 1000, 700);
    platform::postEvent({EventKind::Menu, CMD_NEW_TAB, 0});
    ASSERT_TRUE(session.passUntil([] { return webview::isWebView(WEB_VIEW_BASE + 1); }));
    // At a width of 1000 the new view is 1000 - 45 = 955 wide, just as 1270 gave 1225, already in
    // the pass that made it.
    EXPECT_EQ(rectOf(WEB_VIEW_BASE + 1), (Rect{1, 10, 955, 700 - statusHeight() - 105}));
}

TEST_F(Layout, ResizeSizesTheViewOfTheTabNotShownToo) {
    // Two start addresses give two page tabs, and the second one is the tab shown.
    BrowserSession session({server.url("/a"), server.url("/b")}); // the second tab is shown
    resize(session, 1000, 700);
    const Rect expected{1, 10, 955, 700 - statusHeight() - 105};
    EXPECT_EQ(rectOf(WEB_VIEW_BASE + 1), expected);
    // The view of the tab not on screen must get the new size as well.
    EXPECT_EQ(rectOf(WEB_VIEW_BASE), expected) << "the hidden tab's view kept its old size";
}

class SplitView : public Layout {
protected:
    // The control in the splitter's second part, the right-hand page.
    int rightView() const { return platform::splitterPartControl(SPLIT_VIEW, 1); }
};

TEST_F(SplitView, ShowsTheFirstTabBesideANewPage) {
    BrowserSession session({server.url("/a")});
    resize(session, 1270, 740);
    platform::postEvent({EventKind::Menu, CMD_NEW_TAB, 0});
    ASSERT_TRUE(session.passUntil([] { return webview::isWebView(WEB_VIEW_BASE + 1); }));
    webview::navigate(WEB_VIEW_BASE + 1, server.url("/b"));

    // Opened while the second tab is current: the left part is still the first tab's view.
    platform::postEvent({EventKind::Menu, CMD_OPEN_SPLIT_VIEW, 0});
    ASSERT_TRUE(session.passUntil([] { return platform::controlExists(SPLIT_VIEW); }));
    EXPECT_EQ(platform::splitterPartControl(SPLIT_VIEW, 0), WEB_VIEW_BASE);
    EXPECT_TRUE(webview::isWebView(rightView()));
    // The right part is a newly made view, not the second tab's own view.
    EXPECT_FALSE(platform::controlInSplitter(SPLIT_VIEW, WEB_VIEW_BASE + 1));
    EXPECT_EQ(platform::selectedTab(mainWindow.tabPanel), 0) << "the split is brought into view";
    EXPECT_EQ(platform::splitterBarWidth(SPLIT_VIEW), 7);
    // The splitter shares the view width of 1225 less its bar of 7, so 1218; the right part gets
    // 1218 / 2 = 609 and the left keeps the rest, 609, which also takes any odd point.
    const int shared = 1225 - 7;
    EXPECT_EQ(platform::splitterPartWidth(SPLIT_VIEW, 1), shared / 2);
    EXPECT_EQ(platform::splitterPartWidth(SPLIT_VIEW, 0), shared - shared / 2);

    // The new page shows the engine's own menu.
    server.route("/drawn", HttpAnswer::html(DRAWN_PAGE));
    // The page is loaded into the right-hand view, not into a tab's view.
    webview::navigate(rightView(), server.url("/drawn"));
    ASSERT_TRUE(session.passUntil([&] {
        return webview::pageTitle(rightView()) == "Drawn" && !webview::isBusy(rightView());
    }));
    // Waits until the queue is empty, so no event is still pending when the right click is made.
    ASSERT_TRUE(session.passUntil([] { return platform::queuedEventCount() == 0; }));
    rightClickInPage(rightView());
    // A limit of 5000 is passed to passUntil for the menu to come on screen.
    ASSERT_TRUE(session.passUntil(popupMenuOnScreen, 5000));
    // PAGE_MENU not shown means the menu on screen is the engine's, not the program's.
    EXPECT_FALSE(platform::popupMenuShown(PAGE_MENU)) << "the program's own menu opened";
    platform::closePopupMenus();

    // It follows later sizes, keeping the share between its parts.
    resize(session, 1000, 600);
    // After resizing to 1000 the split takes the same width of 955 as a tab's view.
    EXPECT_EQ(rectOf(SPLIT_VIEW).width, 955);
}

// A second split command reuses the split that exists: the same right-hand view, with the first
// tab's view still on the left.
TEST_F(SplitView, SecondCommandAndClosingTheFirstTabLoseNoTabsView) {
    BrowserSession session({server.url("/a")});
    platform::postEvent({EventKind::Menu, CMD_NEW_SPLIT_WINDOW, 0});
    ASSERT_TRUE(session.passUntil([] { return platform::controlExists(SPLIT_VIEW); }));
    const int right = rightView();
    platform::postEvent({EventKind::Menu, CMD_NEW_SPLIT_WINDOW, 0});
    ASSERT_TRUE(session.passUntil([] { return platform::queuedEventCount() == 0; }));
    EXPECT_EQ(rightView(), right);
    EXPECT_EQ(platform::splitterPartControl(SPLIT_VIEW, 0), WEB_VIEW_BASE);

    platform::postEvent({EventKind::Menu, CMD_NEW_TAB, 0});
    ASSERT_TRUE(session.passUntil([] { return webview::isWebView(WEB_VIEW_BASE + 1); }));
    webview::navigate(WEB_VIEW_BASE + 1, server.url("/b"));
    // The first tab is made current, so the close command below acts on the tab that holds the
    // split.
    session.chooseTab(0);
    ASSERT_TRUE(session.pass());
    // Closing the first tab closes its split with it; the second tab becomes the first, whole.
    platform::postEvent({EventKind::Menu, CMD_CLOSE_TAB, 0});
    ASSERT_TRUE(session.passUntil([] { return !platform::controlExists(SPLIT_VIEW); }));
    ASSERT_TRUE(session.passUntil(
        [&] { return webview::currentAddress(WEB_VIEW_BASE) == server.url("/b"); }));
    // Two tabs are left: the former second page tab and the add-tab item.
    EXPECT_EQ(platform::tabCount(mainWindow.tabPanel), 2);
    // A new split can be opened on the new first tab.
    platform::postEvent({EventKind::Menu, CMD_OPEN_SPLIT_VIEW, 0});
    ASSERT_TRUE(session.passUntil([] { return platform::controlExists(SPLIT_VIEW); }));
    // The new split's left part is again WEB_VIEW_BASE, now the view of the tab that moved up to
    // first place.
    EXPECT_EQ(platform::splitterPartControl(SPLIT_VIEW, 0), WEB_VIEW_BASE);
}

} // namespace
