/*
 * Makes a clickable, underlined text control: an event box with no window of its own, holding a
 * single-line label. The box carries a LinkColours record as object data. The crossing handlers
 * read that record to repaint the label in the hover or normal colour and to set the hand cursor
 * on the window beneath, and hyperlinkColour reads it back. A left-button release inside the box's
 * allocation posts a Control event with the link's registered number.
 */
#include "platform/gui/hyperlink.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/control_parts.h"
#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/widget_style.h"

namespace platform {
namespace {

// Per-link colours, owned by the box and deleted with it: the normal and hover colours as given,
// and shown, the colour last painted, which is what hyperlinkColour reports.
struct LinkColours {
    int colour = 0;
    int hoverColour = 0;
    int shown = 0;
};

// Null for a null widget or for one without the record, such as a control that is not a link.
LinkColours* coloursOf(GtkWidget* widget) {
    return widget ? static_cast<LinkColours*>(g_object_get_data(G_OBJECT(widget), LINK_KEY))
                  : nullptr;
}

// Changes only the foreground in the label's style, so other style settings stay; does nothing
// unless both the label and the record are in place.
void paintIn(GtkWidget* box, int colour) {
    LinkColours* colours = coloursOf(box);
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(box));
    if (!colours || !label) return;
    colours->shown = colour;
    WidgetStyle style = widgetStyle(label);
    style.front = colour;
    setWidgetStyle(label, style);
}

// The link has no window of its own: the hand is the cursor of the window beneath while the
// mouse is over the link.
void showHand(GtkWidget* box, bool hand) {
    GdkWindow* window = gtk_widget_get_window(box);
    if (!window) return;
    // A null cursor makes the window use its parent's cursor again.
    GdkCursor* cursor =
        hand ? gdk_cursor_new_from_name(gtk_widget_get_display(box), "pointer") : nullptr;
    gdk_window_set_cursor(window, cursor);
    // The window keeps its own reference to the cursor, so ours is dropped here.
    if (cursor) g_object_unref(cursor);
}

gboolean onEnter(GtkWidget* box, GdkEventCrossing*, gpointer) {
    if (LinkColours* colours = coloursOf(box)) paintIn(box, colours->hoverColour);
    showHand(box, true);
    return FALSE;
}

gboolean onLeave(GtkWidget* box, GdkEventCrossing* event, gpointer) {
    // Moving onto the label inside is no leaving.
    if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    if (LinkColours* colours = coloursOf(box)) paintIn(box, colours->colour);
    showHand(box, false);
    return FALSE;
}

// A link freed under the mouse leaves no hand behind.
void onUnmap(GtkWidget* box, gpointer) {
    showHand(box, false);
}

gboolean onRelease(GtkWidget* box, GdkEventButton* event, gpointer) {
    // A click is a release of the left button over the link.
    const int width = gtk_widget_get_allocated_width(box);
    const int height = gtk_widget_get_allocated_height(box);
    // The release can come after the pointer has left the box, so a release outside the
    // allocation, in box coordinates, is no click: with width 80, a release at x 80 is already
    // outside.
    if (event->button != GDK_BUTTON_PRIMARY || event->x < 0 || event->y < 0 || event->x >= width ||
        event->y >= height)
        return FALSE;
    // A box not registered as a control gives number 0 and posts nothing, but the release is still
    // taken.
    if (int number = controls().numberOf(box))
        postEvent({EventKind::Control, number, EVENT_CHANGED});
    return TRUE;
}

} // namespace

int createHyperlink(int number, int x, int y, int width, int height, const std::string& text,
                    int colour, int hoverColour) {
    GtkWidget* box = gtk_event_box_new();
    // Without a window, the box gets its events through the window beneath, which is also the
    // window showHand sets the cursor on.
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    gtk_widget_add_events(box, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                   GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    GtkWidget* label = gtk_label_new(gtkText(text).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
    // Underlined whatever font it is given later.
    PangoAttrList* underline = pango_attr_list_new();
    pango_attr_list_insert(underline, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    gtk_label_set_attributes(GTK_LABEL(label), underline);
    // The label holds its own reference to the list, so ours is released.
    pango_attr_list_unref(underline);
    gtk_container_add(GTK_CONTAINER(box), label);
    gtk_widget_show(label);
    // shown starts as the normal colour; the destroy notify deletes the record when the box is
    // finalised.
    g_object_set_data_full(G_OBJECT(box), LINK_KEY, new LinkColours{colour, hoverColour, colour},
                           [](gpointer data) { delete static_cast<LinkColours*>(data); });
    paintIn(box, colour);
    g_signal_connect(box, "enter-notify-event", G_CALLBACK(onEnter), nullptr);
    g_signal_connect(box, "leave-notify-event", G_CALLBACK(onLeave), nullptr);
    g_signal_connect(box, "button-release-event", G_CALLBACK(onRelease), nullptr);
    g_signal_connect(box, "unmap", G_CALLBACK(onUnmap), nullptr);
    return adoptControlAt(number, box, x, y, width, height);
}

// 0 for an unknown control or for one that is not a link.
int hyperlinkColour(int control) {
    LinkColours* colours = coloursOf(controlWidget(control));
    return colours ? colours->shown : 0;
}

} // namespace platform
