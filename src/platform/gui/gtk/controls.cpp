/*
 * Creates the program's numbered controls as GTK widgets, then reads and changes them by number.
 * Each create function builds a widget, connects its signal handler and hands it to adoptControlAt
 * with its rectangle. The handlers turn clicks, typing and picture presses into queued control
 * events through postControlEvent. State lives on the widgets as object data: a picture and a
 * raised flag on picture boxes, a Range on progress bars, a typing flag on text fields, and the
 * last colours set. Setters that change an entry's text block the typing handler, so only the
 * user's edits raise events.
 */
#include "platform/gui/controls.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/control_parts.h"
#include "platform/gui/gtk/font_registry.h"
#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/picture_pixbuf.h"
#include "platform/gui/gtk/place_box.h"
#include "platform/gui/gtk/widget_style.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Set on a picture box that asked for a raised border; drawPicture only tests whether the value is
// non-null.
const char* const RAISED_KEY = "orvelia-raised";
const char* const RANGE_KEY = "orvelia-range";

// Kept on a progress bar under RANGE_KEY and freed with it. The bar itself holds only a fraction,
// so the integers are kept here for controlValue to return.
struct Range {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

// A widget the registry gives no number (numberOf returns 0) raises nothing, so a widget that was
// freed or never adopted stays silent.
void postControlEvent(GtkWidget* widget, int type) {
    if (int number = controls().numberOf(widget)) postEvent({EventKind::Control, number, type});
}

void onClicked(GtkWidget* button, gpointer) {
    postControlEvent(button, EVENT_CHANGED);
}

// Runs once, on the high-priority idle that onTyped queued. It clears the flag first, so the next
// change after this report schedules a new one. The reference taken for the idle is dropped by
// that idle's destroy notify.
gboolean reportTyping(gpointer data) {
    auto* field = static_cast<GtkWidget*>(data);
    g_object_set_data(G_OBJECT(field), "orvelia-typing", nullptr);
    postControlEvent(field, EVENT_CHANGED);
    return G_SOURCE_REMOVE;
}

// One key press that replaces a selection changes the text twice (out, then in): the user made
// one change, and one event reports it, once GTK has done with the press.
void onTyped(GtkEditable* field, gpointer) {
    // While a report is pending, further changes from the same press fold into it.
    if (g_object_get_data(G_OBJECT(field), "orvelia-typing")) return;
    g_object_set_data(G_OBJECT(field), "orvelia-typing", GINT_TO_POINTER(1));
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, reportTyping, g_object_ref(field), g_object_unref);
}

// GTK reports the second press of a double click twice: as a press, then as a double press. The
// program hears a double click as one click, then one double click, as other systems give it.
struct PressMemory {
    guint32 time = 0;
    guint button = 0;
    double x = 0, y = 0;
    bool armed = false;
};

bool secondPressOfDouble(GtkWidget* widget, const GdkEventButton* event, PressMemory& last) {
    GtkSettings* settings = gtk_widget_get_settings(widget);
    int doubleTime = 400, doubleDistance = 5;
    // The desktop's double-click time and distance replace the fallbacks of 400 ms and 5 pixels.
    g_object_get(settings, "gtk-double-click-time", &doubleTime, "gtk-double-click-distance",
                 &doubleDistance, nullptr);
    // Example: a press at time 1000 at (10,10), then a press of the same button at 1250 at
    // (12,11). They are 250 ms and at most 2 pixels apart, so with the fallback settings the
    // second counts as the second press of a double.
    const bool second = last.armed && event->button == last.button &&
                        event->time - last.time <= guint32(doubleTime) &&
                        std::abs(event->x - last.x) <= doubleDistance &&
                        std::abs(event->y - last.y) <= doubleDistance;
    // The press that completes a double is stored disarmed. A third quick press therefore counts
    // as a new first press, not as another second press.
    last = {event->time, event->button, event->x, event->y, !second};
    return second;
}

gboolean onPicturePress(GtkWidget* box, GdkEventButton* event, gpointer) {
    // Static: one memory is shared by every picture control and holds the last left or right press
    // seen on any of them.
    static PressMemory last;
    const bool left = event->button == GDK_BUTTON_PRIMARY;
    const bool right = event->button == GDK_BUTTON_SECONDARY;
    // Other buttons return FALSE and propagate. Left and right presses stop here with TRUE; that
    // includes triple presses, which post nothing.
    if (!left && !right) return FALSE;
    if (event->type == GDK_BUTTON_PRESS) {
        // The plain press GTK sends just before GDK_2BUTTON_PRESS is dropped, so a double click
        // posts one click and then one double click.
        if (!secondPressOfDouble(box, event, last))
            postControlEvent(box, left ? CLICK_LEFT : CLICK_RIGHT);
    } else if (event->type == GDK_2BUTTON_PRESS) {
        postControlEvent(box, left ? CLICK_LEFT_DOUBLE : CLICK_RIGHT_DOUBLE);
    }
    return TRUE;
}

