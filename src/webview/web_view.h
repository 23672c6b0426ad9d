#pragma once

// A web view: a child control that shows pages through the embedded web engine. Every operation
// takes the view's control number; on a number that names no web view it does nothing and reads
// give zero or empty text.

#include <string>

namespace webview {

// Cancels the running downloads (they leave no file) and lets the engine write out what pages
// stored (cookies, site data) and release its profile, once every view is gone. Views made later
// take the profile again.
void releaseWebEngine();

// Control event types a web view posts under its number.
inline constexpr int VIEW_TITLE_CHANGED = 1;
inline constexpr int VIEW_STATUS_TEXT = 2;
inline constexpr int VIEW_DOWNLOAD_BEGAN = 4;
inline constexpr int VIEW_PROGRESS = 5;
inline constexpr int VIEW_DOWNLOAD_COMPLETE = 6;
inline constexpr int VIEW_MENU_REQUESTED = 7;   // right-click while the engine's menu is blocked
inline constexpr int VIEW_WINDOW_REQUESTED = 8; // the page asked for a new window
inline constexpr int VIEW_FIND_RESULT = 15;     // a search in the page has its result

// Makes a view in the container that receives new controls and starts loading the address
// (when not empty). platform::NEW_NUMBER asks for an assigned number. Returns the view's number.
int createWebView(int number, int x, int y, int width, int height, const std::string& address);
bool isWebView(int control);
// True while a window that a page asked for (VIEW_WINDOW_REQUESTED) waits for a view. The page
// the script holds as that window exists and loads from the request on.
bool requestedWindowWaits();
// Makes a view, as createWebView does, showing the oldest waiting window. NO_OBJECT when none
// waits.
int createWebViewForRequestedWindow(int number, int x, int y, int width, int height);
// Starts loading the text as it is and returns at once; an empty text does nothing. A text
// without a scheme is taken as an http address.
void navigate(int view, const std::string& text);
// The full address; "about:blank" before the first page.
std::string currentAddress(int view);
void goBack(int view);
void goForward(int view);
void reload(int view);
// The document's title; empty when it has none.
std::string pageTitle(int view);
// The document as the engine serialises it; empty on failure or after a deadline.
std::string pageSource(int view);
// True from the moment a load starts until it has finished.
bool isBusy(int view);
// 0 <= loadProgress <= loadProgressMax at all times; equal after a finished load.
int loadProgress(int view);
int loadProgressMax(int view);
// Asks the page whether it may be closed: one that asks before it is left puts its question to
// the user. False when the user chose to stay; true for an unknown number.
bool pageAllowsClosing(int view);
// From then on a right-click opens no engine menu and posts VIEW_MENU_REQUESTED.
void setContextMenuBlocked(int view, bool blocked);

// The zoom of the view's page, 1 for its own size.
double zoomFactor(int view);
void setZoomFactor(int view, double factor);
// Highlights the next match of the text in the page (the previous one when backward); an empty
// text clears the highlights.
void findInPage(int view, const std::string& text, bool backward);
// What the last search in the view found: how many matches, and which one is highlighted
// (counted from 1; 0 when none).
int findMatchCount(int view);
int findActiveMatch(int view);

} // namespace webview
