#include "webview/engine_page.h"

#include "webview/engine_profile.h"

namespace webview {

EnginePage::EnginePage(QObject* parent) : QWebEnginePage(sharedProfile(), parent) {}

} // namespace webview
