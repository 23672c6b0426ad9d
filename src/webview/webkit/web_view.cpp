/*
 * Maps the browser's control numbers onto engine views. Most calls look the view up with
 * findEngineView and answer empty text, zero or false when the number is no web view.
 * pageAllowsClosing answers true instead, so a missing view never holds back closing. New views
 * come from makeEngineView or from the queue of windows that pages requested. Both kinds are
 * placed through platform::adoptControlAt, and the number it returns is what callers pass
 * afterwards. releaseWebEngine clears downloads, waiting windows and page answers before the
 * shared context, whose release expects every view gone.
 */
#include "webview/web_view.h"

#include "platform/gui/gtk/objects.h"
#include "webview/addresses.h"
#include "webview/webkit/downloads.h"
#include "webview/webkit/engine_view.h"
#include "webview/webkit/page_questions.h"
#include "webview/webkit/page_source.h"
#include "webview/webkit/requested_windows.h"
#include "webview/webkit/web_context.h"

namespace webview {

int createWebView(int number, int x, int y, int width, int height, const std::string& address) {
    EngineView* view = makeEngineView(nullptr);
    const int assigned = platform::adoptControlAt(number, view->control, x, y, width, height);
    // An empty address starts no load, so the view stays on whatever the engine shows before any
    // load.
    if (!address.empty()) startLoad(view, addressOfText(address));
    return assigned;
}

// The shared context goes last, because downloads, waiting windows and page answers are cleared
// while it still exists.
void releaseWebEngine() {
    cancelDownloads();
    dropRequestedWindows();
    forgetPageAnswers();
    releaseSharedContext();
}

bool requestedWindowWaits() {
    return requestedWindowWaiting();
}

int createWebViewForRequestedWindow(int number, int x, int y, int width, int height) {
    EngineView* view = takeRequestedWindow();
    // Nothing is placed when no requested window is ready yet; the caller gets platform::NO_OBJECT
    // and may ask again later.
    if (!view) return platform::NO_OBJECT;
    return platform::adoptControlAt(number, view->control, x, y, width, height);
}

bool isWebView(int control) {
    return findEngineView(control) != nullptr;
}

void navigate(int view, const std::string& text) {
    EngineView* engineView = findEngineView(view);
    if (!engineView || text.empty()) return;
    startLoad(engineView, addressOfText(text));
}

std::string currentAddress(int view) {
    EngineView* engineView = findEngineView(view);
    if (!engineView) return {};
    const std::string address = pageAddress(engineView);
    // A view that has loaded nothing has an empty address from pageAddress, which is reported as
    // about:blank.
    return address.empty() ? "about:blank" : address;
}

void goBack(int view) {
    // The step is one entry back in the history; goForward passes 1 for one entry forward.
    if (EngineView* engineView = findEngineView(view)) goThroughHistory(engineView, -1);
}

void goForward(int view) {
    if (EngineView* engineView = findEngineView(view)) goThroughHistory(engineView, 1);
}

void reload(int view) {
    if (EngineView* engineView = findEngineView(view)) reloadEvenIfHung(engineView);
}

std::string pageTitle(int view) {
    const EngineView* engineView = findEngineView(view);
    return engineView ? engineView->title : std::string();
}

std::string pageSource(int view) {
    EngineView* engineView = findEngineView(view);
    return engineView ? pageSource(engineView) : std::string();
}

bool isBusy(int view) {
    EngineView* engineView = findEngineView(view);
    return engineView && isBusy(engineView);
}

int loadProgress(int view) {
    EngineView* engineView = findEngineView(view);
    return engineView ? engineView->progress : 0;
}

int loadProgressMax(int view) {
    EngineView* engineView = findEngineView(view);
    return engineView ? engineView->progressMax : 0;
}

bool pageAllowsClosing(int view) {
    EngineView* engineView = findEngineView(view);
    // A number with no view answers true, so closing is never held back by a missing page.
    return !engineView || allowsClosing(engineView);
}

void setContextMenuBlocked(int view, bool blocked) {
    if (EngineView* engineView = findEngineView(view)) engineView->menuBlocked = blocked;
}

double zoomFactor(int view) {
    EngineView* engineView = findEngineView(view);
    // The answer is 0 when there is no view, a value that setZoomFactor never passes to the
    // engine.
    return engineView ? webkit_web_view_get_zoom_level(engineView->page) : 0;
}

void setZoomFactor(int view, double factor) {
    // The engine takes no zoom at or below zero.
    if (EngineView* engineView = findEngineView(view); engineView && factor > 0)
        webkit_web_view_set_zoom_level(engineView->page, factor);
}

void findInPage(int view, const std::string& text, bool backward) {
    if (EngineView* engineView = findEngineView(view)) find(engineView, text, backward);
}

int findMatchCount(int view) {
    EngineView* engineView = findEngineView(view);
    return engineView ? engineView->matchCount : 0;
}

int findActiveMatch(int view) {
    EngineView* engineView = findEngineView(view);
    return engineView ? engineView->activeMatch : 0;
}

} // namespace webview
