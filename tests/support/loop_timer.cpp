/*
 * Schedules a one-shot GLib timeout that runs the stored action, and removes the timeout when the
 * timer is destroyed first.
 */
#include "support/loop_timer.h"

#include <glib.h>

LoopTimer::LoopTimer(int delayMs, std::function<void()> action) : action_(std::move(action)) {
    source_ = g_timeout_add(
        static_cast<guint>(delayMs),
        [](gpointer data) -> gboolean {
            auto* timer = static_cast<LoopTimer*>(data);
            // Cleared before the action, so the destructor skips a source that is already gone.
            timer->source_ = 0;
            timer->ran_ = true;
            timer->action_();
            return G_SOURCE_REMOVE;
        },
        this);
}

LoopTimer::~LoopTimer() {
    if (source_) g_source_remove(source_);
}
