// Notifications of a site the user allowed pass at the browser's tray icon.

#include "browser/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/tray_icon.h"
#include "platform/gui/user_input.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "webview/web_view.h"

#include <gtest/gtest.h>

namespace {

// The site asks when the user clicks in its page: engines ask the user only for a page the user
// acts in.
TEST(Notifications, AnAllowedSiteNotifiesAtTheTrayIconUnderItsName) {
    HttpServer server;
    server.route("/", HttpAnswer::html("<title>?</title><script>"
                                       "document.onclick = () => "
                                       "Notification.requestPermission().then(answer => {"
                                       "  new Notification('Bonjour', {body: 'Un message'});"
                                       "  document.title = answer; })</script>"));
    BrowserSession session({server.url("/")});
    platform::queueDialogAnswer("Autoriser");

    // Clicked again while the page has not answered, as a user does when a click seems lost (a
    // page that has its title may not take input yet).
    ASSERT_TRUE(session.passUntil([] {
        const std::string title = webview::pageTitle(WEB_VIEW_BASE);
        if (title == "?") platform::clickControl(WEB_VIEW_BASE);
        return title == "granted";
    }));
    ASSERT_TRUE(session.passUntil([] { return !platform::trayIconMessage(TRAY_ICON).empty(); }));
    EXPECT_EQ(platform::trayIconMessage(TRAY_ICON), "Bonjour\nUn message\n" + server.url(""));
}

} // namespace
