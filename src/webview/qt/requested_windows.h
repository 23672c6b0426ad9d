#pragma once

// Windows that pages asked for (a link with a target, window.open): each is already a view whose
// page the script holds as its window, waiting, hidden, for the browser to place it. Inside
// webview/ only.

namespace webview {

class EngineView;

// Makes the view that answers the request and puts it in the queue. Until it is placed it is a
// hidden window of its own (a web view must not hold another inside). A window opened empty is
// ready to be placed only once it has been sent to an address.
EngineView* newRequestedWindow(bool empty);
// Marks the window ready to be placed.
void requestedWindowFilled(EngineView* view);
// The oldest ready view, taken out of the queue; nullptr when none is ready.
EngineView* takeRequestedWindow();
bool requestedWindowWaiting();
// Destroys every view still waiting, ready or not.
void dropRequestedWindows();

} // namespace webview
