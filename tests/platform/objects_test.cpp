// The numbered-object model and the event queue, on real toolkit controls.

#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "platform/numbers.h"

#include <chrono>
#include <functional>
#include <glib.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Milliseconds since the clock was read at start.
long long msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// Runs the work once from the main context's loop, after the delay, as the toolkit runs what it
// has pending.
void later(int delayMs, std::function<void()> work) {
    g_timeout_add(
        static_cast<unsigned>(delayMs),
        [](gpointer data) -> gboolean {
            auto* pending = static_cast<std::function<void()>*>(data);
            (*pending)();
            delete pending;
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)));
}

class Objects : public testing::Test {
protected:
    Objects() {
        clearEventQueue();
        window = openWindow(NEW_NUMBER, 0, 0, 400, 300, "test", WINDOW_TITLE_BAR | WINDOW_SIZABLE);
        clearEventQueue();
    }
    ~Objects() override {
        freeAllControls();
        closeAllWindows();
        clearEventQueue();
    }
    int window = 0;
};

TEST_F(Objects, NumbersFollowTheRules) {
    const int assigned = createButton(NEW_NUMBER, 0, 0, 10, 10, "a");
    const int another = createButton(NEW_NUMBER, 0, 0, 10, 10, "b");
    EXPECT_GE(assigned, FIRST_ASSIGNED_NUMBER);
    EXPECT_NE(assigned, another);
    EXPECT_GE(window, FIRST_ASSIGNED_NUMBER);

    // Making an object under a used number destroys the one that had it.
    freeControl(assigned);
    freeControl(another);
    EXPECT_EQ(createButton(7, 0, 0, 10, 10, "old"), 7);
    EXPECT_EQ(createTextField(7, 0, 0, 10, 10, "new"), 7);
    EXPECT_EQ(controlsIn(window), std::vector<int>({7})) << "the old button is still shown";
    EXPECT_EQ(controlKind(7), "text field");
    EXPECT_EQ(controlText(7), "new");

    // Unknown numbers: nothing happens, reads give zero or empty text.
    const int unknown = 4242;
    setControlText(unknown, "x");
    moveControl(unknown, 1, 2, 3, 4);
    setTabText(unknown, 0, "x");
    setStatusText(unknown, 0, "x");
    setWindowTitle(unknown, "x");
    showPopupMenu(unknown, 0, 0);
    EXPECT_EQ(controlText(unknown), "");
    EXPECT_EQ(controlRect(unknown), Rect{});
    EXPECT_EQ(tabCount(unknown), 0);
    EXPECT_EQ(statusText(unknown, 0), "");
    EXPECT_EQ(clientWidth(unknown), 0);
    EXPECT_EQ(windowTitle(unknown), "");
}

TEST_F(Objects, QueueKeepsOrderAndTimesOut) {
    postEvent({EventKind::Menu, 1, 0});
    postEvent({EventKind::Control, 2, 5});
    postEvent({EventKind::Tray, 3, 1});
    EXPECT_EQ(waitEvent(0).object, 1);
    const Event control = waitEvent(0);
    EXPECT_EQ(control.kind, EventKind::Control);
    EXPECT_EQ(control.type, 5);
    EXPECT_EQ(waitEvent(0).kind, EventKind::Tray);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waitEvent(60).kind, EventKind::None);
    EXPECT_GE(msSince(start), 55);
    EXPECT_LT(msSince(start), 1000);
}

TEST_F(Objects, DestroyedControlsLoseTheirQueuedEvents) {
    const int kept = createButton(NEW_NUMBER, 0, 0, 10, 10, "kept");
    const int gone = createButton(NEW_NUMBER, 0, 0, 10, 10, "gone");
    postEvent({EventKind::Control, gone, 0});
    postEvent({EventKind::Control, kept, 0});
    freeControl(gone);
    EXPECT_EQ(waitEvent(0).object, kept);
    EXPECT_EQ(waitEvent(0).kind, EventKind::None);

    // Controls destroyed with their tab page go the same way.
    const int panel = createTabPanel(NEW_NUMBER, 0, 0, 200, 200);
    insertTabItem(panel, -1, "page");
    const int inPage = createButton(NEW_NUMBER, 0, 0, 10, 10, "in page");
    endTabPanelFilling();
    postEvent({EventKind::Control, inPage, 0});
    removeTabItem(panel, 0);
    EXPECT_FALSE(controlExists(inPage));
    EXPECT_EQ(waitEvent(0).kind, EventKind::None);
}

