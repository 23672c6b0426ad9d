// Presses on the tray icon: a double-click is a press and a double-click, as the main loop
// expects, whichever way the desktop reports the icon's clicks.

#include "platform/gui/events.h"
#include "platform/gui/tray_presses.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// The double-click window handed to every press; the "just within the time" and "too slow" cases
// show it is inclusive: a second press 400 ms later is a double-click, 401 ms is not.
constexpr int DOUBLE_CLICK_MS = 400;
// What press returns when it posts nothing: in these cases, only for the second press of a right
// double-click.
constexpr int NONE = -1;

struct Press {
    bool left;
    int atMs;
};

TEST(TrayPresses, SecondPressOfADoubleClickPostsTheDoubleClickOrNothing) {
    const struct {
        const char* what;
        std::vector<Press> presses;
        std::vector<int> posted;
    } cases[] = {
        {"one left press", {{true, 0}}, {CLICK_LEFT}},
        {"one right press", {{false, 0}}, {CLICK_RIGHT}},
        {"a left double-click", {{true, 1000}, {true, 1300}}, {CLICK_LEFT, CLICK_LEFT_DOUBLE}},
        {"just within the time", {{true, 0}, {true, 400}}, {CLICK_LEFT, CLICK_LEFT_DOUBLE}},
        {"too slow for one", {{true, 0}, {true, 401}}, {CLICK_LEFT, CLICK_LEFT}},
        {"a third press starts anew",
         {{true, 0}, {true, 100}, {true, 200}, {true, 300}},
         {CLICK_LEFT, CLICK_LEFT_DOUBLE, CLICK_LEFT, CLICK_LEFT_DOUBLE}},
        {"a right double-click", {{false, 0}, {false, 100}}, {CLICK_RIGHT, NONE}},
        {"left then right", {{true, 0}, {false, 100}}, {CLICK_LEFT, CLICK_RIGHT}},
        {"right then left", {{false, 0}, {true, 100}}, {CLICK_RIGHT, CLICK_LEFT}},
        {"left, right, left",
         {{true, 0}, {false, 100}, {true, 200}},
         {CLICK_LEFT, CLICK_RIGHT, CLICK_LEFT}},
    };
    // A fresh TrayPresses for each case, so no earlier press leaks in; within a case the presses
    // share its state, and a press after a completed double-click starts anew.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrayPresses presses;
        std::vector<int> posted;
        for (const Press& press : c.presses)
            posted.push_back(presses.press(press.left, press.atMs, DOUBLE_CLICK_MS));
        EXPECT_EQ(posted, c.posted);
    }
}

} // namespace
