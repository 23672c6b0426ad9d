#pragma once

// Presses on the tray icon as the program hears of them, for every toolkit. Inside platform/
// only.

#include <cstdint>

namespace platform {

// A second press of the same button soon after the first is a double-click's: it posts
// CLICK_LEFT_DOUBLE for the left button and nothing for the right one, and starts no new
// double-click. Every other press posts CLICK_LEFT or CLICK_RIGHT.
class TrayPresses {
public:
    // The CLICK_* type to post for a press at the time, -1 for none. Times in milliseconds, on
    // any clock that does not go back.
    int press(bool left, std::int64_t atMs, int doubleClickMs);

private:
    std::int64_t last_ = -1; // the press that may start a double-click; -1: none
    bool lastLeft_ = false;
};

} // namespace platform
