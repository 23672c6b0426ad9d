/*
 * Clicks a view's page through the platform's user input, and tells whether any popup menu is
 * shown.
 */
#include "support/page_mouse.h"

#include "platform/gui/user_input.h"

void rightClickInPage(int view) {
    platform::clickControl(view, platform::MouseButton::Right);
}

void leftClickInPage(int view) {
    platform::clickControl(view, platform::MouseButton::Left);
}

bool popupMenuOnScreen() {
    return platform::shownPopupMenuCount() > 0;
}
