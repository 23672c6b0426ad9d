#pragma once

// The parts of a control made of several widgets. Inside platform/ only.

#include <gtk/gtk.h>

namespace platform {

// What a control made of a box keeps on it, for the reads of what it is.
inline constexpr const char* PICTURE_KEY = "orvelia-picture"; // a picture control's GdkPixbuf
inline constexpr const char* LINK_KEY = "orvelia-link";       // a hyperlink's colours

// The label showing a control's text: the widget itself, or the label inside a box around it
// (a hyperlink's); nullptr when none.
GtkLabel* labelOf(GtkWidget* widget);
// The rectangle the program last gave the widget.
GdkRectangle placedRectOf(GtkWidget* widget);
// The widget that takes the keyboard for a control: the widget itself, or what a scrolled box
// around it holds (an editor's text).
GtkWidget* focusPartOf(GtkWidget* widget);

} // namespace platform
