/*
 * Cancels each visible top-level dialog, as rejecting it does, so any exec() waiting on it
 * returns.
 */
#include "platform/gui/modal_boxes.h"

#include <QApplication>
#include <QDialog>

namespace platform {

void refuseOpenModalBoxes() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(top); box && box->isVisible()) box->reject();
}

} // namespace platform
