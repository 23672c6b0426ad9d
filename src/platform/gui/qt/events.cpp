#include "platform/gui/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <memory>

namespace platform {
namespace {

std::deque<Event> queue;

QTimer* makeSleepTimer() {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

// Sleeps in the toolkit's loop until an event is queued or the time is up. Each round delivers
// what is pending, then sleeps until something arrives, and the timer firing is such a thing. An
// event is only ever queued from something the toolkit delivers, so nothing has to wake the loop
// on purpose: the round that queued it ends, and the wait with it.
void sleepUntilEvent(int timeoutMs) {
    // An idle window sleeps here several times a second for as long as it is open: its timer is
    // made once and kept. A wait begun while that one sleeps (from inside a toolkit event) gets
    // its own.
    static QTimer* const kept = makeSleepTimer();
    std::unique_ptr<QTimer> nested;
    QTimer* timer = kept;
    if (kept->isActive()) {
        nested.reset(makeSleepTimer());
        timer = nested.get();
    }
    if (timeoutMs > 0) timer->start(timeoutMs);
    while (queue.empty() && (timeoutMs < 0 || timer->isActive()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer->stop();
    // Outside every loop of the toolkit's own, what was set to be deleted later is deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void postEvent(const Event& event) {
    queue.push_back(event);
}

Event waitEvent(int timeoutMs) {
    if (queue.empty() && timeoutMs == 0)
        // Only what is pending: the toolkit delivers it, nothing waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    else if (queue.empty())
        sleepUntilEvent(timeoutMs);
    if (queue.empty()) return {};
    Event event = queue.front();
    queue.pop_front();
    return event;
}

void dropQueuedEvents(EventKind kind, int object) {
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
