#pragma once

// Drives a window that runs a loop of its own. While it runs, the test's thread sits inside that
// loop, so the steps run from a timer there (a GLib timeout, which both toolkits' loops run): each
// one once the window's control exists and the event queue is empty, that is after the loop has
// handled what the step before posted.

#include "platform/gui/events.h"

#include <cstdint>
#include <functional>
#include <vector>

class NestedSteps {
public:
    using Step = std::function<void()>;
    // Starts watching for the control. When the steps have not all run by the deadline, the test
    // fails and the escape event (a close request unless told) is posted so that the nested loop
    // ends.
    NestedSteps(int control, std::vector<Step> steps, int deadlineMs = 20000,
                platform::Event escape = {platform::EventKind::Close, 0, 0});
    ~NestedSteps();
    NestedSteps(const NestedSteps&) = delete;
    NestedSteps& operator=(const NestedSteps&) = delete;

    bool finished() const { return next_ == steps_.size(); }

private:
    // False once there is nothing left to do.
    bool tick();

    int control_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    unsigned timer_ = 0;
    std::int64_t deadlineUs_;
    platform::Event escape_;
    bool gaveUp_ = false;
};

// Does what the user does in a modal dialog once it is up (platform::shownDialog), from a timer
// that the dialog's own loop runs. Gives up, failing the test, when none comes by the deadline.
void whenDialogShows(const std::function<void()>& act, int deadlineMs = 20000);
