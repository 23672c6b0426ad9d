#include "support/page_mouse.h"

#include "platform/gui/qt/objects.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

namespace {

void clickInPage(int view, Qt::MouseButton button) {
    QWidget* widget = platform::controlWidget(view);
    QWidget* surface = widget ? widget->focusProxy() : nullptr;
    if (!surface) return;
    QPointF at(60, 60);
    QPointF global = surface->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    QApplication::sendEvent(surface, &release);
}

} // namespace

void rightClickInPage(int view) {
    clickInPage(view, Qt::RightButton);
}

void leftClickInPage(int view) {
    clickInPage(view, Qt::LeftButton);
}

QMenu* shownMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) return menu;
    return nullptr;
}