// The picture fills the control, stretched to its size, inside a raised border when asked.
gboolean drawPicture(GtkWidget* area, cairo_t* cr, gpointer) {
    GtkWidget* box = gtk_widget_get_parent(area);
    const int width = gtk_widget_get_allocated_width(area);
    const int height = gtk_widget_get_allocated_height(area);
    const bool raised = g_object_get_data(G_OBJECT(box), RAISED_KEY) != nullptr;
    const int inset = raised ? 1 : 0;
    auto* picture = static_cast<GdkPixbuf*>(g_object_get_data(G_OBJECT(box), PICTURE_KEY));
    // With a border, the picture keeps one pixel clear on each side. An area too small to leave
    // room for the picture draws only the border.
    if (picture && width > 2 * inset && height > 2 * inset) {
        const int pictureWidth = gdk_pixbuf_get_width(picture);
        const int pictureHeight = gdk_pixbuf_get_height(picture);
        cairo_save(cr);
        cairo_rectangle(cr, inset, inset, width - 2 * inset, height - 2 * inset);
        cairo_clip(cr);
        cairo_translate(cr, inset, inset);
        // Width and height scale separately, so the aspect ratio is not kept. Example: an area of
        // 100 by 50 with a border leaves 98 by 48; a 49 by 24 picture then scales by 2 in both
        // directions.
        cairo_scale(cr, double(width - 2 * inset) / pictureWidth,
                    double(height - 2 * inset) / pictureHeight);
        gdk_cairo_set_source_pixbuf(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (raised) {
        // Light above and left, dark below and right, one pixel wide.
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Half-pixel coordinates put each 1-pixel line on pixel centres, so it covers exactly one
        // row or column.
        cairo_move_to(cr, 0.5, height - 0.5);
        cairo_line_to(cr, 0.5, 0.5);
        cairo_line_to(cr, width - 0.5, 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        cairo_move_to(cr, width - 0.5, 0.5);
        cairo_line_to(cr, width - 0.5, height - 0.5);
        cairo_line_to(cr, 0.5, height - 0.5);
        cairo_stroke(cr);
    }
    // Returning FALSE lets other draw handlers run after this one.
    return FALSE;
}

Range* rangeOf(GtkWidget* widget) {
    // Returns null for a null widget or for any widget without a Range; the value functions use
    // this to skip controls that are not progress bars.
    return widget ? static_cast<Range*>(g_object_get_data(G_OBJECT(widget), RANGE_KEY)) : nullptr;
}

void showRange(GtkWidget* bar, const Range& range) {
    // The span is computed in double, so maximum minus minimum cannot overflow int. Example:
    // minimum 10, maximum 110 and value 35 give 25/100 = 0.25. An empty span (minimum equal to
    // maximum) shows an empty bar.
    const double span = double(range.maximum) - double(range.minimum);
    const double fraction = span > 0 ? (double(range.value) - range.minimum) / span : 0;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar), std::clamp(fraction, 0.0, 1.0));
}

} // namespace

int createButton(int number, int x, int y, int width, int height, const std::string& text) {
    GtkWidget* button = gtk_button_new_with_label(gtkText(text).c_str());
    g_signal_connect(button, "clicked", G_CALLBACK(onClicked), nullptr);
    return adoptControlAt(number, button, x, y, width, height);
}

