/*
 * Holds the program's events in one first-in, first-out queue. postEvent appends, takeQueuedEvent
 * removes the oldest, and the drop and renumber calls edit queued entries matching a kind and
 * object number.
 */
#include "platform/gui/event_queue.h"

#include <deque>

namespace platform {
namespace {

std::deque<Event> queue;

} // namespace

bool eventQueued() {
    return !queue.empty();
}

Event takeQueuedEvent() {
    if (queue.empty()) return {};
    Event event = queue.front();
    queue.pop_front();
    return event;
}

void postEvent(const Event& event) {
    queue.push_back(event);
}

void dropQueuedEvents(EventKind kind, int object) {
    // Events of other kinds with the same number are kept.
    std::erase_if(queue, [&](const Event& e) { return e.kind == kind && e.object == object; });
}

void renumberQueuedEvents(EventKind kind, int from, int to) {
    for (Event& e : queue)
        if (e.kind == kind && e.object == from) e.object = to;
}

int queuedEventCount() {
    return static_cast<int>(queue.size());
}

void clearEventQueue() {
    queue.clear();
}

} // namespace platform
