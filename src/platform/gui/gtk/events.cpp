#include "platform/gui/events.h"

#include "platform/gui/event_queue.h"

#include <glib.h>

namespace platform {
namespace {

gboolean timeUp(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

// Iterates GLib's default main context until an event is queued or the time is up. An event is
// only ever queued from something the context dispatches, so each iteration that queued one
// returns, and the wait with it; the timeout source wakes the last one.
void sleepUntilEvent(int timeoutMs) {
    bool up = false;
    guint timer = 0;
    if (timeoutMs > 0) timer = g_timeout_add_full(G_PRIORITY_HIGH, timeoutMs, timeUp, &up, nullptr);
    while (!eventQueued() && (timeoutMs < 0 || !up))
        g_main_context_iteration(nullptr, TRUE);
    if (!up && timer) g_source_remove(timer);
}

} // namespace

Event waitEvent(int timeoutMs) {
    if (!eventQueued() && timeoutMs == 0) {
        // Only what is pending: the context dispatches it, nothing waits. A source that is
        // always ready (an idle one) would keep this going: the rounds are bounded.
        for (int round = 0; round < 100 && !eventQueued(); ++round)
            if (!g_main_context_iteration(nullptr, FALSE)) break;
    } else if (!eventQueued()) {
        sleepUntilEvent(timeoutMs);
    }
    return takeQueuedEvent();
}

} // namespace platform
