/*
 * Joins two existing controls side by side in a horizontal GtkPaned that is registered as a
 * control of its own and takes the left control's place in its container. The bar width and the
 * width the splitter was made with are stored on the paned as object data. Part widths are then
 * derived from the handle position, the stored bar width and widthOf, which prefers the rectangle
 * the paned was placed at.
 */
#include "platform/gui/splitter.h"

#include "platform/gui/gtk/control_parts.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/place_box.h"
#include "platform/gui/gtk/widget_style.h"

#include <algorithm>

namespace platform {
namespace {

const char* const WIDTH_KEY = "orvelia-split-width";
const char* const BAR_KEY = "orvelia-bar-width";

GtkPaned* findSplitter(int splitter) {
    GtkWidget* widget = controlWidget(splitter);
    return widget && GTK_IS_PANED(widget) ? GTK_PANED(widget) : nullptr;
}

GtkWidget* partOf(GtkPaned* split, int part) {
    if (part == 0) return gtk_paned_get_child1(split);
    if (part == 1) return gtk_paned_get_child2(split);
    return nullptr;
}

// Gives 0 when the key was never set.
int storedInt(GtkPaned* split, const char* key) {
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(split), key));
}

// The width the splitter has now. Placed at a rectangle, it is that rectangle's: GTK gives it
// the rectangle at its next layout, and until then its allocation is a placeholder. Elsewhere,
// its allocation once GTK gave one, else the width it was made with.
int widthOf(GtkPaned* split) {
    const GdkRectangle placed = placedRectOf(GTK_WIDGET(split));
    if (placed.width > 0) return placed.width;
    if (gtk_widget_get_realized(GTK_WIDGET(split)))
        return gtk_widget_get_allocated_width(GTK_WIDGET(split));
    return storedInt(split, WIDTH_KEY);
}

} // namespace

int createSplitter(int number, int x, int y, int width, int height, int leftControl,
                   int rightControl, int barWidth) {
    GtkWidget* left = controlWidget(leftControl);
    GtkWidget* right = controlWidget(rightControl);
    // Both controls must exist and differ; otherwise nothing is made.
    if (!left || !right || left == right) return NO_OBJECT;
    // Read before the parts are moved, because the splitter goes where the left control was.
    GtkWidget* container = gtk_widget_get_parent(left);
    barWidth = std::max(barWidth, 0);
    GtkWidget* splitter = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_paned_set_wide_handle(GTK_PANED(splitter), TRUE);
    WidgetStyle style;
    style.extraRules = "paned > separator { min-width: " + std::to_string(barWidth) +
                       "px; min-height: 0; margin: 0; padding: 0; background-image: none; }\n";
    setWidgetStyle(splitter, style);
    g_object_set_data(G_OBJECT(splitter), WIDTH_KEY, GINT_TO_POINTER(std::max(width, 0)));
    g_object_set_data(G_OBJECT(splitter), BAR_KEY, GINT_TO_POINTER(barWidth));
    // Neither part has a minimum width: each may be dragged down to nothing.
    GtkWidget* parts[] = {left, right};
    for (int i = 0; i < 2; ++i) {
        GtkWidget* part = parts[i];
        // The extra reference keeps the part alive between its removal from the old parent and its
        // packing, since removal drops the parent's reference.
        g_object_ref(part);
        if (GtkWidget* parent = gtk_widget_get_parent(part))
            gtk_container_remove(GTK_CONTAINER(parent), part);
        if (i == 0)
            gtk_paned_pack1(GTK_PANED(splitter), part, TRUE, TRUE);
        else
            gtk_paned_pack2(GTK_PANED(splitter), part, TRUE, TRUE);
        g_object_unref(part);
    }
    const int shared = std::max(width - barWidth, 0);
    // The handle starts in the middle of the width less the bar, with the odd pixel going left:
    // width 300 and bar 5 leave 295, so the position is 148 and the right part gets 147.
    gtk_paned_set_position(GTK_PANED(splitter), shared - shared / 2);
    if (isPlaceBox(container)) {
        placeInBox(container, splitter, x, y, width, height);
    } else if (container) {
        gtk_container_add(GTK_CONTAINER(container), splitter);
    }
    number = controls().put(number, splitter);
    gtk_widget_show(splitter);
    return number;
}

int splitterPartWidth(int splitter, int part) {
    GtkPaned* split = findSplitter(splitter);
    if (!split || !partOf(split, part)) return 0;
    const int position = gtk_paned_get_position(split);
    if (part == 0) return position;
    // The right part is what the width leaves after the bar and the left part, never below zero.
    return std::max(widthOf(split) - storedInt(split, BAR_KEY) - position, 0);
}

int splitterBarWidth(int splitter) {
    GtkPaned* split = findSplitter(splitter);
    return split ? storedInt(split, BAR_KEY) : 0;
}

int splitterPartControl(int splitter, int part) {
    GtkPaned* split = findSplitter(splitter);
    GtkWidget* widget = split ? partOf(split, part) : nullptr;
    return widget ? controlNumberOf(widget) : NO_OBJECT;
}

bool controlInSplitter(int splitter, int control) {
    GtkPaned* split = findSplitter(splitter);
    GtkWidget* widget = controlWidget(control);
    // Only a direct child of the paned counts.
    return split && widget && gtk_widget_get_parent(widget) == GTK_WIDGET(split);
}

} // namespace platform