TEST_F(Objects, RenumberedControlsTakeTheirEventsAlong) {
    const int view = createButton(50, 0, 0, 10, 10, "view");
    postEvent({EventKind::Control, view, 4});
    renumberControl(50, 49);
    EXPECT_FALSE(controlExists(50));
    EXPECT_EQ(controlText(49), "view");
    const Event moved = waitEvent(0);
    EXPECT_EQ(moved.object, 49);
    EXPECT_EQ(moved.type, 4);
}

TEST_F(Objects, OnlyTheUsersActionsRaiseEvents) {
    const int button = createButton(NEW_NUMBER, 0, 0, 10, 10, "b");
    const int field = createTextField(NEW_NUMBER, 0, 0, 10, 10, "t");
    const int panel = createTabPanel(NEW_NUMBER, 0, 0, 200, 200);
    insertTabItem(panel, -1, "one");
    insertTabItem(panel, -1, "two");
    endTabPanelFilling();

    // The program's own changes: texts, selection, tab items, geometry.
    setControlText(button, "B");
    setControlText(field, "typed by the program");
    selectTab(panel, 1);
    setTabText(panel, 0, "renamed");
    insertTabItem(panel, 1, "three");
    endTabPanelFilling();
    removeTabItem(panel, 1);
    moveControl(button, 5, 5, 20, 20);
    EXPECT_EQ(waitEvent(0).kind, EventKind::None);

    // What a user does.
    clickControl(button);
    typeText(field, "x");
    clickTab(panel, 0);
    for (int control : {button, field, panel}) {
        const Event e = waitEvent(0);
        EXPECT_EQ(e.kind, EventKind::Control);
        EXPECT_EQ(e.object, control);
    }
}

TEST_F(Objects, WindowsReportCloseRequestsAndSizes) {
    clickCloseBox(window);
    const Event close = waitEvent(0);
    EXPECT_EQ(close.kind, EventKind::Close);
    EXPECT_EQ(close.object, window);
    EXPECT_TRUE(windowExists(window)) << "the program decides when its windows go";

    resizeClientArea(window, 500, 400);
    const Event size = waitEvent(0);
    EXPECT_EQ(size.kind, EventKind::Size);
    EXPECT_EQ(size.object, window);
    EXPECT_EQ(clientWidth(window), 500);
}

// The main context's pending work runs inside the wait: an event it posts is returned at once, as
// is one posted while the wait sleeps.
TEST_F(Objects, WaitEndsWithAnEventTheToolkitPosts) {
    for (const int delayMs : {0, 30}) {
        later(delayMs, [] { postEvent({EventKind::Menu, 7, 0}); });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(waitEvent(5000).object, 7) << "posted after " << delayMs << " ms";
        EXPECT_LT(msSince(start), 2000);
    }
}

// A wait begun from inside the loop's work while another sleeps ends by its own time, and the outer
// wait still ends by its own. (That the waits delete what the toolkit was told to delete later is
// told in qt/objects_qt_test.cpp.)
TEST_F(Objects, AWaitInsideAWaitEnds) {
    Event inner{EventKind::Menu, -1, 0};
    long long innerMs = -1;
    later(10, [&] {
        const auto start = std::chrono::steady_clock::now();
        inner = waitEvent(40);
        innerMs = msSince(start);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waitEvent(200).kind, EventKind::None);
    EXPECT_GE(msSince(start), 195);
    EXPECT_LT(msSince(start), 2000);
    EXPECT_EQ(inner.kind, EventKind::None);
    EXPECT_GE(innerMs, 35);
}

// The bar is as high as its fields from the moment they are added, in a window already shown and
// never resized after (no window manager to maximise it): the page above is laid out around it.
TEST_F(Objects, StatusBarFieldsKeepTheirWidthsAndSetItsHeight) {
    showWindow(window);
    const int bar = createStatusBar(0, window);
    EXPECT_EQ(bar, 0) << "0 is a fixed number like any other";
    addStatusField(bar, 120);
    addStatusField(bar, 80);
    setStatusText(bar, 0, std::string(500, 'x'));
    EXPECT_EQ(statusFieldWidth(bar, 0), 120);
    EXPECT_EQ(statusFieldWidth(bar, 1), 80);
    EXPECT_EQ(statusText(bar, 0), std::string(500, 'x'));
    EXPECT_GT(statusBarHeight(bar), shownFont(0).lineHeight);
    freeStatusBar(bar);
}

} // namespace
