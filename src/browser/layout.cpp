/*
 * Moves the main window's controls to fit its current client area. The width, and the height left
 * above the status bar, go through the layout functions of main_window.h, and each control is
 * moved to the rectangle they return.
 */
#include "browser/layout.h"

#include "browser/find_bar.h"
#include "platform/gui/controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/windows.h"

namespace {

void place(int control, const platform::Rect& r) {
    platform::moveControl(control, r.x, r.y, r.width, r.height);
}

} // namespace

void layoutMainWindow(const MainWindowControls& c) {
    const int w = platform::clientWidth(c.window);
    // The page area stops above the status bar: a client area 740 high with a status bar 20 high
    // gives h = 720, so the tab panel is 655 high.
    const int h = platform::clientHeight(c.window) - platform::statusBarHeight(MAIN_STATUS_BAR);
    place(c.addressField, addressFieldLayout(w));
    place(c.loadProgressBar, loadProgressBarLayout(w));
    place(c.searchButton, searchButtonLayout(w));
    place(c.refreshButton, refreshButtonLayout(w));
    place(c.externalBrowserButton, externalBrowserButtonLayout(w));
    place(c.offlineSaveImage, offlineSaveImageLayout(w));
    // The panel's last item adds a tab and holds no view, so it is not counted: with two pages and
    // that item, i runs over 0 and 1 only.
    const int pageTabs = platform::tabCount(c.tabPanel) - 1;
    for (int i = 0; i < pageTabs; ++i) {
        // The first view may sit in the split view, which then takes its place in the page.
        const bool split = i == 0 && platform::controlExists(SPLIT_VIEW);
        place(split ? SPLIT_VIEW : WEB_VIEW_BASE + i, tabViewLayout(w, h));
    }
    place(c.tabPanel, tabPanelLayout(w, h));
    // This does nothing while the find field is closed.
    placeFindBar(c);
}
