#include "support/wait.h"

#include "platform/gui/controls.h"
#include "platform/gui/events.h"

#include <chrono>
#include <vector>

namespace {

// The platform's wait hands out the program's events: they are taken aside while the toolkit
// works, then queued again ahead of any that came meanwhile; those of a control destroyed
// meanwhile are dropped, as the platform drops them from its queue.
void letTheToolkitWork() {
    std::vector<platform::Event> queued;
    while (platform::queuedEventCount() > 0)
        queued.push_back(platform::waitEvent(0));
    const platform::Event arrived = platform::waitEvent(5);
    if (arrived.kind != platform::EventKind::None) queued.push_back(arrived);
    while (platform::queuedEventCount() > 0)
        queued.push_back(platform::waitEvent(0));
    for (const platform::Event& event : queued)
        if (event.kind != platform::EventKind::Control || platform::controlExists(event.object))
            platform::postEvent(event);
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        letTheToolkitWork();
    }
    return true;
}
