/*
 * Builds the French crash page as a hidden rich-text label laid over the view. It keeps the label
 * the view's size by filtering the view's resize events.
 */
#include "webview/qt/crash_notice.h"

#include "platform/text/qt/qt_text.h"
#include "webview/notice_pages.h"

#include <QEvent>

namespace webview {

CrashNotice::CrashNotice(QWidget* view) : QLabel(view) {
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("background: white; color: #333;"));
    setText(platform::qt(crashNoticeHtml()));
    hide();
    view->installEventFilter(this);
    setGeometry(view->rect());
}

bool CrashNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // Never consumes the event, so the view still handles its own resize.
    return false;
}

} // namespace webview
