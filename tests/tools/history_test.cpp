// The navigation history: what the main loop appends to "history.txt", and the window that lists
// it and reopens an entry.

#include "support/nested_steps.h"

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/report_list.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/working_folder.h"
#include "tools/history_window.h"
#include "webview/web_view.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

using platform::EventKind;

// Fixture with a local HTTP server: /a and /b answer at once and /slow after 1500 ms, so a load of
// /slow stays busy across several passes.
class History : public testing::Test {
protected:
    History() {
        server.route("/a", HttpAnswer::html("<title>A</title>a"));
        server.route("/b", HttpAnswer::html("<title>B</title>b"));
        HttpAnswer slow = HttpAnswer::html("<title>Slow</title>slow");
        slow.delayMs = 1500;
        server.route("/slow", slow);
    }
    // Full address of a route, e.g. page("a") is the server's url for "/a".
    std::string page(const char* name) const { return server.url(std::string("/") + name); }
    // The log's expected bytes: each address followed by CR LF.
    std::string entries(const std::vector<std::string>& addresses) const {
        std::string bytes;
        // {x, y} gives "x\r\ny\r\n", and an empty list gives "", which is the expected content
        // when nothing was logged.
        for (const std::string& address : addresses)
            bytes += address + "\r\n";
        return bytes;
    }
    bool logHolds(const BrowserSession& session, const std::vector<std::string>& addresses) const {
        // The whole file is compared, so an extra, missing or reordered entry fails the check.
        return contentOf(session.path("history.txt")) == entries(addresses);
    }
    // Opens the history window through its menu command and runs the steps inside its loop.
    static void inHistoryWindow(BrowserSession& session, std::vector<NestedSteps::Step> steps) {
        // The driver runs its steps inside the history window's own loop, keyed on its list
        // control; it is set up before the menu event that opens the window is posted.
        NestedSteps driver(HISTORY_LIST, std::move(steps));
        platform::postEvent({EventKind::Menu, CMD_SHOW_HISTORY, 0});
        // Events queued earlier (the window's size, the pages' notifications) come first.
        ASSERT_TRUE(session.passUntil([&] { return driver.finished(); }));
        // The last step must close the window, because the list control is required to be gone
        // afterwards.
        EXPECT_FALSE(platform::controlExists(HISTORY_LIST));
    }
    static std::vector<std::string> listedRows() {
        std::vector<std::string> rows;
        // Rows are read by index while the window is open, so this is called from inside a step.
        for (int i = 0; i < platform::reportRowCount(HISTORY_LIST); ++i)
            rows.push_back(platform::reportRowText(HISTORY_LIST, i));
        return rows;
    }
    static void clickClose() { platform::postEvent({EventKind::Control, HISTORY_CLOSE_BUTTON, 0}); }

    HttpServer server;
};

// Going back to a address already seen still appends it: the log holds each change, not unique
// addresses.
TEST_F(History, EveryChangeOfTheCurrentAddressIsAppendedRevisitsIncluded) {
    BrowserSession session({page("a")});
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("a")}); }));
    webview::navigate(WEB_VIEW_BASE, page("b"));
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("a"), page("b")}); }));
    webview::navigate(WEB_VIEW_BASE, page("a"));
    ASSERT_TRUE(session.passUntil([&] {
        return logHolds(session, {page("a"), page("b"), page("a")});
    }));
}

TEST_F(History, SwitchedOffLogsNothingAndSwitchedOnWaitsForTheNextChange) {
    BrowserSession session({page("a")});
    // Switched off before any pass, so even the first page's address is never written.
    browserSettings.historyEnabled = 0;
    // Waiting on lastSeenAddress shows that the main loop took the change in, so the empty log
    // means the change was skipped, not merely not seen yet.
    ASSERT_TRUE(session.passUntil([&] { return mainLoop.lastSeenAddress == page("a"); }));
    webview::navigate(WEB_VIEW_BASE, page("b"));
    ASSERT_TRUE(session.passUntil([&] { return mainLoop.lastSeenAddress == page("b"); }));
    // The file exists even though nothing was written to it.
    EXPECT_TRUE(fs::exists(session.path("history.txt")));
    EXPECT_EQ(contentOf(session.path("history.txt")), "");

    browserSettings.historyEnabled = 1;
    // Three passes with no new address: switching on alone does not write the address already
    // shown.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(session.pass());
    EXPECT_EQ(contentOf(session.path("history.txt")), "");
    webview::navigate(WEB_VIEW_BASE, page("a"));
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("a")}); }));
}

TEST_F(History, SwitchingTabsLogsTheAddressOfTheTabNowShown) {
    // The second tab is current, so b is logged first; each chooseTab then appends the address of
    // the tab it shows.
    BrowserSession session({page("a"), page("b")}); // the second tab is current
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("b")}); }));
    session.chooseTab(0);
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("b"), page("a")}); }));
    session.chooseTab(1);
    ASSERT_TRUE(session.passUntil([&] {
        return logHolds(session, {page("b"), page("a"), page("b")});
    }));
}

