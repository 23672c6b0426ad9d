/*
 * Reads back the parts of a control made of several widgets: the label that shows its text, the
 * rectangle stored on the widget under "orvelia-rect", and the child of a scrolled window that
 * takes the keyboard.
 */
#include "platform/gui/gtk/control_parts.h"

namespace platform {

GtkLabel* labelOf(GtkWidget* widget) {
    if (!widget) return nullptr;
    if (GTK_IS_LABEL(widget)) return GTK_LABEL(widget);
    // A frame's child is what lies in it, not its text.
    if (GTK_IS_EVENT_BOX(widget)) return labelOf(gtk_bin_get_child(GTK_BIN(widget)));
    return nullptr;
}

GdkRectangle placedRectOf(GtkWidget* widget) {
    auto* rect = static_cast<GdkRectangle*>(g_object_get_data(G_OBJECT(widget), "orvelia-rect"));
    // A widget that was never placed has no stored rectangle and reads as all zeros.
    return rect ? *rect : GdkRectangle{0, 0, 0, 0};
}

GtkWidget* focusPartOf(GtkWidget* widget) {
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        if (GtkWidget* inside = gtk_bin_get_child(GTK_BIN(widget))) return inside;
    return widget;
}

} // namespace platform
