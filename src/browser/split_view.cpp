#include "browser/split_view.h"

#include "platform/gui/controls.h"
#include "platform/gui/splitter.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/windows.h"
#include "webview/web_view.h"

void openSplitView(const MainWindowControls& controls) {
    if (!platform::controlExists(SPLIT_VIEW) && webview::isWebView(WEB_VIEW_BASE)) {
        const int w = platform::clientWidth(controls.window);
        const int h =
            platform::clientHeight(controls.window) - platform::statusBarHeight(MAIN_STATUS_BAR);
        platform::useWindowForNewControls(controls.window);
        const platform::Rect second = splitSecondViewPlace(w, h);
        const int right = webview::createWebView(platform::NEW_NUMBER, second.x, second.y,
                                                 second.width, second.height, START_PAGE);
        // The split takes the first view's place in its tab page, so the tab strip stays usable
        // and every other tab keeps showing its own page.
        const platform::Rect first = platform::controlRect(WEB_VIEW_BASE);
        platform::createSplitter(SPLIT_VIEW, first.x, first.y, first.width, first.height,
                                 WEB_VIEW_BASE, right, SPLIT_BAR_WIDTH);
    }
    platform::selectTab(controls.tabPanel, 0);
}
