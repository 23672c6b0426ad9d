/*
 * Moves the selection round the page tabs for the next-tab and previous-tab keys. pageTabAfter
 * does the wrap-around arithmetic, and selectPageTab applies it to the panel, leaving out the
 * add-tab item.
 */
#include "browser/tab_keys.h"

#include "platform/gui/tab_panel.h"

namespace {

void selectPageTab(const MainWindowControls& controls, int step) {
    const int pageTabs = platform::tabCount(controls.tabPanel) - 1;
    if (pageTabs < 1) return;
    platform::selectTab(controls.tabPanel,
                        pageTabAfter(platform::selectedTab(controls.tabPanel), pageTabs, step));
}

} // namespace

int pageTabAfter(int selected, int pageTabs, int step) {
    if (pageTabs < 1) return 0;
    // C++ % keeps the sign of its left operand, so adding pageTabs lifts a negative remainder:
    // with selected 0, step -1 and 3 tabs, (-1 % 3 + 3) % 3 = 2.
    return ((selected + step) % pageTabs + pageTabs) % pageTabs;
}

void selectNextTab(const MainWindowControls& controls) {
    selectPageTab(controls, 1);
}

void selectPreviousTab(const MainWindowControls& controls) {
    selectPageTab(controls, -1);
}
