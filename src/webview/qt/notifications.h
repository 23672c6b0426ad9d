#pragma once

// Notifications of the sites the user allowed to show them pass at the tray icon, naming the site.

class QWebEngineProfile;

namespace webview {

void showNotificationsOf(QWebEngineProfile* profile);

} // namespace webview
