#pragma once

// What a page asks the user through the browser, asked in French with the platform's dialogs:
// a user name and password for a site or a proxy, whether to go on despite a certificate error,
// whether a site may use a device or a feature (location, notifications, camera, microphone,
// screen, pointer lock). Refusing is always the default. An accepted certificate and the answer
// about a feature hold for the rest of the run; nothing is stored.

class QWebEnginePage;

namespace webview {

void answerPageQuestions(QWebEnginePage* page);

} // namespace webview
