#pragma once

// The title of the page a view shows, as the browser reads it. Inside webview/ only.

#include <webkit2/webkit2.h>

namespace webview {

struct EngineView;

// The content manager a new view is made with: it tells the view the title as the page sets it.
WebKitUserContentManager* makeTitleWatcher();
// Follows the page's title from the engine and from the page itself; posts VIEW_TITLE_CHANGED on
// every change.
void followPageTitle(EngineView* view);

} // namespace webview
