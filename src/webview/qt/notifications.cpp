/*
 * Routes each web notification of the profile to the tray as a message whose body ends with a line
 * naming the notifying origin's site, then tells the engine it was shown.
 */
#include "webview/qt/notifications.h"
#include "platform/text/qt/qt_text.h"

#include "platform/gui/tray_icon.h"
#include "webview/page_question_texts.h"

#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <memory>

namespace webview {

void showNotificationsOf(QWebEngineProfile* profile) {
    profile->setNotificationPresenter([](std::unique_ptr<QWebEngineNotification> notification) {
        platform::showTrayMessage(
            platform::utf8(notification->title()),
            platform::utf8(notification->message()) + "\n" +
                siteOf(platform::utf8(notification->origin().toString(QUrl::FullyEncoded))));
        notification->show();
    });
}

} // namespace webview
