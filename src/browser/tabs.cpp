#include "browser/tabs.h"

#include "browser/layout.h"
#include "platform/gui/controls.h"
#include "platform/gui/tab_panel.h"
#include "webview/web_view.h"

#include <functional>

namespace {

// Inserts the tab before the add-tab item, lets makeView make its view under the tab's number in
// the tab's page, selects it, blocks the engine's menu in it and lays the window out again.
void addTabWith(const MainWindowControls& controls, const std::function<void(int)>& makeView) {
    // The panel holds the page tabs and, last, the add-tab item.
    const int index = platform::tabCount(controls.tabPanel) - 1;
    if (index < 0) return;
    platform::insertTabItem(controls.tabPanel, index, "Nouvel Onglet n°" + std::to_string(index));
    makeView(WEB_VIEW_BASE + index);
    platform::selectTab(controls.tabPanel, index);
    webview::setContextMenuBlocked(currentView(controls), true);
    platform::endTabPanelFilling();
    layoutMainWindow(controls);
}

} // namespace

int currentView(const MainWindowControls& controls) {
    return WEB_VIEW_BASE + platform::selectedTab(controls.tabPanel);
}

void addTab(const MainWindowControls& controls) {
    addTabLoading(controls, START_PAGE);
}

void addTabLoading(const MainWindowControls& controls, const std::string& address) {
    const platform::Rect& place = TAB_VIEW_PLACE;
    addTabWith(controls, [&](int number) {
        webview::createWebView(number, place.x, place.y, place.width, place.height, address);
    });
}

void openRequestedWindows(const MainWindowControls& controls) {
    const platform::Rect& place = TAB_VIEW_PLACE;
    while (webview::requestedWindowWaits()) {
        addTabWith(controls, [&](int number) {
            webview::createWebViewForRequestedWindow(number, place.x, place.y, place.width,
                                                     place.height);
        });
    }
}

void closeCurrentTab(const MainWindowControls& controls) {
    // A page that asks before it is left may keep its tab. The toolkit runs while it asks, so
    // the tabs are counted only afterwards.
    if (!webview::pageAllowsClosing(currentView(controls))) return;
    const int closed = platform::selectedTab(controls.tabPanel);
    const int pageTabs = platform::tabCount(controls.tabPanel) - 1;
    if (closed < 0 || closed >= pageTabs) return;
    // The page goes with every control in it: its view, and the split view when it shows there.
    platform::removeTabItem(controls.tabPanel, closed);
    for (int i = closed + 1; i < pageTabs; ++i)
        platform::renumberControl(WEB_VIEW_BASE + i, WEB_VIEW_BASE + i - 1);
    // With no page tab left the add-tab item is selected, and the next pass opens a new tab.
    platform::selectTab(controls.tabPanel, 0);
}
