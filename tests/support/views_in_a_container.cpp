/*
 * Opens one 800 by 600 window with a title bar for each test, makes it the parent of new controls
 * and empties the event queue. openView records each view it creates, so that TearDown frees them
 * before closing the window and clearing the events they left behind.
 */
#include "support/views_in_a_container.h"

#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/windows.h"
#include "platform/numbers.h"
#include "webview/web_view.h"

void ViewsInAContainer::SetUp() {
    container =
        platform::openWindow(platform::NEW_NUMBER, 0, 0, 800, 600, "", platform::WINDOW_TITLE_BAR);
    platform::useWindowForNewControls(container);
    platform::clearEventQueue();
}

void ViewsInAContainer::TearDown() {
    for (int view : views)
        platform::freeControl(view);
    platform::closeWindow(container);
    platform::clearEventQueue();
}

int ViewsInAContainer::openView(const std::string& address) {
    const int view = webview::createWebView(platform::NEW_NUMBER, 0, 0, 800, 600, address);
    views.push_back(view);
    return view;
}
