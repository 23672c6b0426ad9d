// What a page asks of the browser: script dialogs, the question before leaving it, file choosers
// and full screen. Dialogs are answered through the seam.

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/page_mouse.h"
#include "support/wait.h"
#include "support/working_folder.h"
#include "webview/web_view.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::DialogRecord;

// Every dialog recorded since the last call, added to those already taken.
void takeDialogRecordsInto(std::vector<DialogRecord>& records) {
    for (DialogRecord& record : platform::takeDialogRecords())
        records.push_back(std::move(record));
}

std::string shownTitle(int view) {
    return webview::pageTitle(view);
}

// The window on screen under the number (0: the one in full screen), if there is one.
std::optional<platform::ShownWindow> shownWindow(int number, bool fullScreen = false) {
    for (const platform::ShownWindow& window : platform::shownWindows())
        if (fullScreen ? window.fullScreen : window.number == number) return window;
    return std::nullopt;
}

// A page that takes the title "Drawn" once drawn (it then takes clicks) and runs the script on a
// click anywhere in it.
std::string clickPage(const std::string& body, const std::string& onClick) {
    return "<html><body style='margin:0'><div id=all style='width:100vw;height:100vh'>" + body +
           "</div><script>document.getElementById('all').onclick = () => {" + onClick +
           "};requestAnimationFrame(() => requestAnimationFrame(() => document.title = "
           "'Drawn'))</script></body></html>";
}

class PageRequests : public testing::Test {
protected:
    // Loads the path in the first tab and waits until it is drawn (when it says so) or loaded.
    void open(BrowserSession& session, const std::string& path, bool waitDrawn = false) {
        webview::navigate(WEB_VIEW_BASE, server.url(path));
        ASSERT_TRUE(session.passUntil([&] {
            return loaded(WEB_VIEW_BASE, server.url(path)) &&
                   (!waitDrawn || shownTitle(WEB_VIEW_BASE) == "Drawn");
        }));
    }

    HttpServer server;
};

TEST_F(PageRequests, ScriptDialogsTakeTheUsersAnswers) {
    struct Case {
        std::string script;
        std::vector<std::string> answers; // queued; none: the user cancels
        std::string kind, text;
        std::string title;
    };
    const std::string site = "La page 127.0.0.1:" + std::to_string(server.port()) + " indique";
    const Case cases[] = {
        {"alert('Bonjour'); document.title = 'après'", {}, "page-alert", "Bonjour", "après"},
        {"document.title = confirm('Sûr ?') ? 'oui' : 'non'",
         {"OK"},
         "page-confirm",
         "Sûr ?",
         "oui"},
        {"document.title = confirm('Sûr ?') ? 'oui' : 'non'", {}, "page-confirm", "Sûr ?", "non"},
        {"var r = prompt('Nom ?', 'x'); document.title = r === null ? 'annulé' : 'r:' + r",
         {"Zoé"},
         "page-prompt",
         "Nom ?",
         "r:Zoé"},
        {"var r = prompt('Nom ?', 'x'); document.title = r === null ? 'annulé' : 'r:' + r",
         {""},
         "page-prompt",
         "Nom ?",
         "r:"},
        {"var r = prompt('Nom ?', 'x'); document.title = r === null ? 'annulé' : 'r:' + r",
         {},
         "page-prompt",
         "Nom ?",
         "annulé"},
    };
    BrowserSession session({server.url("/start")});
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "/dialog" + std::to_string(n++);
        server.route(path, HttpAnswer::html("<script>" + c.script + "</script>"));
        platform::takeDialogRecords();
        for (const std::string& answer : c.answers)
            platform::queueDialogAnswer(answer);
        webview::navigate(WEB_VIEW_BASE, server.url(path));
        ASSERT_TRUE(session.passUntil([&] { return shownTitle(WEB_VIEW_BASE) == c.title; }))
            << c.script << " -> " << shownTitle(WEB_VIEW_BASE);
        const std::vector<DialogRecord> records = platform::takeDialogRecords();
        ASSERT_EQ(records.size(), 1) << c.script;
        EXPECT_EQ(records[0].kind, c.kind);
        EXPECT_EQ(records[0].text, c.text);
        EXPECT_EQ(records[0].title, site);
    }
}

