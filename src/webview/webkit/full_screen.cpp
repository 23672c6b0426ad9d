#include "webview/webkit/full_screen.h"

#include "platform/gui/gtk/place_box.h"
#include "webview/webkit/engine_view.h"

#include <utility>

namespace webview {

struct FullScreen {
    GtkWidget* window = nullptr;
    GtkWidget* home = nullptr; // weak: the place box the view came from
    GdkRectangle place{};
    bool wasVisible = false;
};

namespace {

void forgetHome(FullScreen* screen) {
    if (screen->home)
        g_object_remove_weak_pointer(G_OBJECT(screen->home),
                                     reinterpret_cast<gpointer*>(&screen->home));
    screen->home = nullptr;
}

GdkRectangle screenArea(GtkWidget* near) {
    GdkDisplay* display = gtk_widget_get_display(near);
    GdkWindow* window = gtk_widget_get_window(near);
    GdkMonitor* monitor = window ? gdk_display_get_monitor_at_window(display, window)
                                 : gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, 800, 600};
    if (monitor) gdk_monitor_get_geometry(monitor, &area);
    return area;
}

// Closing the window (a window manager's close box, a logout) leaves full screen, as Escape does:
// the view must not go with the window.
gboolean onWindowClosing(GtkWidget*, GdkEvent*, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    webkit_web_view_evaluate_javascript(view->page, "document.exitFullscreen()", -1, nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
    return TRUE;
}

gboolean onEnter(WebKitWebView*, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    if (view->fullScreen) return FALSE;
    GtkWidget* home = gtk_widget_get_parent(view->control);
    const GdkRectangle area = screenArea(view->control);
    auto* screen = new FullScreen;
    screen->wasVisible = gtk_widget_get_visible(view->control);
    if (home && platform::isPlaceBox(home)) {
        screen->home = home;
        g_object_add_weak_pointer(G_OBJECT(home), reinterpret_cast<gpointer*>(&screen->home));
        screen->place = platform::placedRect(home, view->control);
    }
    screen->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    const gchar* title = webkit_web_view_get_title(view->page);
    gtk_window_set_title(GTK_WINDOW(screen->window), title ? title : "");
    gtk_window_set_decorated(GTK_WINDOW(screen->window), FALSE);
    // Without a window manager, asking for full screen does nothing: the window is given the
    // screen's place and size itself.
    gtk_window_move(GTK_WINDOW(screen->window), area.x, area.y);
    gtk_window_set_default_size(GTK_WINDOW(screen->window), area.width, area.height);
    g_object_ref(view->control);
    if (home) gtk_container_remove(GTK_CONTAINER(home), view->control);
    gtk_container_add(GTK_CONTAINER(screen->window), view->control);
    g_object_unref(view->control);
    gtk_widget_show(view->control);
    g_signal_connect(screen->window, "delete-event", G_CALLBACK(onWindowClosing), view);
    view->fullScreen = screen;
    gtk_window_fullscreen(GTK_WINDOW(screen->window));
    gtk_widget_show(screen->window);
    gtk_window_present(GTK_WINDOW(screen->window));
    gtk_widget_grab_focus(GTK_WIDGET(view->page));
    // The engine goes on with its own part: it takes the page's window, now this one, to full
    // screen.
    return FALSE;
}

gboolean onLeave(WebKitWebView*, gpointer data) {
    leaveFullScreen(static_cast<EngineView*>(data));
    return FALSE;
}

} // namespace

void followFullScreen(EngineView* view) {
    g_signal_connect(view->page, "enter-fullscreen", G_CALLBACK(onEnter), view);
    g_signal_connect(view->page, "leave-fullscreen", G_CALLBACK(onLeave), view);
}

void leaveFullScreen(EngineView* view) {
    FullScreen* screen = std::exchange(view->fullScreen, nullptr);
    if (!screen) return;
    g_object_ref(view->control);
    gtk_container_remove(GTK_CONTAINER(screen->window), view->control);
    if (screen->home) {
        platform::placeInBox(screen->home, view->control, screen->place.x, screen->place.y,
                             screen->place.width, screen->place.height);
        gtk_widget_set_visible(view->control, screen->wasVisible);
        if (GtkWidget* top = gtk_widget_get_toplevel(screen->home); GTK_IS_WINDOW(top))
            gtk_window_present(GTK_WINDOW(top));
        gtk_widget_grab_focus(GTK_WIDGET(view->page));
    }
    const bool homeless = !screen->home;
    forgetHome(screen);
    gtk_widget_destroy(screen->window);
    delete screen;
    // The place it came from went meanwhile (its tab was closed): so does the view.
    if (homeless) gtk_widget_destroy(view->control);
    g_object_unref(view->control);
}

void dropFullScreen(EngineView* view) {
    FullScreen* screen = std::exchange(view->fullScreen, nullptr);
    if (!screen) return;
    forgetHome(screen);
    gtk_widget_destroy(screen->window);
    delete screen;
}

} // namespace webview
