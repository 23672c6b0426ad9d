#include "webview/qt/engine_page.h"
#include "platform/text/qt/qt_text.h"

#include "platform/dialogs/page_dialogs.h"
#include "webview/page_question_texts.h"
#include "webview/qt/engine_profile.h"

#include <QCoreApplication>

namespace webview {

using platform::qt;
using platform::utf8;
namespace {

// The engine asks its "leave this page?" question as a confirmation with this text of its own.
QString leaveQuestion() {
    return QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that you "
                                       "made may not be saved.");
}

// The site as the user knows it: host and port, or the whole address of a local page.
std::string siteOf(const QUrl& origin) {
    return hostOf(utf8(origin.toString()));
}

} // namespace

EnginePage::EnginePage(QObject* parent) : QWebEnginePage(sharedProfile(), parent) {
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        dialogsShown_ = 0;
        dialogsStopped_ = false;
    });
}

void EnginePage::count(bool stopDialogs) {
    ++dialogsShown_;
    dialogsStopped_ = stopDialogs;
}

void EnginePage::javaScriptAlert(const QUrl& origin, const QString& text) {
    if (dialogsStopped_) return;
    count(platform::pageAlert(siteOf(origin), utf8(text), offerToStop()).stopDialogs);
}

bool EnginePage::javaScriptConfirm(const QUrl& origin, const QString& text) {
    if (text == leaveQuestion()) {
        const bool leave = platform::pageLeave(siteOf(origin));
        if (!leave) emit leaveRefused();
        return leave;
    }
    if (dialogsStopped_) return false;
    const platform::ScriptDialogAnswer answer =
        platform::pageConfirm(siteOf(origin), utf8(text), offerToStop());
    count(answer.stopDialogs);
    return answer.accepted;
}

bool EnginePage::javaScriptPrompt(const QUrl& origin, const QString& text, const QString& proposed,
                                  QString* result) {
    if (dialogsStopped_) return false;
    const platform::ScriptDialogAnswer answer =
        platform::pagePrompt(siteOf(origin), utf8(text), utf8(proposed), offerToStop());
    count(answer.stopDialogs);
    if (!answer.accepted) return false;
    *result = qt(answer.text);
    return true;
}

QStringList EnginePage::chooseFiles(FileSelectionMode mode, const QStringList&,
                                    const QStringList&) {
    // A folder upload or a save is not offered: the page gets nothing.
    if (mode != FileSelectOpen && mode != FileSelectOpenMultiple) return {};
    return qt(platform::pageFiles(siteOf(url()), mode == FileSelectOpenMultiple));
}

} // namespace webview
