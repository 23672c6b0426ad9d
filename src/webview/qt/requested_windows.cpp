/*
 * Keeps a queue, oldest first, of views made for pages' new-window requests. Each entry holds a
 * guarded pointer, so a view destroyed while waiting turns null, and dropGone sweeps it out before
 * any lookup. Only entries marked ready are handed out.
 */
#include "webview/qt/requested_windows.h"

#include "webview/qt/engine_view.h"

#include <QPointer>
#include <algorithm>
#include <deque>

namespace webview {
namespace {

struct Waiting {
    QPointer<EngineView> view;
    bool ready = false;
};

std::deque<Waiting>& waiting() {
    static std::deque<Waiting> views;
    return views;
}

void dropGone() {
    std::erase_if(waiting(), [](const Waiting& window) { return window.view.isNull(); });
}

} // namespace

EngineView* newRequestedWindow(bool empty) {
    // The page gets its view at once: the engine draws into it from the first script on.
    auto* view = new EngineView;
    // A window opened with an address is ready at once; an empty one waits for
    // requestedWindowFilled.
    waiting().push_back({view, !empty});
    return view;
}

void requestedWindowFilled(EngineView* view) {
    // A view that is not in the queue leaves the queue unchanged.
    for (Waiting& window : waiting())
        if (window.view == view) window.ready = true;
}

EngineView* takeRequestedWindow() {
    dropGone();
    auto ready = std::find_if(waiting().begin(), waiting().end(),
                              [](const Waiting& window) { return window.ready; });
    if (ready == waiting().end()) return nullptr;
    EngineView* view = ready->view;
    waiting().erase(ready);
    return view;
}

bool requestedWindowWaiting() {
    dropGone();
    return std::any_of(waiting().begin(), waiting().end(),
                       [](const Waiting& window) { return window.ready; });
}

void dropRequestedWindows() {
    dropGone();
    // The queue is swapped out first, so it is already empty when the views are deleted.
    for (Waiting& window : std::exchange(waiting(), {}))
        delete window.view.data();
}

} // namespace webview
