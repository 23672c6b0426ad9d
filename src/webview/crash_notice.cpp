/*
 * Lays a white label with a French crash message over a web view widget, hidden until shown, and
 * keeps it the view's size by filtering the view's resize events.
 */
#include "webview/crash_notice.h"

#include <QEvent>

namespace webview {

CrashNotice::CrashNotice(QWidget* view) : QLabel(view) {
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("background: white; color: #333;"));
    setText(QStringLiteral("<h2>Cette page a cessé de fonctionner</h2>"
                           "<p>Le processus qui affichait la page s'est arrêté.</p>"
                           "<p>Cliquez sur « Actualiser » pour la recharger.</p>"));
    hide();
    view->installEventFilter(this);
    setGeometry(view->rect());
}

bool CrashNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // Returning false lets the view handle its resize as usual.
    return false;
}

} // namespace webview
