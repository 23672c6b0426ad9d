#pragma once

// A container that gives each child exactly the pixel rectangle the program asked for, whatever
// the child's own minimum size: the client area of windows and tab pages. Inside platform/
// and webview/ only.
//
// A child given a rectangle smaller than its own borders (an empty one) is kept but not drawn:
// GTK would warn about it. Its CSS name is "orvelia-place", so our compact style for
// controls (control_font.cpp) reaches the controls inside it and no other widget.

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
