#include "platform/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <deque>

namespace platform {
namespace {

std::deque<Event> queue;
QEventLoop* waitingLoop = nullptr;

// The toolkit's loop to sleep in and the timer that ends the sleep.
struct Sleep {
    Sleep() {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    }
    QEventLoop loop;
    QTimer timer;
};

// Delivers whatever is pending first, then sleeps until an event arrives (postEvent ends the
// loop) or the time is up: one round of the toolkit's loop per idle pass, not two.
void sleepIn(Sleep& sleep, int timeoutMs) {
    if (timeoutMs > 0) sleep.timer.start(timeoutMs);
    QEventLoop* outer = waitingLoop;
    waitingLoop = &sleep.loop;
    sleep.loop.exec();
    waitingLoop = outer;
    sleep.timer.stop();
}

} // namespace

void postEvent(const Event& event) {
    queue.push_back(event);
    if (waitingLoop) waitingLoop->quit();
}

Event waitEvent(int timeoutMs) {
    if (queue.empty() && timeoutMs == 0) {
        // Only what is pending: the toolkit delivers it, nothing waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else if (queue.empty()) {
        // An idle window sleeps here several times a second for as long as it is open: the loop
        // and its timer are made once and kept, not made and destroyed on every pass. A wait
        // begun while that one sleeps (from inside a toolkit event) gets its own.
        static Sleep* const kept = new Sleep;
        if (!kept->loop.isRunning()) {
            sleepIn(*kept, timeoutMs);
        } else {
            Sleep nested;
            sleepIn(nested, timeoutMs);
        }
    }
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
