#pragma once

// The widgets behind a numbered window on GTK. Inside platform/ and webview/ only.
//
// A GtkWindow holds a vertical box: the menu bar's slot on top (empty unless the window asked for
// a bar or one was set), then the client area, a PlaceBox (place_box.h) where controls sit at
// exact pixel rectangles. A status bar made for the window is kept along the client area's
// bottom edge, over the controls.

#include <gtk/gtk.h>

namespace platform {

struct TopWindow;

// The top window under a number; nullptr when none.
TopWindow* findWindow(int window);
// The number of the window the widget belongs to; 0 when none.
int windowNumberOf(GtkWidget* widget);

// The GtkWindow itself.
GtkWindow* windowWidget(TopWindow* top);
GtkWindow* windowWidget(int window);
// The client area (a PlaceBox): the container new controls of this window go into.
GtkWidget* clientArea(TopWindow* top);
int windowFlagsOf(TopWindow* top);

// Maximising and going back to the normal place and size. Without a window manager (a bare X
// display) the program does it itself, and remembers that it did.
void maximise(TopWindow* top);
void unmaximise(TopWindow* top);
bool isMaximised(TopWindow* top);

// The menu bar above the client area; nullptr when none. Setting one replaces the one there
// (which is destroyed); nullptr removes it.
GtkWidget* menuBar(TopWindow* top);
void setMenuBar(TopWindow* top, GtkWidget* bar);
// The height the menu bar takes from the window, 0 without one.
int menuBarHeight(TopWindow* top);

// The status bar kept along the client area's bottom edge (nullptr: none). The client area
// places it again whenever its size or the bar's wanted height changes; call placeStatusBar after
// changing what the bar holds.
void setStatusBar(TopWindow* top, GtkWidget* bar);
GtkWidget* statusBar(TopWindow* top);
void placeStatusBar(TopWindow* top);

} // namespace platform