TEST_F(History, NothingIsLoggedWhileThePageLoads) {
    BrowserSession session({page("a")});
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("a")}); }));
    webview::navigate(WEB_VIEW_BASE, page("slow"));
    // Counts the passes that saw the view busy; more than one shows the log was checked during the
    // load, not once by chance.
    int busyPasses = 0;
    ASSERT_TRUE(session.passUntil([&] {
        if (webview::isBusy(WEB_VIEW_BASE)) {
            ++busyPasses;
            // EXPECT rather than ASSERT, because this runs inside the condition lambda.
            EXPECT_TRUE(logHolds(session, {page("a")})) << "logged while loading";
        }
        return loaded(WEB_VIEW_BASE, page("slow"));
    }));
    EXPECT_GT(busyPasses, 1);
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("a"), page("slow")}); }));
}

TEST_F(History, ALoadCutShortByTheNextIsNeverLogged) {
    // The first page is left before its answer came, or while it trickles in for seconds; the next
    // page answers late, so that the engine's reports of the two loads lie apart.
    HttpAnswer unanswered = HttpAnswer::html("<title>Cut</title>cut");
    // Answered after 4000 ms, well after late's 800 ms, so the cut load is still unanswered when
    // the next one starts.
    unanswered.delayMs = 4000;
    server.route("/unanswered", unanswered);
    // 4000 bytes sent in 200-byte chunks 250 ms apart: 20 chunks over about five seconds.
    HttpAnswer trickling = HttpAnswer::html("<title>Cut</title>" + std::string(4000, 'x'));
    trickling.chunkSize = 200;
    trickling.delayMs = 250;
    server.route("/trickling", trickling);
    HttpAnswer late = HttpAnswer::html("<title>B</title>b");
    late.delayMs = 800;
    server.route("/late", late);
    // underWay tells when the cut load has started: for unanswered, when the server has its
    // request; for trickling, when the view already shows its address and title.
    const struct {
        const char* cut;
        std::function<bool()> underWay;
    } cases[] = {
        {"unanswered", [&] { return server.requestCount("/unanswered") == 1; }},
        {"trickling",
         [&] {
             return webview::currentAddress(WEB_VIEW_BASE) == page("trickling") &&
                    webview::pageTitle(WEB_VIEW_BASE) == "Cut";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        // A fresh session for each case, so each log starts with a alone.
        BrowserSession session({page("a")});
        ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("a")}); }));
        webview::navigate(WEB_VIEW_BASE, page(c.cut));
        ASSERT_TRUE(session.passUntil(c.underWay));
        ASSERT_TRUE(webview::isBusy(WEB_VIEW_BASE));

        // The next navigation starts while the cut load is still busy.
        webview::navigate(WEB_VIEW_BASE, page("late"));
        // Each pass renews the history from what the view tells right after it took the events.
        int idlePasses = 0;
        bool cutLogged = false;
        ASSERT_TRUE(session.passUntil([&] {
            // Sticky across passes, so a cut address written once and later overwritten still
            // counts.
            cutLogged = cutLogged || contentOf(session.path("history.txt")).find(page(c.cut)) !=
                                         std::string::npos;
            if (webview::pageTitle(WEB_VIEW_BASE) == "B" && !webview::isBusy(WEB_VIEW_BASE))
                return true;
            // A pass that saw the view idle between the two loads could log the cut address, so
            // none is allowed.
            if (!webview::isBusy(WEB_VIEW_BASE)) ++idlePasses;
            return false;
        }));
        EXPECT_EQ(idlePasses, 0) << "passes saw the view idle between the two loads";
        EXPECT_FALSE(cutLogged) << contentOf(session.path("history.txt"));
        // In the end, only a and then late are logged.
        ASSERT_TRUE(session.passUntil([&] {
            return logHolds(session, {page("a"), page("late")});
        }));
    }
}

