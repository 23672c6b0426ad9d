#pragma once

// What a page asks the user through the browser (webview/page_question_texts.h): a user name and
// password for a site or a proxy, whether to go on despite a certificate error, whether a site
// may use a device or a feature. Refusing is always the default. An accepted certificate and the
// answer about a feature hold for the rest of the run; nothing is stored. Notifications of the
// sites the user allowed pass at the tray icon, naming the site. Inside webview/ only.

namespace webview {

struct EngineView;

void followPageQuestions(EngineView* view);
// Forgets the certificates and answers of the run (the engine's context is released).
void forgetPageAnswers();

} // namespace webview
