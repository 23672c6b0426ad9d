// A page whose drawing process dies, seen through Qt WebEngine's own page: the process of each
// page and the notice over the view are the engine's, and no other engine shows them so.

#include "app/browser_state.h"
#include "platform/gui/events.h"
#include "platform/gui/windows.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "webview/qt/engine_view.h"
#include "webview/web_view.h"

#include "platform/gui/qt/objects.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

webview::EngineView* engineView(int view) {
    return qobject_cast<webview::EngineView*>(platform::controlWidget(view));
}

TEST(CrashedPage, AKilledRendererLeavesAnErrorPageThatReloadMends) {
    HttpServer server;
    server.route("/a", HttpAnswer::html("<title>Page A</title>A"));
    server.route("/other", HttpAnswer::html("<title>Autre</title>B"));
    // The second tab is of another site, drawn by a process of its own.
    const std::string other = "http://localhost:" + std::to_string(server.port()) + "/other";
    BrowserSession session({server.url("/a"), other});
    ASSERT_TRUE(session.passUntil([&] {
        return loaded(WEB_VIEW_BASE, server.url("/a")) && loaded(WEB_VIEW_BASE + 1, other);
    }));
    session.chooseTab(0);
    const qint64 pid = engineView(WEB_VIEW_BASE)->page()->renderProcessPid();
    const qint64 otherPid = engineView(WEB_VIEW_BASE + 1)->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_NE(pid, otherPid);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);

    ASSERT_TRUE(session.passUntil([] { return engineView(WEB_VIEW_BASE)->showsCrash(); }));
    EXPECT_TRUE(session.pass());
    EXPECT_FALSE(engineView(WEB_VIEW_BASE + 1)->showsCrash());
    EXPECT_EQ(engineView(WEB_VIEW_BASE + 1)->page()->renderProcessPid(), otherPid);
    // The tab keeps its page's address and title; the browser goes on.
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE), server.url("/a"));
    EXPECT_EQ(platform::windowTitle(mainWindow.window), "Orvelia v4.2.2 - Page A");

    platform::postEvent({platform::EventKind::Control, mainWindow.refreshButton, 0});
    ASSERT_TRUE(session.passUntil([&] {
        return server.requestCount("/a") == 2 && loaded(WEB_VIEW_BASE, server.url("/a")) &&
               !engineView(WEB_VIEW_BASE)->showsCrash();
    }));
    EXPECT_GT(engineView(WEB_VIEW_BASE)->page()->renderProcessPid(), 0);
    EXPECT_EQ(engineView(WEB_VIEW_BASE)->title().toStdString(), "Page A");
}

} // namespace
