/*
 * Decides what a tray press posts from the previous press's time and button, forgetting that press
 * once it completes a double-click.
 */
#include "platform/gui/tray_presses.h"

#include "platform/gui/events.h"

namespace platform {

int TrayPresses::press(bool left, std::int64_t atMs, int doubleClickMs) {
    const bool second = last_ >= 0 && lastLeft_ == left && atMs - last_ <= doubleClickMs;
    // Example with doubleClickMs 500: left presses at 1000 and 1300 give CLICK_LEFT_DOUBLE and
    // clear last_, so one more at 1400 gives CLICK_LEFT.
    last_ = second ? -1 : atMs;
    lastLeft_ = left;
    if (left) return second ? CLICK_LEFT_DOUBLE : CLICK_LEFT;
    return second ? -1 : CLICK_RIGHT;
}

} // namespace platform
