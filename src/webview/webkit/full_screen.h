#pragma once

// A page's full screen: the view leaves its place in the browser's window for a window of its
// own that covers the whole screen (also without a window manager) and shows only the page, and
// goes back to its place, geometry and all, when the page leaves full screen (Escape asks it
// to). Inside webview/ only.

namespace webview {

struct EngineView;

void followFullScreen(EngineView* view);
// Puts the view back where it was, when it is in full screen.
void leaveFullScreen(EngineView* view);
// The view is being destroyed: its full screen window goes, and the view is not put back.
void dropFullScreen(EngineView* view);

} // namespace webview