TEST_F(History, WindowListsOneRowPerLineWhateverTheLineEnds) {
    // Each kind of line end splits rows: a blank line gives an empty row, the zero byte in the
    // 21-byte string splits like a line end, a missing final end still gives the last row, and an
    // empty file gives none.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {"CR LF", "http://a/\r\nhttp://b/\r\n", {"http://a/", "http://b/"}},
        {"LF only", "http://a/\nhttp://b/\n", {"http://a/", "http://b/"}},
        {"CR only", "http://a/\rhttp://b/\r", {"http://a/", "http://b/"}},
        {"blank line between", "http://a/\r\n\r\nhttp://b/\r\n", {"http://a/", "", "http://b/"}},
        {"zero byte", std::string("http://a/\0http://b/\r\n", 21), {"http://a/", "http://b/"}},
        {"no end at the end", "http://a/\r\nhttp://b/", {"http://a/", "http://b/"}},
        {"UTF-8", "http://a/caf\xc3\xa9\r\n", {"http://a/café"}},
        {"empty file", "", {}},
    };
    BrowserSession session({page("a")});
    // Switched off so that the session's own loads do not append to the file each case writes.
    browserSettings.historyEnabled = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the file before the window opens, and each opening shows the file as
        // it is then.
        ASSERT_TRUE(putFile(session.path("history.txt"), c.bytes));
        std::vector<std::string> rows;
        inHistoryWindow(session, {[&] {
                            rows = listedRows();
                            clickClose();
                        }});
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(History, WindowHasItsTitleColourAndColumn) {
    BrowserSession session({page("a")});
    std::string title, column;
    int colour = 0, grid = 0, width = 0;
    inHistoryWindow(session, {[&] {
                        // Read inside the step, because the window and its list exist only while
                        // the window is open.
                        const int window = platform::windowOf(HISTORY_LIST);
                        title = platform::windowTitle(window);
                        colour = platform::windowColour(window);
                        column = platform::reportColumnTitle(HISTORY_LIST);
                        width = platform::reportColumnWidth(HISTORY_LIST);
                        grid = platform::reportGridColour(HISTORY_LIST);
                        clickClose();
                    }});
    EXPECT_EQ(title, "Orvelia - Historique de navigation");
    EXPECT_EQ(colour, 52 + 256 * 90 + 65536 * 163);
    EXPECT_EQ(column, "Pages Web consultées");
    EXPECT_EQ(width, 500);
    EXPECT_EQ(grid, 63 + 256 * 105 + 65536 * 153);
}

TEST_F(History, OpenThisPageLoadsTheSelectedRowAndRecordingGoesOn) {
    BrowserSession session({page("a")});
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("a")}); }));
    webview::navigate(WEB_VIEW_BASE, page("b"));
    ASSERT_TRUE(session.passUntil([&] { return logHolds(session, {page("a"), page("b")}); }));
    // The request count before reopening, so that opening the row must make a new request for /a.
    const int requestsBefore = server.requestCount("/a");

    inHistoryWindow(session,
                    {
                        [] {
                            // First click with no row selected.
                            platform::postEvent({EventKind::Control, HISTORY_OPEN_BUTTON, 0});
                        },
                        [&] {
                            // No row selected: nothing happens.
                            EXPECT_TRUE(loaded(WEB_VIEW_BASE, page("b")));
                            EXPECT_TRUE(platform::controlExists(HISTORY_LIST));
                            // Row 0 is the oldest entry, page a.
                            platform::selectReportRow(HISTORY_LIST, 0);
                            platform::postEvent({EventKind::Control, HISTORY_OPEN_BUTTON, 0});
                        },
                        [&] {
                            // Opening a row leaves the history window open.
                            EXPECT_TRUE(platform::controlExists(HISTORY_LIST))
                                << "the window stays open";
                            clickClose();
                        },
                    });
    // The reopened page is appended, so recording goes on while and after the window was used.
    ASSERT_TRUE(session.passUntil([&] {
        return logHolds(session, {page("a"), page("b"), page("a")});
    }));
    EXPECT_GT(server.requestCount("/a"), requestsBefore);
}

TEST_F(History, CloseRequestOfTheMainWindowClosesOnlyTheHistoryWindow) {
    BrowserSession session({page("a")});
    inHistoryWindow(session, {[] {
                        // A close request for the main window while the history window's loop
                        // runs.
                        platform::postEvent({EventKind::Close, mainWindow.window, 0});
                    }});
    EXPECT_TRUE(platform::windowVisible(mainWindow.window));
    // Another pass still runs, so the browser was not ended by the close request.
    EXPECT_TRUE(session.pass()) << "the browser ended";
}

TEST_F(History, MessageWhenTheLogCannotBeRead) {
    BrowserSession session({page("a")});
    // Without the log, opening the history window cannot read it.
    ASSERT_TRUE(fs::remove(session.path("history.txt")));
    // Empties earlier records, so only dialogs caused by this menu command are collected.
    platform::takeDialogRecords();
    platform::postEvent({EventKind::Menu, CMD_SHOW_HISTORY, 0});
    std::vector<platform::DialogRecord> shown;
    // Records are taken on each pass and gathered, since the dialog may come on any pass.
    ASSERT_TRUE(session.passUntil([&] {
        for (const platform::DialogRecord& record : platform::takeDialogRecords())
            shown.push_back(record);
        return !shown.empty();
    }));
    EXPECT_FALSE(platform::controlExists(HISTORY_LIST));
    // Exactly one dialog, and no history window.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, "message");
    EXPECT_EQ(shown[0].title, "Orvelia");
    EXPECT_EQ(shown[0].text,
              "Impossible d'ouvrir l'historique.\n\nVérifiez que vous vous être déja connecté a "
              "Internet et que l'option 'Activer l'Historique de navigation' est activée.");
}

} // namespace
