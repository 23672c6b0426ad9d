// Tabs: opening, closing, the numbering of their views, and their texts.

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/main_window_menus.h"
#include "platform/gui/events.h"
#include "platform/gui/menus.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "platform/text/utf8_text.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/page_mouse.h"
#include "webview/web_view.h"

#include <gtest/gtest.h>

namespace {

using platform::EventKind;

// Reads the main window's tab panel directly, so the value shows only the events a session pass
// has already handled. Page tabs come first and the add-tab item is last.
std::string tabText(int i) {
    return platform::tabText(mainWindow.tabPanel, i);
}
// The add-tab item is counted too: one page tab gives 2, which is why the waits below look for 3
// and 4.
int tabCount() {
    return platform::tabCount(mainWindow.tabPanel);
}
int selected() {
    return platform::selectedTab(mainWindow.tabPanel);
}

class Tabs : public testing::Test {
protected:
    // Routes /one to /four. Each page takes its own name as its title and its text, so
    // tabLabel(name) and the window title can be checked against the page that loaded.
    Tabs() {
        for (const char* name : {"one", "two", "three", "four"})
            server.route(std::string("/") + name,
                         HttpAnswer::html(std::string("<title>") + name + "</title>" + name));
    }
    std::string page(const char* name) const { return server.url(std::string("/") + name); }
    // Three page tabs on pages "one", "two" and "three"; the third is current.
    void openThreeTabs(BrowserSession& session) {
        // From one page tab, the menu command adds tab 1, giving a count of 3 with the add-tab
        // item. Choosing the add-tab item, then at index 2, adds tab 2 for a count of 4. Each
        // tab's view is WEB_VIEW_BASE plus its index, so views 1 and 2 are sent to "two" and
        // "three" while view 0 keeps the session's first page.
        platform::postEvent({EventKind::Menu, CMD_NEW_TAB, 0});
        ASSERT_TRUE(session.passUntil([] { return tabCount() == 3; }));
        session.chooseTab(2); // the add-tab item
        ASSERT_TRUE(session.passUntil([] { return tabCount() == 4; }));
        webview::navigate(WEB_VIEW_BASE + 1, page("two"));
        webview::navigate(WEB_VIEW_BASE + 2, page("three"));
        // All three loads are awaited, so the tests that follow start from three loaded pages
        // rather than a busy view.
        ASSERT_TRUE(session.passUntil([&] {
            return loaded(WEB_VIEW_BASE, page("one")) && loaded(WEB_VIEW_BASE + 1, page("two")) &&
                   loaded(WEB_VIEW_BASE + 2, page("three"));
        }));
    }
    HttpServer server;
};

TEST_F(Tabs, AddTabItemAndCommandOpenNumberedTabs) {
    BrowserSession session({page("one")});
    // The first tab's load takes the one-time loading text.
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, page("one")); }));
    // With one page tab, index 1 is the add-tab item. Choosing it opens a page tab there and
    // pushes the item to index 2.
    session.chooseTab(1);
    ASSERT_TRUE(session.passUntil([] { return tabCount() == 3; }));
    // The number in a new tab's text is its index: n°1 here, and n°2 for the next tab below.
    EXPECT_EQ(tabText(1), "Nouvel Onglet n°1");
    EXPECT_EQ(tabText(2), "   +");
    EXPECT_EQ(selected(), 1);
    // The new tab gets its own view at WEB_VIEW_BASE plus its index.
    EXPECT_TRUE(webview::isWebView(WEB_VIEW_BASE + 1));

    // The menu command opens a tab where the add-tab item stood, as choosing the item does, and
    // selects it.
    platform::postEvent({EventKind::Menu, CMD_NEW_TAB, 0});
    ASSERT_TRUE(session.passUntil([] { return tabCount() == 4; }));
    EXPECT_EQ(tabText(2), "Nouvel Onglet n°2");
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(tabText(3), "   +");
}

