#include "platform/gui/events.h"

#include "platform/gui/event_queue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace platform {
namespace {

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
    while (!eventQueued() && (timeoutMs < 0 || timer->isActive()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer->stop();
    // Outside every loop of the toolkit's own, what was set to be deleted later is deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

Event waitEvent(int timeoutMs) {
    if (!eventQueued() && timeoutMs == 0)
        // Only what is pending: the toolkit delivers it, nothing waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    else if (!eventQueued())
        sleepUntilEvent(timeoutMs);
    return takeQueuedEvent();
}

} // namespace platform
