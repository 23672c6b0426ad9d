#pragma once

// Windows that pages asked for (a link with a target, window.open with or without an address):
// each is already a view whose page the script holds as its window (it shares the opener's web
// process, so window.opener works and the script may write into it), waiting, unplaced, for the
// browser to give it a tab. Inside webview/ only.

namespace webview {

struct EngineView;

// Answers the view's requests for new windows.
void followRequestedWindows(EngineView* view);
// The oldest view that the engine says is ready to be shown, taken out of the queue (the caller
// owns its floating control); nullptr when none is ready.
EngineView* takeRequestedWindow();
bool requestedWindowWaiting();
// Destroys every view still waiting, ready or not.
void dropRequestedWindows();

} // namespace webview
