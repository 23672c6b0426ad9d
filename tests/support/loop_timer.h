#pragma once

// An action run once after a delay from whatever loop the test's thread is in (the main loop, a
// nested window's, a modal dialog's): a GLib timeout, which both toolkits' loops run. A safety net
// for a test whose wait may hang, not a way to wait.

#include <functional>

class LoopTimer {
public:
    LoopTimer(int delayMs, std::function<void()> action);
    // Not run when this goes first.
    ~LoopTimer();
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

    bool ran() const { return ran_; }

private:
    std::function<void()> action_;
    unsigned source_ = 0;
    bool ran_ = false;
};
