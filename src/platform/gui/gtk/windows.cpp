#include "platform/gui/windows.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/place_box.h"
#include "platform/gui/gtk/top_window.h"
#include "platform/gui/gtk/widget_style.h"

#include <algorithm>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace platform {

struct TopWindow {
    GtkWidget* window = nullptr;
    GtkWidget* column = nullptr; // the menu bar's slot above the client area
    GtkWidget* client = nullptr;
    GtkWidget* menuBar = nullptr;
    GtkWidget* statusBar = nullptr;
    int flags = 0;
    int colour = -1;
    // The client size asked for, given until GTK has allocated the client area.
    int clientWidth = 0;
    int clientHeight = 0;
    bool allocated = false;
    // Maximised by the program itself, where no window manager does it; the place and size it
    // had before, to go back to.
    bool maximisedHere = false;
    GdkRectangle restored{0, 0, 0, 0};
};

namespace {

const char* const TOP_KEY = "orvelia-top";

TopWindow* topOf(GtkWidget* window) {
    return window ? static_cast<TopWindow*>(g_object_get_data(G_OBJECT(window), TOP_KEY)) : nullptr;
}

// The height of a bar holding titles. An empty bar is flat, and would grow into the client area
// once its titles come.
int lineHeightOf(GtkWidget* bar) {
    GtkWidget* probe = gtk_menu_item_new_with_label("M");
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), probe);
    gtk_widget_show(probe);
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(bar, &minimum, &natural);
    gtk_widget_destroy(probe);
    return std::max(minimum, natural);
}

bool minimised(GtkWidget* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    return gdkWindow && (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_ICONIFIED);
}

void onClientResized(GtkWidget*, int width, int height, gpointer data) {
    auto* top = static_cast<TopWindow*>(data);
    top->allocated = true;
    top->clientWidth = width;
    top->clientHeight = height;
    placeStatusBar(top);
    if (minimised(top->window)) return;
    if (int number = windows().numberOf(top->window)) postEvent({EventKind::Size, number, 0});
}

gboolean onDelete(GtkWidget* window, GdkEvent*, gpointer) {
    // The program decides when a window goes: a close request is only reported.
    if (int number = windows().numberOf(window)) postEvent({EventKind::Close, number, 0});
    return TRUE;
}

// The window manager's boxes and borders, as the flags ask (GTK has no call for each box).
void onRealize(GtkWidget* window, gpointer) {
    TopWindow* top = topOf(window);
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    if (!top || !gdkWindow) return;
    int functions = GDK_FUNC_MOVE;
    if (top->flags & WINDOW_SIZABLE) functions |= GDK_FUNC_RESIZE;
    if (top->flags & WINDOW_MINIMISE_BOX) functions |= GDK_FUNC_MINIMIZE;
    if (top->flags & WINDOW_MAXIMISE_BOX) functions |= GDK_FUNC_MAXIMIZE;
    if (top->flags & WINDOW_SYSTEM_MENU) functions |= GDK_FUNC_CLOSE;
    gdk_window_set_functions(gdkWindow, GdkWMFunction(functions));
}

GdkRectangle screenArea(GtkWidget* window) {
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, 0, 0};
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    return area;
}

// A bar that outlives its window (someone holds it) must not write into the window's record.
void forgetTop(gpointer data) {
    auto* top = static_cast<TopWindow*>(data);
    if (top->menuBar)
        g_object_remove_weak_pointer(G_OBJECT(top->menuBar), (gpointer*)&top->menuBar);
    if (top->statusBar)
        g_object_remove_weak_pointer(G_OBJECT(top->statusBar), (gpointer*)&top->statusBar);
    delete top;
}

// Whether a window manager runs that does what the hint names. On an X display without one
// (a bare server), asking for it does nothing and the program must do it itself.
bool windowManagerDoes(GtkWidget* window, const char* hint) {
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gtk_widget_get_screen(window);
    if (GDK_IS_X11_SCREEN(screen))
        return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string(hint));
#endif
    return true;
}

// A window that comes on screen takes the keyboard, as a window manager gives it to a new window.
gboolean onMapped(GtkWidget* window, GdkEvent*, gpointer) {
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    if (!gdkWindow || windowManagerDoes(window, "_NET_ACTIVE_WINDOW")) return FALSE;
    gdk_window_focus(gdkWindow, GDK_CURRENT_TIME);
    // The server's word comes back later; the window knows it has the keyboard from now on, as
    // it would once shown under a window manager.
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(gdkWindow));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = TRUE;
    if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdkWindow)))
        if (GdkDevice* keyboard = gdk_seat_get_keyboard(seat))
            gdk_event_set_device(event, keyboard);
    gtk_main_do_event(event);
    gdk_event_free(event);
    return FALSE;
}

