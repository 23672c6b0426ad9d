#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/user_input.h"
#include "platform/numbers.h"
#include "support/http_server.h"
#include "support/loop_timer.h"
#include "support/page_mouse.h"
#include "support/views_in_a_container.h"
#include "support/wait.h"
#include "webview/web_view.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int DEADLINE_MS = 15000;

using Clock = std::chrono::steady_clock;

std::string page(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class WebViewTest : public ViewsInAContainer {
protected:
    // Takes the view's events from the queue until one of type lastType arrives, calling check
    // after each. Returns their types; empty when the deadline passed first.
    std::vector<int> eventsUntil(int view, int lastType, const std::function<void()>& check = {}) {
        std::vector<int> types;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(DEADLINE_MS);
        while (Clock::now() < deadline) {
            platform::Event event = platform::waitEvent(100);
            if (event.kind != platform::EventKind::Control || event.object != view) continue;
            types.push_back(event.type);
            if (check) check();
            if (event.type == lastType) return types;
        }
        return {};
    }

    bool load(int view, const std::string& address) {
        webview::navigate(view, address);
        return !eventsUntil(view, webview::VIEW_DOWNLOAD_COMPLETE).empty();
    }

    // A view showing a page that has been drawn at least once, so that it takes mouse input.
    int openDrawnPage() {
        server.route("/drawn", HttpAnswer::html(DRAWN_PAGE));
        int view = openView(server.url("/drawn"));
        EXPECT_TRUE(waitUntil(
            [&] { return webview::pageTitle(view) == "Drawn" && !webview::isBusy(view); }));
        platform::clearEventQueue();
        return view;
    }

    // Whether the queue holds an event of the view (of the type, when given); empties it.
    static bool queueHolds(int view, int type = -1) {
        bool found = false;
        for (int left = platform::queuedEventCount(); left > 0; --left) {
            platform::Event event = platform::waitEvent(0);
            if (event.kind == platform::EventKind::Control && event.object == view &&
                (type < 0 || event.type == type))
                found = true;
        }
        return found;
    }

    HttpServer server;
};

TEST_F(WebViewTest, ProgressStaysWithinItsMaximumThroughALoadAndEndsEqualToIt) {
    int view = openView();
    EXPECT_EQ(webview::loadProgress(view), 0);
    EXPECT_EQ(webview::loadProgressMax(view), 0);

    HttpAnswer chunked = HttpAnswer::html(page("Chunks", std::string(6000, 'x')));
    chunked.chunkSize = 1000;
    chunked.delayMs = 30;
    server.route("/chunked", chunked);
    webview::navigate(view, server.url("/chunked"));
    std::vector<int> types = eventsUntil(view, webview::VIEW_DOWNLOAD_COMPLETE, [&] {
        ASSERT_GE(webview::loadProgress(view), 0);
        ASSERT_LE(webview::loadProgress(view), webview::loadProgressMax(view));
    });

    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), webview::VIEW_DOWNLOAD_BEGAN);
    EXPECT_NE(std::find(types.begin(), types.end(), webview::VIEW_PROGRESS), types.end());
    EXPECT_GT(webview::loadProgressMax(view), 0);
    EXPECT_EQ(webview::loadProgress(view), webview::loadProgressMax(view));
}

TEST_F(WebViewTest, IsBusyWhileAPageIsLoadingOnly) {
    HttpAnswer slow = HttpAnswer::html(page("Slow", "slow"));
    slow.delayMs = 400;
    server.route("/slow", slow);
    server.route("/fast", HttpAnswer::html(page("Fast", "fast")));
    int view = openView();
    EXPECT_FALSE(webview::isBusy(view));

    webview::navigate(view, server.url("/slow"));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/slow") == 1; }));
    EXPECT_TRUE(webview::isBusy(view));
    ASSERT_TRUE(waitUntil([&] { return !webview::isBusy(view); }));
    EXPECT_EQ(webview::pageTitle(view), "Slow");

    // A load cut short by the next one must not leave the view busy or its progress behind.
    webview::navigate(view, server.url("/slow"));
    webview::navigate(view, server.url("/fast"));
    ASSERT_TRUE(waitUntil([&] { return webview::pageTitle(view) == "Fast"; }));
    ASSERT_TRUE(waitUntil([&] { return !webview::isBusy(view); }));
    EXPECT_EQ(webview::loadProgress(view), webview::loadProgressMax(view));
}

