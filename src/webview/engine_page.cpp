#include "webview/engine_page.h"

#include "platform/page_dialogs.h"
#include "webview/engine_profile.h"

#include <QCoreApplication>

namespace webview {
namespace {

// The engine asks its "leave this page?" question as a confirmation with this text of its own.
QString leaveQuestion() {
    return QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that you "
                                       "made may not be saved.");
}

// The site as the user knows it: host and port, or the whole address of a local page.
QString siteOf(const QUrl& origin) {
    if (origin.host().isEmpty()) return origin.toString();
    return origin.port() == -1 ? origin.host()
                               : origin.host() + QLatin1Char(':') + QString::number(origin.port());
}

} // namespace

EnginePage::EnginePage(QObject* parent) : QWebEnginePage(sharedProfile(), parent) {}

void EnginePage::javaScriptAlert(const QUrl& origin, const QString& text) {
    platform::pageAlert(siteOf(origin), text);
}

bool EnginePage::javaScriptConfirm(const QUrl& origin, const QString& text) {
    if (text == leaveQuestion()) return platform::pageLeave(siteOf(origin));
    return platform::pageConfirm(siteOf(origin), text);
}

bool EnginePage::javaScriptPrompt(const QUrl& origin, const QString& text, const QString& proposed,
                                  QString* result) {
    std::optional<QString> typed = platform::pagePrompt(siteOf(origin), text, proposed);
    if (!typed) return false;
    *result = *typed;
    return true;
}

QStringList EnginePage::chooseFiles(FileSelectionMode mode, const QStringList&,
                                    const QStringList&) {
    // A folder upload or a save is not offered: the page gets nothing.
    if (mode != FileSelectOpen && mode != FileSelectOpenMultiple) return {};
    return platform::pageFiles(siteOf(url()), mode == FileSelectOpenMultiple);
}

} // namespace webview
