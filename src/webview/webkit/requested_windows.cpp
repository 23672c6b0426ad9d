#include "webview/webkit/requested_windows.h"

#include "webview/web_view.h"
#include "webview/webkit/engine_view.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace webview {
namespace {

struct Waiting {
    GtkWidget* control = nullptr; // a reference of ours
    GtkWidget* opener = nullptr;  // a reference of ours
    bool shown = false;           // the engine said the window may be shown
    bool loading = false;         // a load into it began
    bool ready = false;           // shown and loading: the browser may place it
};

std::deque<Waiting>& waiting() {
    static std::deque<Waiting> windows;
    return windows;
}

void release(Waiting& window) {
    g_object_unref(window.control);
    g_object_unref(window.opener);
}

// An empty window the script writes into cannot be shown by the engine: it waits until the script
// sends it somewhere.
bool goesSomewhere(WebKitWebView* page) {
    const gchar* uri = webkit_web_view_get_uri(page);
    return uri && *uri && g_strcmp0(uri, "about:blank") != 0;
}

void reportIfReady(WebKitWebView* page) {
    for (Waiting& window : waiting()) {
        EngineView* view = engineViewOf(window.control);
        if (!view || view->page != page || !window.shown || !window.loading || window.ready)
            continue;
        if (!goesSomewhere(page)) continue;
        window.ready = true;
        if (EngineView* opener = engineViewOf(window.opener)) post(opener, VIEW_WINDOW_REQUESTED);
    }
}

void onReadyToShow(WebKitWebView* page, gpointer) {
    for (Waiting& window : waiting()) {
        EngineView* view = engineViewOf(window.control);
        if (view && view->page == page) window.shown = true;
    }
    reportIfReady(page);
}

// A script writing into the empty window gives it its own address, but no load: only a load takes
// the window somewhere.
void onUnplacedLoad(WebKitWebView* page, WebKitLoadEvent, gpointer) {
    for (Waiting& window : waiting()) {
        EngineView* view = engineViewOf(window.control);
        if (view && view->page == page) window.loading = true;
    }
    reportIfReady(page);
}

// The page's script closed the window before the browser placed it.
void onClosedUnplaced(WebKitWebView* page, gpointer) {
    auto found = std::find_if(waiting().begin(), waiting().end(), [&](const Waiting& window) {
        EngineView* view = engineViewOf(window.control);
        return view && view->page == page;
    });
    if (found == waiting().end()) return;
    Waiting window = *found;
    waiting().erase(found);
    gtk_widget_destroy(window.control);
    release(window);
}

GtkWidget* onCreate(WebKitWebView* page, WebKitNavigationAction*, gpointer data) {
    auto* opener = static_cast<EngineView*>(data);
    // The page gets its view at once: the engine loads into it, or lets the script write into
    // it, from the first script on. It is shown once the engine says it is ready.
    EngineView* window = makeEngineView(page);
    g_object_ref_sink(window->control);
    waiting().push_back(
        {window->control, GTK_WIDGET(g_object_ref(opener->control)), false, false, false});
    g_signal_connect(window->page, "ready-to-show", G_CALLBACK(onReadyToShow), nullptr);
    g_signal_connect(window->page, "load-changed", G_CALLBACK(onUnplacedLoad), nullptr);
    g_signal_connect(window->page, "close", G_CALLBACK(onClosedUnplaced), nullptr);
    return GTK_WIDGET(window->page);
}

} // namespace

void followRequestedWindows(EngineView* view) {
    g_signal_connect(view->page, "create", G_CALLBACK(onCreate), view);
}

EngineView* takeRequestedWindow() {
    auto ready = std::find_if(waiting().begin(), waiting().end(),
                              [](const Waiting& window) { return window.ready; });
    if (ready == waiting().end()) return nullptr;
    Waiting window = *ready;
    waiting().erase(ready);
    EngineView* view = engineViewOf(window.control);
    if (view) {
        g_signal_handlers_disconnect_by_func(view->page, gpointer(onReadyToShow), nullptr);
        g_signal_handlers_disconnect_by_func(view->page, gpointer(onClosedUnplaced), nullptr);
        g_signal_handlers_disconnect_by_func(view->page, gpointer(onUnplacedLoad), nullptr);
        // Floating again for the caller, who places it.
        g_object_force_floating(G_OBJECT(window.control));
        g_object_unref(window.opener);
        return view;
    }
    release(window);
    return nullptr;
}

bool requestedWindowWaiting() {
    return std::any_of(waiting().begin(), waiting().end(),
                       [](const Waiting& window) { return window.ready; });
}

void dropRequestedWindows() {
    for (Waiting& window : std::exchange(waiting(), {})) {
        gtk_widget_destroy(window.control);
        release(window);
    }
}

} // namespace webview