TEST_F(PageRequests, APageShowingDialogsInALoopCanBeStopped) {
    server.route("/loop", HttpAnswer::html("<script>for (let i = 0; i < 1000; i++) alert(i); "
                                           "document.title = 'fini'</script>"));
    BrowserSession session({server.url("/start")});
    // Each load of the page may show dialogs again.
    for (int load = 0; load < 2; ++load) {
        platform::takeDialogRecords();
        // The first dialog has no box to tick; the second has, and the user ticks it.
        platform::queueDialogAnswer("\nbloquer");
        platform::queueDialogAnswer("\nbloquer");
        webview::navigate(WEB_VIEW_BASE, server.url("/loop"));
        ASSERT_TRUE(session.passUntil([] { return shownTitle(WEB_VIEW_BASE) == "fini"; }));
        EXPECT_EQ(platform::takeDialogRecords().size(), 2);
        webview::navigate(WEB_VIEW_BASE, server.url("/start"));
        ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/start")); }));
    }
}

TEST_F(PageRequests, LeavingAPageThatAsksFirstFollowsTheAnswer) {
    server.route("/form",
                 HttpAnswer::html(clickPage("<script>onbeforeunload = e => { e.preventDefault(); "
                                            "e.returnValue = ''; }</script>",
                                            "document.title = 'touched'")));
    server.route("/next", HttpAnswer::html("<title>Next</title>"));
    BrowserSession session({server.url("/start")});
    for (bool leave : {true, false}) {
        open(session, "/form", true);
        // Only a page the user has acted on may ask.
        ASSERT_TRUE(session.passUntil([] {
            // The first click may come before the page takes input: the user clicks again.
            leftClickInPage(WEB_VIEW_BASE);
            return shownTitle(WEB_VIEW_BASE) == "touched";
        }));
        platform::takeDialogRecords();
        if (leave) platform::queueDialogAnswer("Quitter");
        const int asked = server.requestCount("/next");
        webview::navigate(WEB_VIEW_BASE, server.url("/next"));
        std::vector<DialogRecord> records;
        ASSERT_TRUE(session.passUntil([&] {
            takeDialogRecordsInto(records);
            return !records.empty() && !webview::isBusy(WEB_VIEW_BASE);
        }));
        EXPECT_EQ(records[0].kind, "page-leave");
        if (leave) {
            EXPECT_TRUE(
                session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/next")); }));
        } else {
            // A moment for a load that must not come.
            session.passUntil([] { return false; }, 500);
            EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE), server.url("/form"));
            EXPECT_EQ(server.requestCount("/next"), asked);
        }
    }
}

TEST_F(PageRequests, ClosingATabWhosePageAsksFirstFollowsTheAnswer) {
    server.route("/form",
                 HttpAnswer::html(clickPage("<script>onbeforeunload = e => { e.preventDefault(); "
                                            "e.returnValue = ''; }</script>",
                                            "document.title = 'touched'")));
    // Two tabs on the page; the second is current.
    BrowserSession session({server.url("/start"), server.url("/form"), server.url("/form")});
    session.chooseTab(2);
    for (bool leave : {true, false}) {
        const int view = WEB_VIEW_BASE + platform::selectedTab(mainWindow.tabPanel);
        ASSERT_TRUE(session.passUntil(
            [&] { return loaded(view, server.url("/form")) && shownTitle(view) == "Drawn"; }));
        // Only a page the user has acted on may ask.
        ASSERT_TRUE(session.passUntil([&] {
            leftClickInPage(view);
            return shownTitle(view) == "touched";
        }));
        platform::takeDialogRecords();
        if (leave) platform::queueDialogAnswer("Quitter");
        const int tabs = platform::tabCount(mainWindow.tabPanel);
        platform::postEvent({platform::EventKind::Menu, CMD_CLOSE_TAB, 0});
        EXPECT_TRUE(session.pass());
        const std::vector<DialogRecord> records = platform::takeDialogRecords();
        ASSERT_EQ(records.size(), 1) << leave;
        EXPECT_EQ(records[0].kind, "page-leave");
        EXPECT_EQ(platform::tabCount(mainWindow.tabPanel), leave ? tabs - 1 : tabs);
        if (!leave) {
            EXPECT_TRUE(loaded(view, server.url("/form")));
        }
        session.chooseTab(1);
    }
}