void paintClient(TopWindow* top) {
    WidgetStyle style = widgetStyle(top->client);
    style.back = top->colour;
    setWidgetStyle(top->client, style);
}

} // namespace

TopWindow* findWindow(int window) {
    return topOf(windows().widget(window));
}

int windowNumberOf(GtkWidget* widget) {
    if (!widget) return 0;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    return top && gtk_widget_is_toplevel(top) ? windows().numberOf(top) : 0;
}

GtkWindow* windowWidget(TopWindow* top) {
    return top ? GTK_WINDOW(top->window) : nullptr;
}

GtkWindow* windowWidget(int window) {
    return windowWidget(findWindow(window));
}

GtkWidget* clientArea(TopWindow* top) {
    return top ? top->client : nullptr;
}

int windowFlagsOf(TopWindow* top) {
    return top ? top->flags : 0;
}

GtkWidget* menuBar(TopWindow* top) {
    return top ? top->menuBar : nullptr;
}

void setMenuBar(TopWindow* top, GtkWidget* bar) {
    if (!top || top->menuBar == bar) return;
    if (top->menuBar) {
        GtkWidget* old = top->menuBar;
        g_object_remove_weak_pointer(G_OBJECT(old), (gpointer*)&top->menuBar);
        top->menuBar = nullptr;
        gtk_widget_destroy(old);
    }
    top->menuBar = bar;
    if (!bar) return;
    g_object_add_weak_pointer(G_OBJECT(bar), (gpointer*)&top->menuBar);
    if (GtkWidget* parent = gtk_widget_get_parent(bar)) {
        g_object_ref(bar);
        gtk_container_remove(GTK_CONTAINER(parent), bar);
        gtk_box_pack_start(GTK_BOX(top->column), bar, FALSE, FALSE, 0);
        g_object_unref(bar);
    } else {
        gtk_box_pack_start(GTK_BOX(top->column), bar, FALSE, FALSE, 0);
    }
    gtk_box_reorder_child(GTK_BOX(top->column), bar, 0);
    gtk_widget_show(bar);
}

int menuBarHeight(TopWindow* top) {
    if (!top || !top->menuBar || !gtk_widget_get_visible(top->menuBar)) return 0;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(top->menuBar, &minimum, &natural);
    return std::max(minimum, natural);
}

void setStatusBar(TopWindow* top, GtkWidget* bar) {
    if (!top) return;
    if (top->statusBar)
        g_object_remove_weak_pointer(G_OBJECT(top->statusBar), (gpointer*)&top->statusBar);
    top->statusBar = bar;
    if (bar) g_object_add_weak_pointer(G_OBJECT(bar), (gpointer*)&top->statusBar);
    placeStatusBar(top);
}

GtkWidget* statusBar(TopWindow* top) {
    return top ? top->statusBar : nullptr;
}

void maximise(TopWindow* top) {
    if (!top) return;
    if (windowManagerDoes(top->window, "_NET_WM_STATE_MAXIMIZED_VERT")) {
        gtk_window_maximize(GTK_WINDOW(top->window));
        return;
    }
    // Without a window manager the window takes the screen's work area itself, as full screen
    // does.
    const GdkRectangle area = screenArea(top->window);
    if (area.width <= 0 || area.height <= 0) return;
    if (!top->maximisedHere) {
        GdkRectangle& before = top->restored;
        gtk_window_get_position(GTK_WINDOW(top->window), &before.x, &before.y);
        gtk_window_get_size(GTK_WINDOW(top->window), &before.width, &before.height);
    }
    top->maximisedHere = true;
    gtk_window_move(GTK_WINDOW(top->window), area.x, area.y);
    gtk_window_resize(GTK_WINDOW(top->window), area.width, area.height);
}

void unmaximise(TopWindow* top) {
    if (!top) return;
    if (!top->maximisedHere) {
        gtk_window_unmaximize(GTK_WINDOW(top->window));
        return;
    }
    top->maximisedHere = false;
    const GdkRectangle& before = top->restored;
    gtk_window_move(GTK_WINDOW(top->window), before.x, before.y);
    gtk_window_resize(GTK_WINDOW(top->window), std::max(before.width, 1),
                      std::max(before.height, 1));
}

bool isMaximised(TopWindow* top) {
    return top && (top->maximisedHere || gtk_window_is_maximized(GTK_WINDOW(top->window)));
}

void placeStatusBar(TopWindow* top) {
    if (!top || !top->statusBar) return;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(top->statusBar, &minimum, &natural);
    const int height = std::max(minimum, natural);
    placeInBox(top->client, top->statusBar, 0, top->clientHeight - height, top->clientWidth,
               height);
    raiseInBox(top->client, top->statusBar);
}

