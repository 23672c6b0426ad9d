#include "webview/engine_rendering.h"

#include <QLocale>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

void prepareEngine() {
    // The engine takes its language from the toolkit's locale when it starts: its own menus and
    // pages, and navigator.language, are French whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Pages are composed in software unless the user asks for another scene graph backend: it
    // starts the first page in about half the time, takes less memory, and keeps an idle window
    // from burning CPU on every repaint of the controls around the page.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