TEST_F(Tabs, ClosingTheSecondOfThreeKeepsEachTabOnItsOwnPage) {
    BrowserSession session({page("one")});
    openThreeTabs(session);
    // The selection is passed before the close command, so the command closes tab 1 and not the
    // third tab that openThreeTabs left selected.
    session.chooseTab(1);
    ASSERT_TRUE(session.pass());
    platform::postEvent({EventKind::Menu, CMD_CLOSE_TAB, 0});
    ASSERT_TRUE(session.passUntil([] { return tabCount() == 3; }));
    // After the close, tab 0 is selected and view WEB_VIEW_BASE + 2 is gone. The former third
    // tab's page is now reached through WEB_VIEW_BASE + 1.
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(webview::isWebView(WEB_VIEW_BASE + 2));

    // The former third tab, now second, acts on its own page.
    session.chooseTab(1);
    // The window title ends with the current tab's page title, so this waits until the switch to
    // the former third tab has been handled.
    ASSERT_TRUE(session.passUntil(
        [] { return platform::windowTitle(mainWindow.window) == "Orvelia v4.2.2 - three"; }));
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE + 1), page("three"));
    EXPECT_EQ(tabText(1), tabLabel("three"));
    webview::navigate(WEB_VIEW_BASE + 1, page("four"));
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE + 1, page("four")); }));
    // Back, forward and refresh act on the current tab's view, so every wait here checks
    // WEB_VIEW_BASE + 1 and not view 0.
    platform::postEvent({EventKind::Control, mainWindow.backButton, 0});
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE + 1, page("three")); }));
    platform::postEvent({EventKind::Control, mainWindow.forwardButton, 0});
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE + 1, page("four")); }));
    // A reload keeps the address, so it shows only as a new request for /four. The count is taken
    // first so that earlier loads of /four cannot satisfy the wait.
    const int before = server.requestCount("/four");
    platform::postEvent({EventKind::Control, mainWindow.refreshButton, 0});
    ASSERT_TRUE(session.passUntil([&] { return server.requestCount("/four") > before; }));
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE), page("one")) << "the first tab was touched";
}

TEST_F(Tabs, NumbersStartAgainFromTheCountAfterCloses) {
    BrowserSession session({page("one")});
    openThreeTabs(session);
    // openThreeTabs leaves tab 2 selected, so this closes it and leaves two page tabs and the
    // add-tab item.
    platform::postEvent({EventKind::Menu, CMD_CLOSE_TAB, 0}); // the third
    ASSERT_TRUE(session.passUntil([] { return tabCount() == 3; }));
    platform::postEvent({EventKind::Menu, CMD_NEW_TAB, 0});
    ASSERT_TRUE(session.passUntil([] { return tabCount() == 4; }));
    // The new tab takes index 2 and the text n°2, not n°3: the number follows the tab's position,
    // not how many tabs have been opened.
    EXPECT_EQ(tabText(2), "Nouvel Onglet n°2");
}

TEST_F(Tabs, ClosingTheOnlyTabOpensANewOneAtOnce) {
    BrowserSession session({page("one")});
    // Closing the only page tab leaves just the add-tab item, so the count drops from 2 to 1.
    platform::postEvent({EventKind::Menu, CMD_CLOSE_TAB, 0});
    ASSERT_TRUE(session.passUntil([] { return tabCount() == 1; }));
    // The add-tab item is now selected: the very next pass opens tab 0.
    ASSERT_TRUE(session.pass());
    EXPECT_EQ(tabCount(), 2);
    // The text is cut to 17 code points, exactly the length of "Nouvel Onglet n°0", so only its
    // start is checked. Counting code points rather than bytes keeps the two-byte "°" whole.
    EXPECT_EQ(text::firstCodePoints(tabText(0), 17), "Nouvel Onglet n°0");
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(webview::isWebView(WEB_VIEW_BASE));
}

TEST_F(Tabs, TextsFollowTheCurrentAddressWhenSwitching) {
    BrowserSession session({page("one")});
    openThreeTabs(session);
    // Switching to a tab whose address differs from the last one seen renews its text.
    session.chooseTab(0);
    // The last tab seen was tab 2 on "three". Tab 0's address "one" differs, so its text is
    // renewed to page one's label.
    ASSERT_TRUE(session.passUntil([] { return tabText(0) == tabLabel("one"); }));
    session.chooseTab(1);
    ASSERT_TRUE(session.passUntil([] { return tabText(1) == tabLabel("two"); }));
    // A tab that is not current keeps its text while its page changes.
    webview::navigate(WEB_VIEW_BASE, page("four"));
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, page("four")); }));
    // Tab 0 is not current, so its text stays "one" even though view 0 now shows "four".
    EXPECT_EQ(tabText(0), tabLabel("one"));
    // Two tabs on the same address: switching renews neither.
    webview::navigate(WEB_VIEW_BASE + 1, page("four"));
    // Tab 1 is current, so its text follows its new page to "four".
    ASSERT_TRUE(session.passUntil([&] { return tabText(1) == tabLabel("four"); }));
    session.chooseTab(0);
    // An empty queue means the switch has been fully handled. Tab 0 and the last tab seen both
    // show "four", so tab 0 keeps its earlier text "one".
    ASSERT_TRUE(session.passUntil([] { return platform::queuedEventCount() == 0; }));
    EXPECT_EQ(tabText(0), tabLabel("one"));
}