// How a load ends: the address asked for and the address the view shows at the end.
struct Ending {
    const char* name;
    std::string asked;
    std::string shown;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class LoadEndingTest : public WebViewTest, public testing::WithParamInterface<Ending> {
protected:
    // Paths are served by this test's server; "refused" goes to a port nobody listens on.
    std::string address(const std::string& path) {
        if (path != "refused") return server.url(path);
        HttpServer gone;
        return gone.url("/");
    }
};

TEST_P(LoadEndingTest, EveryWayALoadEndsLeavesTheViewIdleWithFullProgress) {
    server.route("/page", HttpAnswer::html(page("Page", "<p id=\"part\">partie</p>")));
    HttpAnswer cut = HttpAnswer::html(page("Cut", std::string(5000, 'y')));
    cut.closeAfterBytes = 100;
    server.route("/cut", cut);
    server.route("/moved", HttpAnswer::redirect("/page"));
    int view = openView();
    ASSERT_TRUE(load(view, server.url("/page")));

    std::string asked = address(GetParam().asked);
    webview::navigate(view, asked);
    ASSERT_FALSE(eventsUntil(view, webview::VIEW_DOWNLOAD_COMPLETE).empty());
    EXPECT_FALSE(webview::isBusy(view));
    EXPECT_EQ(webview::loadProgress(view), webview::loadProgressMax(view));
    EXPECT_EQ(webview::currentAddress(view),
              GetParam().shown.empty() ? asked : address(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Loads, LoadEndingTest,
    testing::Values(Ending{"NotFound", "/missing", ""}, Ending{"ClosedEarly", "/cut", ""},
                    Ending{"Redirected", "/moved", "/page"}, Ending{"Refused", "refused", ""}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

TEST_F(WebViewTest, MovingWithinThePageReportsNoLoad) {
    server.route("/page", HttpAnswer::html(page("Page", "<p id=\"part\">partie</p>")));
    int view = openView();
    ASSERT_TRUE(load(view, server.url("/page")));

    webview::navigate(view, server.url("/page#part"));
    ASSERT_TRUE(
        waitUntil([&] { return webview::currentAddress(view) == server.url("/page#part"); }));
    EXPECT_FALSE(webview::isBusy(view));
    EXPECT_EQ(webview::loadProgress(view), webview::loadProgressMax(view));
    EXPECT_FALSE(queueHolds(view, webview::VIEW_DOWNLOAD_BEGAN));
}

// The engine speaks French: sites are asked for French first, and scripts see French as the
// browser's language.
TEST_F(WebViewTest, AsksSitesForFrenchFirst) {
    server.route("/langue", HttpAnswer::html("<script>document.title = navigator.language + '|' +"
                                             " navigator.languages.join(',')</script>"));
    const int view = openView();
    ASSERT_TRUE(load(view, server.url("/langue")));
    ASSERT_TRUE(waitUntil([&] { return !webview::pageTitle(view).empty(); }));
    // Scripts see French first; WebKitGTK lists only the first language to them.
    const std::string languages = webview::pageTitle(view);
    EXPECT_TRUE(languages == "fr-FR|fr-FR,fr,en" || languages == "fr-FR|fr-FR") << languages;
    // Sites get French, then English, each weight written as the engine writes it.
    const std::string request = server.requests().back();
    EXPECT_TRUE(std::regex_search(
        request, std::regex("\r\nAccept-Language: fr-FR,fr;q=0\\.90?,en;q=0\\.80?\r\n")))
        << request;
}

// A page whose script never returns can still be loaded again: "Actualiser" ends the process
// that runs it and loads the page anew.
TEST_F(WebViewTest, AHungPageIsLoadedAgain) {
    server.route("/hung", HttpAnswer::html("<title>Chargée</title><script>setTimeout(() => {"
                                           " document.title = 'Bloquée'; for (;;) {} }, 50)"
                                           "</script>"));
    const int view = openView();
    ASSERT_TRUE(load(view, server.url("/hung")));
    // The title changes just before the script stops answering for good.
    ASSERT_TRUE(waitUntil([&] { return webview::pageTitle(view) == "Bloquée"; }));
    ASSERT_EQ(server.requestCount("/hung"), 1);
    webview::reload(view);
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/hung") == 2; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return !webview::isBusy(view); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return webview::pageTitle(view) == "Chargée"; }, 10000));
}

TEST_F(WebViewTest, ReportsTitleAddressAndSourceOfTheShownPage) {
    server.route("/titled", HttpAnswer::html(page("Café – été", "<p id=\"mark\">corps</p>")));
    server.route("/untitled", HttpAnswer::html("<html><body>sans titre</body></html>"));
    int view = openView();
    EXPECT_EQ(webview::currentAddress(view), "about:blank");
    EXPECT_EQ(webview::pageTitle(view), "");

    webview::navigate(view, server.url("/titled?q=1"));
    std::vector<int> types = eventsUntil(view, webview::VIEW_DOWNLOAD_COMPLETE);
    EXPECT_NE(std::find(types.begin(), types.end(), webview::VIEW_TITLE_CHANGED), types.end());
    EXPECT_EQ(webview::pageTitle(view), "Café – été");
    EXPECT_EQ(webview::currentAddress(view), server.url("/titled?q=1"));
    std::string source = webview::pageSource(view);
    EXPECT_TRUE(source.starts_with("<html>")) << source;
    EXPECT_NE(source.find("<p id=\"mark\">corps</p>"), std::string::npos) << source;

    // The engine shows the address as the title of a document without one.
    ASSERT_TRUE(load(view, server.url("/untitled")));
    EXPECT_EQ(webview::pageTitle(view), "");
    EXPECT_NE(webview::pageSource(view).find("sans titre"), std::string::npos);
}

// The browser asks for the title on every pass of its loop: what it is given must follow the
// page and its history, not stay at the first answer.
TEST_F(WebViewTest, TheTitleAskedForAllTheTimeFollowsScriptsAndHistory) {
    server.route("/a", HttpAnswer::html(page("A", "<script>setTimeout(() => "
                                                  "document.title = 'A changé', 300)</script>")));
    server.route("/b", HttpAnswer::html(page("B", "")));
    int view = openView();
    ASSERT_TRUE(load(view, server.url("/a")));
    EXPECT_TRUE(waitUntil([&] { return webview::pageTitle(view) == "A changé"; }));
    ASSERT_TRUE(load(view, server.url("/b")));
    EXPECT_EQ(webview::pageTitle(view), "B");
    webview::goBack(view);
    EXPECT_TRUE(waitUntil([&] {
        return webview::currentAddress(view) == server.url("/a") && !webview::isBusy(view) &&
               webview::pageTitle(view).starts_with("A");
    }));
    webview::goForward(view);
    EXPECT_TRUE(waitUntil([&] { return webview::pageTitle(view) == "B"; }));
}

TEST_F(WebViewTest, TakesAnAddressWithoutSchemeAsHttpAndIgnoresEmptyText) {
    server.route("/plain", HttpAnswer::html(page("Plain", "")));
    int view = openView();
    webview::navigate(view, "");
    EXPECT_FALSE(webview::isBusy(view));
    EXPECT_EQ(platform::queuedEventCount(), 0);

    std::string withoutScheme = server.url("/plain").substr(std::string("http://").size());
    ASSERT_TRUE(load(view, withoutScheme));
    EXPECT_EQ(webview::currentAddress(view), server.url("/plain"));
    // A scheme further on in the text does not make it an address with a scheme.
    ASSERT_TRUE(load(view, withoutScheme + "?next=http://elsewhere"));
    EXPECT_EQ(webview::currentAddress(view), server.url("/plain?next=http://elsewhere"));
    EXPECT_EQ(server.requestCount("/plain"), 2);
}

TEST_F(WebViewTest, MakesTheViewUnderAFixedNumberAndLoadsTheAddressAtOnce) {
    server.route("/first", HttpAnswer::html(page("First", "")));
    server.route("/second", HttpAnswer::html(page("Second", "")));
    const int fixed = 42;
    views.push_back(fixed);
    EXPECT_EQ(webview::createWebView(fixed, 0, 0, 800, 600, server.url("/first")), fixed);
    EXPECT_TRUE(webview::isWebView(fixed));
    ASSERT_FALSE(eventsUntil(fixed, webview::VIEW_DOWNLOAD_COMPLETE).empty());
    EXPECT_EQ(webview::pageTitle(fixed), "First");

    // A view made under a number in use replaces the one that had it (that the old one is gone is
    // Qt's to tell: qt/replaced_view_test.cpp).
    EXPECT_EQ(webview::createWebView(fixed, 0, 0, 800, 600, server.url("/second")), fixed);
    ASSERT_FALSE(eventsUntil(fixed, webview::VIEW_DOWNLOAD_COMPLETE).empty());
    EXPECT_EQ(webview::pageTitle(fixed), "Second");
}

TEST_F(WebViewTest, GoesBackAndForwardAndReloads) {
    server.route("/one", HttpAnswer::html(page("One", "")));
    server.route("/two", HttpAnswer::html(page("Two", "")));
    int view = openView();
    webview::goBack(view); // nowhere to go yet
    webview::goForward(view);
    ASSERT_TRUE(load(view, server.url("/one")));
    ASSERT_TRUE(load(view, server.url("/two")));

    webview::goBack(view);
    ASSERT_TRUE(waitUntil([&] { return webview::currentAddress(view) == server.url("/one"); }));
    webview::goForward(view);
    ASSERT_TRUE(waitUntil([&] { return webview::currentAddress(view) == server.url("/two"); }));
    ASSERT_TRUE(waitUntil([&] { return !webview::isBusy(view); }));

    int before = server.requestCount("/two");
    webview::reload(view);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/two") == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return !webview::isBusy(view); }));
    webview::goForward(view); // at the end of the history
    EXPECT_EQ(webview::currentAddress(view), server.url("/two"));
}

TEST_F(WebViewTest, BlockedMenuReportsTheRightClickInsteadOfShowingTheEngineMenu) {
    int view = openDrawnPage();

    webview::setContextMenuBlocked(view, true);
    rightClickInPage(view);
    EXPECT_FALSE(eventsUntil(view, webview::VIEW_MENU_REQUESTED).empty());
    EXPECT_EQ(platform::shownPopupMenuCount(), 0);
}

TEST_F(WebViewTest, UnblockedViewShowsTheEngineMenuAndReportsNothing) {
    int view = openDrawnPage();

    rightClickInPage(view);
    ASSERT_TRUE(waitUntil([] { return platform::shownPopupMenuCount() > 0; }));
    platform::closePopupMenus();
    EXPECT_FALSE(queueHolds(view, webview::VIEW_MENU_REQUESTED));
}

struct NewWindowCase {
    const char* name;
    std::string opener;
};

void PrintTo(const NewWindowCase& request, std::ostream* out) {
    *out << request.name;
}

class NewWindowTest : public WebViewTest, public testing::WithParamInterface<NewWindowCase> {};

// The view stays on its page and reports the request; the window waits, already loading, until a
// view is made for it.
TEST_P(NewWindowTest, IsReportedAndWaitsForAViewOfItsOwn) {
    server.route("/opener", HttpAnswer::html(page("Opener", GetParam().opener)));
    server.route("/target", HttpAnswer::html(page("Target", "")));
    int view = openView();

    webview::navigate(view, server.url("/opener"));
    EXPECT_FALSE(eventsUntil(view, webview::VIEW_WINDOW_REQUESTED).empty());
    ASSERT_TRUE(webview::requestedWindowWaits());
    const int window =
        webview::createWebViewForRequestedWindow(platform::NEW_NUMBER, 0, 0, 400, 300);
    views.push_back(window);
    EXPECT_FALSE(webview::requestedWindowWaits());
    EXPECT_TRUE(waitUntil(
        [&] { return webview::pageTitle(window) == "Target" && !webview::isBusy(window); }));
    EXPECT_EQ(webview::currentAddress(window), server.url("/target"));
    EXPECT_EQ(webview::currentAddress(view), server.url("/opener"));
    EXPECT_EQ(webview::createWebViewForRequestedWindow(platform::NEW_NUMBER, 0, 0, 1, 1),
              platform::NO_OBJECT);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, NewWindowTest,
    testing::Values(NewWindowCase{"BlankTargetLink",
                                  "<a id=\"l\" target=\"_blank\" href=\"/target\">"
                                  "lien</a><script>document.getElementById('l')"
                                  ".click()</script>"},
                    NewWindowCase{"WindowOpen", "<script>window.open('/target')</script>"}),
    [](const testing::TestParamInfo<NewWindowCase>& info) { return info.param.name; });

// The script gets a window it may write into; the window stays unplaced until it is sent to an
// address, as the engine cannot show a written empty window.
TEST_F(WebViewTest, EmptyWindowIsGivenToTheScriptAndWaitsUntilSentSomewhere) {
    server.route("/opener",
                 HttpAnswer::html(page("Opener", "<script>const w = window.open(); "
                                                 "w.document.write('<title>W</title>written'); "
                                                 "document.title = w && w.opener ? 'got' : 'none'; "
                                                 "setTimeout(() => w.location = '/target', 300)"
                                                 "</script>")));
    server.route("/target", HttpAnswer::html(page("Target", "")));
    int view = openView(server.url("/opener"));
    ASSERT_TRUE(waitUntil([&] { return webview::pageTitle(view) == "got"; }));
    EXPECT_FALSE(webview::requestedWindowWaits());
    ASSERT_TRUE(waitUntil([&] { return webview::requestedWindowWaits(); }));
    const int window =
        webview::createWebViewForRequestedWindow(platform::NEW_NUMBER, 0, 0, 400, 300);
    views.push_back(window);
    EXPECT_TRUE(waitUntil([&] { return webview::pageTitle(window) == "Target"; }));
}

TEST_F(WebViewTest, SourceWaitEndsWhenTheViewIsDestroyedMeanwhile) {
    server.route("/doomed", HttpAnswer::html(page("Doomed", "")));
    int view = openView();
    ASSERT_TRUE(load(view, server.url("/doomed")));

    // The view goes at the first turn of the loop the wait for the source runs.
    const LoopTimer destroy(0, [view] { platform::freeControl(view); });
    const Clock::time_point start = Clock::now();
    webview::pageSource(view);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(4000));
    EXPECT_TRUE(destroy.ran());
    EXPECT_FALSE(webview::isWebView(view));
    EXPECT_EQ(platform::queuedEventCount(), 0);
}

TEST_F(WebViewTest, ADestroyedViewLeavesNoEventsBehind) {
    HttpAnswer slow = HttpAnswer::html(page("Slow", std::string(3000, 'z')));
    slow.chunkSize = 500;
    slow.delayMs = 20;
    server.route("/slow", slow);
    server.route("/other", HttpAnswer::html(page("Other", "")));
    int doomed = openView(server.url("/slow"));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/slow") == 1; }));
    platform::freeControl(doomed);
    views.clear();

    // The queue is left alone while another view loads, giving the engine time to report.
    int other = openView(server.url("/other"));
    ASSERT_TRUE(
        waitUntil([&] { return webview::pageTitle(other) == "Other" && !webview::isBusy(other); }));
    EXPECT_FALSE(queueHolds(doomed));
}

TEST_F(WebViewTest, AnUnknownNumberDoesNothingAndReadsEmpty) {
    const int unknown = 4242;
    webview::navigate(unknown, server.url("/x"));
    webview::goBack(unknown);
    webview::goForward(unknown);
    webview::reload(unknown);
    webview::setContextMenuBlocked(unknown, true);
    EXPECT_FALSE(webview::isWebView(unknown));
    EXPECT_EQ(webview::currentAddress(unknown), "");
    EXPECT_EQ(webview::pageTitle(unknown), "");
    EXPECT_EQ(webview::pageSource(unknown), "");
    EXPECT_FALSE(webview::isBusy(unknown));
    EXPECT_EQ(webview::loadProgress(unknown), 0);
    EXPECT_EQ(webview::loadProgressMax(unknown), 0);
    EXPECT_EQ(platform::queuedEventCount(), 0);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
