#pragma once

// A container that gives each child exactly the pixel rectangle the program asked for, whatever
// the child's own minimum size: the client area of windows, tab pages, frames. Inside platform/
// and webview/ only.
//
// A child given an empty rectangle is kept but not drawn (GTK would warn about a rectangle
// smaller than the child's borders). Its CSS name is "orvelia-place", so our compact style for
// controls (see control_style.h) reaches the controls inside it and no other widget.

#include <gtk/gtk.h>

namespace platform {

GtkWidget* newPlaceBox();
bool isPlaceBox(GtkWidget* widget);
// Puts the child in the box (or moves it there) at this rectangle; sizes below zero count as 0.
void placeInBox(GtkWidget* box, GtkWidget* child, int x, int y, int width, int height);
// The rectangle last given to the child; all zero when it is not in the box.
GdkRectangle placedRect(GtkWidget* box, GtkWidget* child);
// Called with the box's new size whenever GTK allocates it (for the status bar and Size events).
using PlaceBoxResized = void (*)(GtkWidget* box, int width, int height, gpointer data);
void onPlaceBoxResized(GtkWidget* box, PlaceBoxResized callback, gpointer data);

} // namespace platform

namespace platform {
// Draws the child above its siblings (after them), as the last one made would be.
void raiseInBox(GtkWidget* box, GtkWidget* child);
} // namespace platform