TEST_F(Tabs, RightClickInTheFirstAndInANewTabShowsThePageMenu) {
    server.route("/drawn", HttpAnswer::html(DRAWN_PAGE));
    BrowserSession session({server.url("/drawn")});
    platform::postEvent({EventKind::Menu, CMD_NEW_TAB, 0});
    // The new tab's view must exist before it can be sent to the drawn page.
    ASSERT_TRUE(session.passUntil([] { return webview::isWebView(WEB_VIEW_BASE + 1); }));
    webview::navigate(WEB_VIEW_BASE + 1, server.url("/drawn"));

    // The new tab is tried first and the session's first tab second, each one chosen before its
    // page is clicked.
    for (int tab : {1, 0}) {
        SCOPED_TRACE(tab);
        const int view = WEB_VIEW_BASE + tab;
        session.chooseTab(tab);
        // Only a page that has been drawn takes the mouse.
        ASSERT_TRUE(session.passUntil([&] {
            return webview::pageTitle(view) == "Drawn" && !webview::isBusy(view) &&
                   platform::queuedEventCount() == 0;
        }));
        rightClickInPage(view);
        // Waits up to 5000 for the page menu. On failure, the message tells whether the engine's
        // own menu was shown instead.
        ASSERT_TRUE(session.passUntil([] { return platform::popupMenuShown(PAGE_MENU); }, 5000))
            << "engine menu shown: " << popupMenuOnScreen();
        // Exactly one popup may be shown, so the engine's menu must not open beside the page menu.
        EXPECT_EQ(platform::shownPopupMenuCount(), 1)
            << "the engine's menu opened beside the page menu";
        // The menus are closed before the next tab, so its popup count starts from none.
        platform::closePopupMenus();
    }
}

// A page's request for a new window opens a tab, made as addTab makes one and selected, whose page
// is the window the script holds.
struct RequestedWindow {
    // Names the test instance through the name generator below and through PrintTo.
    const char* name;
    // Markup placed after the opener's title; its script asks for the new window.
    std::string openerScript;
    const char* title; // the title the new tab's page comes to
};

// Lets gtest print a parameter by its name rather than by its raw bytes.
void PrintTo(const RequestedWindow& request, std::ostream* out) {
    *out << request.name;
}

// Runs the Tabs fixture, with its server and pages, once for each RequestedWindow value below.
class RequestedWindows : public Tabs, public testing::WithParamInterface<RequestedWindow> {};

TEST_P(RequestedWindows, OpenInANewSelectedTab) {
    // The opener is titled "Opener", so a child that reaches window.opener gets the title "Child
    // of Opener". "Orphan" shows that the link back to the opener was lost.
    server.route("/opener", HttpAnswer::html("<title>Opener</title>" + GetParam().openerScript));
    server.route("/target", HttpAnswer::html("<title>Target</title>target"));
    // The new window sees the page that opened it.
    server.route("/child", HttpAnswer::html("<script>document.title = window.opener ? "
                                            "'Child of ' + window.opener.document.title : "
                                            "'Orphan'</script>"));
    BrowserSession session({server.url("/opener")});

    // A count of 3 means the opener's tab, the requested window's tab at index 1 and the add-tab
    // item. The tab text is checked too, so that its label follows the new page's title.
    ASSERT_TRUE(session.passUntil([&] {
        return tabCount() == 3 && webview::pageTitle(WEB_VIEW_BASE + 1) == GetParam().title &&
               tabText(1) == tabLabel(GetParam().title);
    })) << "tab texts: "
        << tabText(0) << " | " << tabText(1);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(tabText(2), "   +");
    // The opener's own tab stays on its page, and no requested window is left waiting for a tab.
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE), server.url("/opener"));
    EXPECT_FALSE(webview::requestedWindowWaits());
}

// Covers three ways a page asks for a window: a _blank link, window.open with an address, and an
// empty window.open that the script sends to /child 200 ms later. The lambda names each instance
// by its name field.
INSTANTIATE_TEST_SUITE_P(
    Pages, RequestedWindows,
    testing::Values(RequestedWindow{"BlankTargetLink",
                                    "<a id=l target=_blank href=/target>lien</a>"
                                    "<script>document.getElementById('l').click()</script>",
                                    "Target"},
                    RequestedWindow{"WindowOpenWithAddress",
                                    "<script>window.open('/child')</script>", "Child of Opener"},
                    RequestedWindow{"EmptyWindowSentSomewhereByTheScript",
                                    "<script>const w = window.open(); "
                                    "setTimeout(() => w.location = '/child', 200)</script>",
                                    "Child of Opener"}),
    [](const testing::TestParamInfo<RequestedWindow>& info) { return info.param.name; });

} // namespace
