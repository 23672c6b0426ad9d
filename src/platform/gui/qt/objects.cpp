/*
 * Implements the numbered registries: each maps a number to a guarded object pointer plus the
 * connection that watches for the object's destruction. put, forget, destroy and renumber keep the
 * map, that watch and the queued events in step, so no queued event stays under a number after its
 * object has left it. Also keeps the container that new controls are parented to, and the helpers
 * that place and adopt control widgets.
 */
#include "platform/gui/qt/objects.h"

#include <QWidget>

namespace platform {

int ObjectRegistry::put(int number, QObject* object) {
    // Assigned numbers count up and skip numbers already taken: with 5 and 6 taken and
    // nextAssigned_ at 5, the object gets 7, and the next request starts at 8.
    if (number == NEW_NUMBER) {
        while (entries_.count(nextAssigned_))
            ++nextAssigned_;
        number = nextAssigned_++;
    } else {
        // An object already under the number is deleted first, and its queued events are dropped.
        destroy(number);
    }
    Entry& entry = entries_[number];
    entry.object = object;
    // The toolkit may destroy the object on its own (with its parent): forget it then.
    entry.watch = QObject::connect(object, &QObject::destroyed, [this, number] { forget(number); });
    return number;
}

QObject* ObjectRegistry::find(int number) const {
    auto it = entries_.find(number);
    // QPointer gives null for an object that has already been deleted.
    return it == entries_.end() ? nullptr : it->second.object.data();
}

// A linear search over all entries; it returns 0 when the object is not registered.
int ObjectRegistry::numberOf(const QObject* object) const {
    for (const auto& [number, entry] : entries_)
        if (entry.object.data() == object) return number;
    return 0;
}

void ObjectRegistry::forget(int number) {
    auto it = entries_.find(number);
    if (it == entries_.end()) return;
    QObject::disconnect(it->second.watch);
    entries_.erase(it);
    // Drops the queued events of this registry's kind for the number, so none of them reaches a
    // caller after the object has gone.
    dropQueuedEvents(eventKind_, number);
}

void ObjectRegistry::destroy(int number) {
    auto it = entries_.find(number);
    if (it == entries_.end()) return;
    // The entry is forgotten before the delete, so the destroyed signal sent during the delete
    // finds nothing left to forget.
    QObject* object = it->second.object.data();
    forget(number);
    delete object;
}

void ObjectRegistry::renumber(int from, int to) {
    QObject* object = find(from);
    if (!object || from == to) return;
    // The target is freed first. The entry is then removed by hand rather than through destroy, so
    // the object survives, and put gives it a new watch under the new number.
    destroy(to);
    auto it = entries_.find(from);
    QObject::disconnect(it->second.watch);
    entries_.erase(it);
    put(to, object);
    renumberQueuedEvents(eventKind_, from, to);
}

void ObjectRegistry::destroyAll() {
    // Each destroy may delete children registered under other numbers, and their destroyed
    // handlers remove those entries, so the loop always takes the first entry still left.
    while (!entries_.empty())
        destroy(entries_.begin()->first);
}

std::vector<int> ObjectRegistry::numbers() const {
    std::vector<int> result;
    for (const auto& [number, entry] : entries_)
        if (entry.object) result.push_back(number);
    return result;
}

ObjectRegistry& windows() {
    // Each registry holds the event kind its numbers are posted under, which is used to drop and
    // renumber queued events.
    static ObjectRegistry registry(EventKind::Close);
    return registry;
}
ObjectRegistry& controls() {
    static ObjectRegistry registry(EventKind::Control);
    return registry;
}
ObjectRegistry& menus() {
    static ObjectRegistry registry(EventKind::None);
    return registry;
}
ObjectRegistry& trayIcons() {
    static ObjectRegistry registry(EventKind::Tray);
    return registry;
}
ObjectRegistry& statusBars() {
    static ObjectRegistry registry(EventKind::None);
    return registry;
}

QWidget* controlWidget(int control) {
    return controls().get<QWidget>(control);
}

namespace {
// A QPointer, so that a deleted container reads as null and new controls are then made without a
// parent.
QPointer<QWidget> container;
}

QWidget* placementContainer() {
    return container.data();
}
void setPlacementContainer(QWidget* widget) {
    container = widget;
}

void placeWidget(QWidget* widget, int x, int y, int width, int height) {
    // A negative width or height is clamped to 0: -5 becomes 0.
    widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
}

int adoptControlAt(int number, QWidget* widget, int x, int y, int width, int height) {
    placeWidget(widget, x, y, width, height);
    return adoptControl(number, widget);
}

int adoptControl(int number, QWidget* widget) {
    // A widget without a parent, when no container is set, is shown as a top-level window of its
    // own.
    if (container) widget->setParent(container);
    int assigned = controls().put(number, widget);
    widget->show();
    return assigned;
}

} // namespace platform