int openWindow(int number, int x, int y, int width, int height, const std::string& title, int flags,
               int ownerWindow) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    auto* top = new TopWindow;
    top->window = window;
    top->flags = flags;
    top->clientWidth = width;
    top->clientHeight = height;
    g_object_set_data_full(G_OBJECT(window), TOP_KEY, top, forgetTop);

    top->column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), top->column);
    top->client = newPlaceBox();
    gtk_box_pack_end(GTK_BOX(top->column), top->client, TRUE, TRUE, 0);
    onPlaceBoxResized(top->client, onClientResized, top);
    if (flags & WINDOW_MENU_BAR) {
        GtkWidget* bar = gtk_menu_bar_new();
        setMenuBar(top, bar);
        gtk_widget_set_size_request(bar, -1, lineHeightOf(bar));
    }
    gtk_widget_show_all(top->column);

    const std::string shown = gtkText(title);
    // An empty title stays empty: GTK would put the program's name where a window has none.
    gtk_window_set_title(GTK_WINDOW(window), shown.c_str());
    if (TopWindow* owner = findWindow(ownerWindow))
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(owner->window));
    if (!(flags & WINDOW_TITLE_BAR)) gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_deletable(GTK_WINDOW(window), (flags & WINDOW_SYSTEM_MENU) != 0);
    if (flags & WINDOW_TOOL) {
        gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_UTILITY);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
    }
    if (flags & WINDOW_MODAL) gtk_window_set_modal(GTK_WINDOW(window), TRUE);

    // The client area gets the size asked for; a menu bar comes on top of it.
    const int windowHeight = height + menuBarHeight(top);
    if (flags & WINDOW_SIZABLE) {
        gtk_window_set_default_size(GTK_WINDOW(window), std::max(width, 1),
                                    std::max(windowHeight, 1));
    } else {
        gtk_widget_set_size_request(top->client, width, height);
        gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    }
    if (flags & WINDOW_CENTRED) {
        const GdkRectangle screen = screenArea(window);
        x = width > screen.width ? 0 : screen.x + (screen.width - width) / 2;
        y = windowHeight > screen.height ? 0 : screen.y + (screen.height - windowHeight) / 2;
    }
    gtk_window_move(GTK_WINDOW(window), x, y);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), nullptr);
    g_signal_connect(window, "realize", G_CALLBACK(onRealize), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(onMapped), nullptr);

    number = windows().put(number, window);
    setPlacementContainer(top->client);
    if (flags & WINDOW_MAXIMISED) maximise(top);
    gtk_widget_show(window);
    // Without a window manager the new window takes the keyboard now: the server maps it before
    // it reads the request that follows.
    onMapped(window, nullptr, nullptr);
    return number;
}

void closeWindow(int window) {
    windows().destroy(window);
}

void closeAllWindows() {
    windows().destroyAll();
}

bool windowExists(int window) {
    return findWindow(window) != nullptr;
}

void useWindowForNewControls(int window) {
    if (TopWindow* top = findWindow(window)) setPlacementContainer(top->client);
}

void setWindowTitle(int window, const std::string& title) {
    TopWindow* top = findWindow(window);
    if (!top) return;
    const std::string shown = gtkText(title);
    if (fromGtk(gtk_window_get_title(GTK_WINDOW(top->window))) != shown)
        gtk_window_set_title(GTK_WINDOW(top->window), shown.c_str());
}

std::string windowTitle(int window) {
    TopWindow* top = findWindow(window);
    return top ? fromGtk(gtk_window_get_title(GTK_WINDOW(top->window))) : std::string();
}

void setWindowColour(int window, int colour) {
    TopWindow* top = findWindow(window);
    if (!top) return;
    top->colour = colour;
    paintClient(top);
}

int windowColour(int window) {
    TopWindow* top = findWindow(window);
    return top ? top->colour : 0;
}

int clientWidth(int window) {
    TopWindow* top = findWindow(window);
    return top ? top->clientWidth : 0;
}

int clientHeight(int window) {
    TopWindow* top = findWindow(window);
    return top ? top->clientHeight : 0;
}

void hideWindow(int window) {
    if (TopWindow* top = findWindow(window)) gtk_widget_hide(top->window);
}

void showWindow(int window) {
    // GTK keeps the state (maximised, minimised) over hiding and gives it back on showing.
    if (TopWindow* top = findWindow(window)) gtk_widget_show(top->window);
}

void bringWindowToFront(int window) {
    TopWindow* top = findWindow(window);
    if (!top) return;
    gtk_widget_show(top->window);
    gtk_window_deiconify(GTK_WINDOW(top->window));
    gtk_window_present(GTK_WINDOW(top->window));
}

bool windowVisible(int window) {
    TopWindow* top = findWindow(window);
    return top && gtk_widget_get_visible(top->window);
}

int windowFlags(int window) {
    TopWindow* top = findWindow(window);
    return top ? top->flags : 0;
}

} // namespace platform
