/*
 * Runs test steps one per timer tick from a GLib timeout that fires inside whatever loop the
 * thread is in, and watches for a modal dialog the same way. NestedSteps owns its timeout and
 * removes it when destroyed; whenDialogShows hands a heap DialogWatch to its timeout, which
 * deletes it on either outcome.
 */
#include "support/nested_steps.h"

#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/user_input.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace {

constexpr unsigned IntervalMs = 5;

} // namespace

NestedSteps::NestedSteps(int control, std::vector<Step> steps, int deadlineMs,
                         platform::Event escape)
    : control_(control), steps_(std::move(steps)),
      deadlineUs_(g_get_monotonic_time() + std::int64_t(deadlineMs) * 1000), escape_(escape) {
    timer_ = g_timeout_add(
        IntervalMs,
        [](gpointer self) -> gboolean {
            return static_cast<NestedSteps*>(self)->tick() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        this);
}

NestedSteps::~NestedSteps() {
    if (timer_) g_source_remove(timer_);
}

bool NestedSteps::tick() {
    if (finished()) {
        // Cleared so that the destructor does not remove the source that returning false already
        // removes.
        timer_ = 0;
        return false;
    }
    if (g_get_monotonic_time() > deadlineUs_) {
        // The failure is added and the escape event posted only once; ticks go on until the steps
        // finish or NestedSteps is destroyed.
        if (!gaveUp_) {
            ADD_FAILURE() << "the nested window's steps did not all run; " << next_ << " of "
                          << steps_.size() << " ran";
            platform::postEvent(escape_);
            gaveUp_ = true;
        }
        return true;
    }
    if (!platform::controlExists(control_) || platform::queuedEventCount() > 0) return true;
    steps_[next_++]();
    return true;
}

namespace {

struct DialogWatch {
    std::function<void()> act;
    std::int64_t deadlineUs;
};

gboolean watchForDialog(gpointer data) {
    auto* watch = static_cast<DialogWatch*>(data);
    if (platform::shownDialog()) {
        watch->act();
        delete watch;
        return G_SOURCE_REMOVE;
    }
    if (g_get_monotonic_time() > watch->deadlineUs) {
        ADD_FAILURE() << "no dialog showed";
        delete watch;
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

} // namespace

void whenDialogShows(const std::function<void()>& act, int deadlineMs) {
    // Polls every 10 ms; the watch is deleted after the action runs or once the deadline passes.
    g_timeout_add(10, watchForDialog,
                  new DialogWatch{act, g_get_monotonic_time() + std::int64_t(deadlineMs) * 1000});
}
