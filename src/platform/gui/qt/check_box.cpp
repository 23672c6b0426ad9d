/*
 * Makes a checkbox control and sets or reads its tick. A click by the user queues a Control change
 * event, while a tick set by code queues none.
 */
#include "platform/gui/check_box.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"

#include <QCheckBox>

namespace platform {

int createCheckBox(int number, int x, int y, int width, int height, const std::string& text) {
    auto* box = new QCheckBox(qt(text));
    // clicked, unlike toggled, comes from the user only.
    QObject::connect(box, &QCheckBox::clicked, box, [box] {
        // The number is looked up at click time, so a renumbered box reports its new number and a
        // box no longer registered (numberOf gives 0) reports nothing.
        if (int at = controls().numberOf(box)) postEvent({EventKind::Control, at, EVENT_CHANGED});
    });
    return adoptControlAt(number, box, x, y, width, height);
}

void setControlChecked(int control, bool ticked) {
    if (auto* box = qobject_cast<QCheckBox*>(controlWidget(control))) box->setChecked(ticked);
}

bool controlChecked(int control) {
    auto* box = qobject_cast<QCheckBox*>(controlWidget(control));
    return box && box->isChecked();
}

} // namespace platform