TEST_F(PageRequests, FileChoosersGiveThePageTheChosenFiles) {
    const std::string report = "document.title = this.files.length + ':' + "
                               "Array.from(this.files).map(f => f.name + '/' + f.size).join(',')";
    // The input covers the page, so the click opens its chooser.
    const auto input = [&](const std::string& attribute) {
        return "<input type=file " + attribute + " style='width:100vw;height:100vh' onchange=\"" +
               report + "\">";
    };
    server.route("/one", HttpAnswer::html(clickPage(input(""), "")));
    server.route("/several", HttpAnswer::html(clickPage(input("multiple"), "")));
    BrowserSession session({server.url("/start")});
    for (const char* name : {"a.txt", "bé.txt"}) {
        ASSERT_TRUE(putFile(session.path(name), std::string(std::strlen(name), 'x')));
    }
    const std::string a = session.path("a.txt"), b = session.path("bé.txt");
    struct Case {
        const char* path;
        std::vector<std::string> answers;
        std::string title;
        std::string dialogTitle;
    };
    const Case cases[] = {
        {"/one", {a}, "1:a.txt/5", "Choisir un fichier"},
        {"/several", {a + "\n" + b}, "2:a.txt/5,bé.txt/7", "Choisir des fichiers"},
        // Cancelled: the page is told nothing.
        {"/one", {}, "Drawn", "Choisir un fichier"},
    };
    for (const Case& c : cases) {
        open(session, c.path, true);
        platform::takeDialogRecords();
        for (const std::string& answer : c.answers)
            platform::queueDialogAnswer(answer);
        leftClickInPage(WEB_VIEW_BASE);
        std::vector<DialogRecord> records;
        ASSERT_TRUE(session.passUntil([&] {
            takeDialogRecordsInto(records);
            return !records.empty() && shownTitle(WEB_VIEW_BASE) == c.title;
        })) << c.path
            << " -> " << shownTitle(WEB_VIEW_BASE);
        EXPECT_EQ(records[0].kind, "page-files");
        EXPECT_EQ(records[0].title, c.dialogTitle);
    }
}

TEST_F(PageRequests, FullScreenShowsOnlyThePageAndRestoresTheLayout) {
    server.route("/video",
                 HttpAnswer::html(clickPage("<p>vidéo</p>",
                                            "if (document.fullscreenElement) "
                                            "document.exitFullscreen(); "
                                            "else document.documentElement.requestFullscreen()")));
    BrowserSession session({server.url("/video")});
    ASSERT_TRUE(session.passUntil([] { return shownTitle(WEB_VIEW_BASE) == "Drawn"; }));
    const platform::Rect place = platform::controlRect(WEB_VIEW_BASE);
    const std::optional<platform::ShownWindow> top = shownWindow(mainWindow.window);
    ASSERT_TRUE(top.has_value());
    const platform::Rect panel = platform::controlRect(mainWindow.tabPanel);
    const auto inFullScreen = [] {
        return shownWindow(0, true).has_value() &&
               platform::windowOf(WEB_VIEW_BASE) != mainWindow.window;
    };

    // Left by Escape, then by the page itself (on a click, as it entered).
    for (bool byEscape : {true, false}) {
        leftClickInPage(WEB_VIEW_BASE);
        ASSERT_TRUE(session.passUntil(inFullScreen));
        // The page alone fills the window.
        const platform::ShownWindow full = *shownWindow(0, true);
        EXPECT_EQ(platform::controlRect(WEB_VIEW_BASE),
                  (platform::Rect{0, 0, full.client.width, full.client.height}));
        if (byEscape) {
            // Pressed where the keyboard focus is: in the page.
            ASSERT_EQ(platform::focusedControl(), WEB_VIEW_BASE);
            platform::pressKey(0, "Escape");
        } else {
            leftClickInPage(WEB_VIEW_BASE);
        }
        ASSERT_TRUE(session.passUntil(
            [&] { return platform::windowOf(WEB_VIEW_BASE) == mainWindow.window; }));
        EXPECT_FALSE(shownWindow(0, true).has_value()) << "a full-screen window stays";
        EXPECT_EQ(platform::controlRect(WEB_VIEW_BASE), place);
        const std::optional<platform::ShownWindow> after = shownWindow(mainWindow.window);
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->frame, top->frame);
        EXPECT_EQ(after->maximised, top->maximised);
        EXPECT_EQ(after->fullScreen, top->fullScreen);
        EXPECT_EQ(platform::controlRect(mainWindow.tabPanel), panel);
        ASSERT_TRUE(session.passUntil([] { return shownTitle(WEB_VIEW_BASE) == "Drawn"; }))
            << "the page is no longer in full screen";
    }
    // The run ending in full screen (a logout, say) leaves no window behind.
    leftClickInPage(WEB_VIEW_BASE);
    ASSERT_TRUE(session.passUntil(inFullScreen));
    EXPECT_EQ(session.shutDown(), 0);
    ASSERT_TRUE(waitUntil([] { return platform::shownWindows().empty(); }));
}

} // namespace
