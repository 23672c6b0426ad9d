/*
 * Joins two existing controls side by side in a horizontal QSplitter and answers questions about
 * it by number. The splitter is made in the left control's parent and both controls are moved into
 * it, so it takes their place in that container; the splitter is registered under its own number
 * in controls().
 */
#include "platform/gui/splitter.h"

#include "platform/gui/qt/objects.h"

#include <QSplitter>

namespace platform {

int createSplitter(int number, int x, int y, int width, int height, int leftControl,
                   int rightControl, int barWidth) {
    QWidget* left = controlWidget(leftControl);
    QWidget* right = controlWidget(rightControl);
    // Both controls must exist; otherwise nothing is made and NO_OBJECT is returned.
    if (!left || !right) return NO_OBJECT;
    QWidget* container = left->parentWidget();
    auto* splitter = new QSplitter(Qt::Horizontal, container);
    splitter->setHandleWidth(barWidth);
    splitter->setChildrenCollapsible(true);
    placeWidget(splitter, x, y, width, height);
    for (QWidget* part : {left, right}) {
        // A minimum width of 0 lets a part be dragged down to nothing, as setChildrenCollapsible
        // allows.
        part->setMinimumWidth(0);
        splitter->addWidget(part);
    }
    const int shared = std::max(width - barWidth, 0);
    // The width left after the bar is split with the odd pixel going left: width 205 and bar 4
    // leave 201, giving 101 and 100.
    splitter->setSizes({shared - shared / 2, shared / 2});
    number = controls().put(number, splitter);
    splitter->show();
    return number;
}

int splitterPartWidth(int splitter, int part) {
    auto* split = controls().get<QSplitter>(splitter);
    // A part index outside the splitter's widgets gives 0.
    if (!split || part < 0 || part >= split->count()) return 0;
    return split->sizes().value(part);
}

int splitterBarWidth(int splitter) {
    auto* split = controls().get<QSplitter>(splitter);
    return split ? split->handleWidth() : 0;
}

int splitterPartControl(int splitter, int part) {
    auto* split = controls().get<QSplitter>(splitter);
    QWidget* widget = split ? split->widget(part) : nullptr;
    return widget ? controls().numberOf(widget) : NO_OBJECT;
}

bool controlInSplitter(int splitter, int control) {
    auto* split = controls().get<QSplitter>(splitter);
    QWidget* widget = controlWidget(control);
    return split && widget && split->indexOf(widget) >= 0;
}

} // namespace platform