int createImageButton(int number, int x, int y, int width, int height, int image) {
    GtkWidget* button = gtk_button_new();
    // If there is no bitmap for the number, the button is left plain and empty.
    if (GdkPixbuf* picture = pixbufOf(image)) {
        // Shown at its own size, made smaller only to fit inside the button's border.
        const int pictureWidth = gdk_pixbuf_get_width(picture);
        const int pictureHeight = gdk_pixbuf_get_height(picture);
        // Two pixels of border are kept on each side, with at least 1 pixel of room so the ratios
        // stay positive on tiny buttons. Example: a 32 by 32 picture in a 20 by 20 button has 16
        // by 16 of room and scales by 0.5.
        const int roomWidth = std::max(width - 4, 1), roomHeight = std::max(height - 4, 1);
        GdkPixbuf* shown = picture;
        if (pictureWidth > roomWidth || pictureHeight > roomHeight) {
            const double scale =
                std::min(double(roomWidth) / pictureWidth, double(roomHeight) / pictureHeight);
            shown = gdk_pixbuf_scale_simple(picture, std::max(1, int(pictureWidth * scale)),
                                            std::max(1, int(pictureHeight * scale)),
                                            GDK_INTERP_BILINEAR);
            // Once scaled, only the copy is shown. The pixbuf from pixbufOf is released here, and
            // the copy is released below.
            g_object_unref(picture);
        }
        gtk_button_set_image(GTK_BUTTON(button), gtk_image_new_from_pixbuf(shown));
        gtk_button_set_always_show_image(GTK_BUTTON(button), TRUE);
        // The image widget holds its own reference, so the one held here is dropped.
        g_object_unref(shown);
    }
    g_signal_connect(button, "clicked", G_CALLBACK(onClicked), nullptr);
    return adoptControlAt(number, button, x, y, width, height);
}

int createImageControl(int number, int x, int y, int width, int height, int image,
                       bool raisedBorder) {
    // The drawing area does the drawing; the event box around it is what the press handler and the
    // picture data are attached to.
    GtkWidget* box = gtk_event_box_new();
    GtkWidget* area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(box), area);
    gtk_widget_show(area);
    if (GdkPixbuf* picture = pixbufOf(image))
        g_object_set_data_full(G_OBJECT(box), PICTURE_KEY, picture, g_object_unref);
    if (raisedBorder) g_object_set_data(G_OBJECT(box), RAISED_KEY, GINT_TO_POINTER(1));
    g_signal_connect(area, "draw", G_CALLBACK(drawPicture), nullptr);
    g_signal_connect(box, "button-press-event", G_CALLBACK(onPicturePress), nullptr);
    return adoptControlAt(number, box, x, y, width, height);
}

int createTextField(int number, int x, int y, int width, int height, const std::string& text) {
    GtkWidget* field = gtk_entry_new();
    gtk_entry_set_has_frame(GTK_ENTRY(field), TRUE);
    // No width of its own (GTK asks for 150 pixels by default): it takes the one it is given.
    gtk_entry_set_width_chars(GTK_ENTRY(field), 0);
    gtk_entry_set_text(GTK_ENTRY(field), gtkText(text).c_str());
    // Connected after the first text: the program's texts raise nothing.
    g_signal_connect(field, "changed", G_CALLBACK(onTyped), nullptr);
    return adoptControlAt(number, field, x, y, width, height);
}

int createProgressBar(int number, int x, int y, int width, int height, int minimum, int maximum) {
    GtkWidget* bar = gtk_progress_bar_new();
    gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(bar), FALSE);
    // A maximum below the minimum is raised to the minimum. The value starts at the minimum, so a
    // new bar is empty.
    auto* range = new Range{minimum, std::max(minimum, maximum), minimum};
    // The destroy notify frees the Range when the bar is destroyed.
    g_object_set_data_full(G_OBJECT(bar), RANGE_KEY, range,
                           [](gpointer data) { delete static_cast<Range*>(data); });
    showRange(bar, *range);
    return adoptControlAt(number, bar, x, y, width, height);
}

void freeControl(int control) {
    controls().destroy(control);
}

void renumberControl(int from, int to) {
    controls().renumber(from, to);
}

void freeAllControls() {
    controls().destroyAll();
}

bool controlExists(int control) {
    // True only while the number maps to a widget.
    return controlWidget(control) != nullptr;
}

void moveControl(int control, int x, int y, int width, int height) {
    // An unknown control number is ignored.
    if (GtkWidget* widget = controlWidget(control)) placeWidget(widget, x, y, width, height);
}

Rect controlRect(int control) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return {};
    GtkWidget* parent = gtk_widget_get_parent(widget);
    // Coordinates can only be translated for a realized widget. A widget with no parent, one
    // inside a place box, or one not yet realized instead reads the rectangle last given to it.
    if (!isPlaceBox(parent) && parent && gtk_widget_get_realized(widget)) {
        // In a splitter: where the splitter put it.
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(widget, parent, 0, 0, &x, &y);
        return {x, y, gtk_widget_get_allocated_width(widget),
                gtk_widget_get_allocated_height(widget)};
    }
    const GdkRectangle r = placedRectOf(widget);
    return {r.x, r.y, r.width, r.height};
}

