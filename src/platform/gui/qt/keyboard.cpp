/*
 * Binds key sequences to numbers, so that pressing one posts a Key event carrying its number, and
 * handles control focus and visibility. A window key acts anywhere in its window. A control key
 * acts only while focus is in that control or one of its children.
 */
#include "platform/gui/keyboard.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"
#include "platform/gui/qt/top_window.h"

#include <QLineEdit>
#include <QShortcut>

namespace platform {
namespace {

void addKey(QWidget* owner, const std::string& sequence, int number, Qt::ShortcutContext context) {
    if (!owner) return;
    // The shortcut is a child of its owner and is deleted along with it.
    auto* key = new QShortcut(QKeySequence(qt(sequence)), owner);
    key->setContext(context);
    // Two sequences of one key (Ctrl++ and Ctrl+=) can both match a press: it still counts.
    auto report = [number] { postEvent({EventKind::Key, number, 0}); };
    QObject::connect(key, &QShortcut::activated, key, report);
    QObject::connect(key, &QShortcut::activatedAmbiguously, key, report);
}

} // namespace

void addWindowKey(int window, const std::string& sequence, int number) {
    addKey(findWindow(window), sequence, number, Qt::WindowShortcut);
}

void addControlKey(int control, const std::string& sequence, int number) {
    addKey(controlWidget(control), sequence, number, Qt::WidgetWithChildrenShortcut);
}

void focusControl(int control) {
    QWidget* widget = controlWidget(control);
    if (!widget) return;
    // A text field also gets all its text selected, so typing replaces it.
    widget->setFocus(Qt::ShortcutFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) field->selectAll();
}

bool controlHasFocus(int control) {
    QWidget* widget = controlWidget(control);
    return widget && widget->hasFocus();
}

void setControlShown(int control, bool shown) {
    QWidget* widget = controlWidget(control);
    if (!widget) return;
    widget->setVisible(shown);
    // It is raised when shown so that siblings made later do not cover it.
    if (shown) widget->raise();
}

bool controlShown(int control) {
    QWidget* widget = controlWidget(control);
    // isHidden rather than isVisible: a control not hidden on its own counts as shown even while
    // its window is hidden.
    return widget && !widget->isHidden();
}

} // namespace platform