void setControlText(int control, const std::string& utf8Text) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return;
    const std::string text = gtkText(utf8Text);
    // Checked in this order: an entry's text, a button's label, then a label found directly or
    // inside an event box. Other widgets have no text here and are left alone.
    if (GTK_IS_ENTRY(widget)) {
        // The program's own change: no event.
        g_signal_handlers_block_by_func(widget, (gpointer)onTyped, nullptr);
        gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
        g_signal_handlers_unblock_by_func(widget, (gpointer)onTyped, nullptr);
    } else if (GTK_IS_BUTTON(widget)) {
        gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
    } else if (GtkLabel* label = labelOf(widget)) {
        gtk_label_set_text(label, text.c_str());
    }
}

std::string controlText(int control) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return {};
    if (GTK_IS_ENTRY(widget)) return fromGtk(gtk_entry_get_text(GTK_ENTRY(widget)));
    if (GTK_IS_BUTTON(widget)) return fromGtk(gtk_button_get_label(GTK_BUTTON(widget)));
    if (GtkLabel* label = labelOf(widget)) return fromGtk(gtk_label_get_text(label));
    return {};
}

void setControlToolTip(int control, const std::string& text) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return;
    // An empty text removes the tip instead of showing an empty one.
    gtk_widget_set_tooltip_text(widget, text.empty() ? nullptr : gtkText(text).c_str());
}

std::string controlToolTip(int control) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return {};
    gchar* tip = gtk_widget_get_tooltip_text(widget);
    std::string result = fromGtk(tip);
    // gtk_widget_get_tooltip_text returns a newly allocated copy, which the caller frees.
    g_free(tip);
    return result;
}

void setControlValue(int control, int value) {
    GtkWidget* bar = controlWidget(control);
    // Null when the control is missing or is not a progress bar; either way, nothing changes.
    Range* range = rangeOf(bar);
    // A value outside the range is ignored, as the bar cannot show it.
    if (!range || value < range->minimum || value > range->maximum) return;
    range->value = value;
    showRange(bar, *range);
}

int controlValue(int control) {
    Range* range = rangeOf(controlWidget(control));
    // Returns 0 for a missing control and for a control without a Range.
    return range ? range->value : 0;
}

void setControlColours(int control, int front, int back) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return;
    // The current style is read and then changed, so a font or other settings made earlier are
    // kept.
    WidgetStyle style = widgetStyle(widget);
    // A progress bar's colours go into extra rules that name its progress and trough nodes.
    // Setting background-image to none keeps a theme image from covering the colour.
    if (GTK_IS_PROGRESS_BAR(widget)) {
        // The bar in the front colour over a trough in the back colour.
        style.extraRules = "progressbar progress { background-color: " + cssColour(front) +
                           "; background-image: none; border-color: " + cssColour(front) +
                           "; }\nprogressbar trough { background-color: " + cssColour(back) +
                           "; background-image: none; }\n";
    } else {
        style.front = front;
        style.back = back;
    }
    setWidgetStyle(widget, style);
    // Applies only to a label other than the widget itself, such as the one inside a hyperlink's
    // event box; the back colour stays on the box.
    if (GtkLabel* label = labelOf(widget); label && GTK_WIDGET(label) != widget) {
        // The text of a label inside a box is drawn by the label.
        WidgetStyle inner = widgetStyle(GTK_WIDGET(label));
        inner.front = front;
        setWidgetStyle(GTK_WIDGET(label), inner);
    }
    // Stored as given, for the getters; a control that was never coloured reads 0 for both.
    g_object_set_data(G_OBJECT(widget), "orvelia-front", GINT_TO_POINTER(front));
    g_object_set_data(G_OBJECT(widget), "orvelia-back", GINT_TO_POINTER(back));
}

int controlFrontColour(int control) {
    GtkWidget* widget = controlWidget(control);
    return widget ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "orvelia-front")) : 0;
}

int controlBackColour(int control) {
    GtkWidget* widget = controlWidget(control);
    return widget ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "orvelia-back")) : 0;
}

void setControlFont(int control, int font) {
    GtkWidget* widget = controlWidget(control);
    const FontSpec* face = findFont(font);
    // An unknown control or font number changes nothing.
    if (!widget || !face) return;
    WidgetStyle style = widgetStyle(widget);
    // The number is stored for controlFont, and the CSS gives the widget its look.
    style.font = font;
    style.fontCss = fontCss(*face);
    setWidgetStyle(widget, style);
}

int controlFont(int control) {
    GtkWidget* widget = controlWidget(control);
    // Returns 0 when the control is missing; otherwise, the font number its style holds.
    return widget ? widgetStyle(widget).font : 0;
}

} // namespace platform
