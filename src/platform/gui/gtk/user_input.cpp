/*
 * Drives the GTK widgets as a user would, for tests, and reads back what is on screen. Clicks,
 * keys, pointer crossings and focus changes are built as GDK events and passed either through the
 * main loop or straight to a widget. The event times all come from one shared counter that only
 * grows. The window picked for keys depends on lastActivated, which activateWindow sets and which
 * isActive and activeWindow consult. The rest reports on windows, fonts, text widths, pixel
 * colours, popup menus and modal dialogs, all taken from the live widget tree.
 */
#include "platform/gui/user_input.h"

#include "platform/gui/controls.h"
#include "platform/gui/gtk/control_parts.h"
#include "platform/gui/gtk/font_registry.h"
#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/key_sequence.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/place_box.h"
#include "platform/gui/gtk/top_window.h"
#include "platform/gui/gtk/widget_style.h"
#include "platform/gui/windows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// ---- Where input goes ----

GdkDevice* pointerDevice() {
    // Takes the pointer from the default display's seat; with no seat the result is nullptr, and
    // callers then send their events without a device.
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

// Works the same way as pointerDevice, giving the keyboard device that key and focus events carry.
GdkDevice* keyboardDevice() {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    return seat ? gdk_seat_get_keyboard(seat) : nullptr;
}

// The window that takes the widget's mouse input: its own, or an input-only one it keeps in its
// parent's (a button's, a link's); nullptr when it has none.
GdkWindow* eventWindowOf(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return nullptr;
    // A widget with a window of its own takes input there; otherwise the search looks among its
    // parent window's children for one whose user data points back to this widget.
    if (gtk_widget_get_has_window(widget)) return window;
    GList* children = gdk_window_peek_children(window);
    for (GList* item = children; item; item = item->next) {
        gpointer owner = nullptr;
        gdk_window_get_user_data(GDK_WINDOW(item->data), &owner);
        if (owner == widget) return GDK_WINDOW(item->data);
    }
    // Labels and other widgets without an input window end here, and callers fall back to the
    // window gtk_widget_get_window gives.
    return nullptr;
}

// Delivers the event as the window system's own: through the main loop's routing (grabs of
// modal windows included) when its window belongs to the widget, else to the widget directly.
void deliver(GtkWidget* widget, GdkEvent* event) {
    gpointer owner = nullptr;
    // An event aimed at another widget's window (the parent's) is handed to the widget directly,
    // because the main loop would route it to that other widget.
    if (event->any.window) gdk_window_get_user_data(event->any.window, &owner);
    if (owner == widget)
        gtk_main_do_event(event);
    else
        gtk_widget_event(widget, event);
    // Freeing the event also drops the window reference each sender took, and a key event's
    // string.
    gdk_event_free(event);
}

// One timestamp for all synthetic events: the first call returns 2000, the next 3000, and so on.
guint32 eventTime() {
    static guint32 time = 1000;
    // Far apart, so that separate clicks are never taken for a double click.
    time += 1000;
    return time;
}

// Builds one button event aimed at the middle of the widget and delivers it; a widget with no
// GdkWindow yet (not realized) gets nothing.
void sendButton(GtkWidget* widget, GdkEventType type, guint button, guint32 time) {
    GdkWindow* window = eventWindowOf(widget);
    // own tells whether the coordinates count from the widget's own corner or from its parent
    // window's.
    const bool own = window != nullptr;
    if (!window) window = gtk_widget_get_window(widget);
    if (!window) return;
    GtkAllocation at;
    gtk_widget_get_allocation(widget, &at);
    GdkEvent* event = gdk_event_new(type);
    // The event keeps its own reference to the window; deliver frees it along with the event.
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = time;
    // The middle of the widget, in the coordinates of the window the event comes in: its own
    // (or its input window) starts at its corner, its parent's does not.
    double x = at.width / 2.0, y = at.height / 2.0;
    // Example: for a 100x30 widget at (20,40) the point is (50,15) in its own window and (70,55)
    // in its parent's.
    if (!own) x += at.x, y += at.y;
    event->button.x = x;
    event->button.y = y;
    int rootX = 0, rootY = 0;
    gdk_window_get_root_coords(window, int(x), int(y), &rootX, &rootY);
    event->button.x_root = rootX;
    event->button.y_root = rootY;
    event->button.button = button;
    // A release carries the held button in its state; any button other than the primary is
    // reported with button 3's mask.
    if (type == GDK_BUTTON_RELEASE)
        event->button.state = button == GDK_BUTTON_PRIMARY ? GDK_BUTTON1_MASK : GDK_BUTTON3_MASK;
    if (GdkDevice* device = pointerDevice()) {
        gdk_event_set_device(event, device);
        gdk_event_set_source_device(event, device);
    }
    deliver(widget, event);
}

// A press and release; a double click as the window system reports it: press, release, press,
// double press, release.
void sendClicks(GtkWidget* widget, guint button, int clicks) {
    // One timestamp per call: the events of a double click are 1 to 3 ms apart, and the next
    // call's events come 1000 ms later.
    const guint32 time = eventTime();
    sendButton(widget, GDK_BUTTON_PRESS, button, time);
    sendButton(widget, GDK_BUTTON_RELEASE, button, time + 1);
    if (clicks >= 2) {
        sendButton(widget, GDK_BUTTON_PRESS, button, time + 2);
        // GTK's double click is the second plain press followed by a 2BUTTON press with the same
        // time; more than two clicks are sent as two.
        sendButton(widget, GDK_2BUTTON_PRESS, button, time + 2);
        sendButton(widget, GDK_BUTTON_RELEASE, button, time + 3);
    }
}

// The widget that takes a click in the middle of the control: an overlay (a web view under its
// notices) passes it to the topmost of its shown children.
GtkWidget* clickPartOf(GtkWidget* widget) {
    // Anything other than an overlay takes the click at the part focusPartOf gives.
    if (!GTK_IS_OVERLAY(widget)) return focusPartOf(widget);
    GtkWidget* top = nullptr;
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
            // forall visits the children in order, so the last visible one wins and counts as
            // topmost; with none visible, the overlay itself gets the click.
            if (gtk_widget_get_visible(child)) *static_cast<GtkWidget**>(data) = child;
        },
        &top);
    return top ? top : widget;
}

GtkTreeView* listView(GtkWidget* widget) {
    // A list control is a scrolled window holding a tree view; any other widget gives nullptr.
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget)) return nullptr;
    GtkWidget* inside = gtk_bin_get_child(GTK_BIN(widget));
    return inside && GTK_IS_TREE_VIEW(inside) ? GTK_TREE_VIEW(inside) : nullptr;
}

// A click in the middle of a list: the row there is chosen, then the click reported.
void clickList(GtkTreeView* view, int clicks) {
    GdkWindow* bin = gtk_tree_view_get_bin_window(view);
    if (!bin) return;
    const int width = gtk_widget_get_allocated_width(GTK_WIDGET(view));
    const int height = gtk_widget_get_allocated_height(GTK_WIDGET(view));
    int x = 0, y = 0;
    // The middle of the view is converted to bin-window coordinates, which both the row lookup and
    // the sent events use.
    gtk_tree_view_convert_widget_to_bin_window_coords(view, width / 2, height / 2, &x, &y);
    GtkTreePath* path = nullptr;
    GtkTreeViewColumn* column = nullptr;
    // The row is selected directly rather than through a press; when no row lies under the middle
    // point, nothing is selected and path stays null.
    if (gtk_tree_view_get_path_at_pos(view, x, y, &path, &column, nullptr, nullptr))
        gtk_tree_selection_select_path(gtk_tree_view_get_selection(view), path);
    // Only releases are sent, one per click and at most two, emitted on the view's signal without
    // the main loop.
    for (int i = 0; i < std::min(clicks, 2); ++i) {
        GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
        event->button.window = GDK_WINDOW(g_object_ref(bin));
        event->button.send_event = TRUE;
        event->button.time = eventTime();
        event->button.x = x;
        event->button.y = y;
        event->button.button = GDK_BUTTON_PRIMARY;
        event->button.state = GDK_BUTTON1_MASK;
        if (GdkDevice* device = pointerDevice()) gdk_event_set_device(event, device);
        gboolean handled = FALSE;
        g_signal_emit_by_name(view, "button-release-event", event, &handled);
        gdk_event_free(event);
        // After the second release the row found is activated, as on a double click.
        if (i == 1 && path) gtk_tree_view_row_activated(view, path, column);
    }
    if (path) gtk_tree_path_free(path);
}

// Takes the first hardware keycode the keymap lists for the keyval; it is 0 when the current
// layout has no key for it.
guint16 keycodeOf(guint keyval) {
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    guint16 code = 0;
    if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count) && count > 0)
        code = guint16(keys[0].keycode);
    g_free(keys);
    return code;
}

void sendKey(GtkWidget* target, guint keyval, guint modifiers, bool throughWindow) {
    if (!target) return;
    // With throughWindow, the events go to the toplevel's window, which passes keys on to its
    // focused widget; otherwise they go to the target's own window.
    GdkWindow* window =
        gtk_widget_get_window(throughWindow ? gtk_widget_get_toplevel(target) : target);
    if (!window) return;
    const guint32 time = eventTime();
    // A press and then a release, both with the same timestamp.
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = time;
        event->key.state = modifiers;
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycodeOf(keyval);
        const gunichar character = gdk_keyval_to_unicode(keyval);
        gchar text[8] = {};
        // The text is left empty for Control or Alt combinations, so such a key inserts no
        // character: Ctrl+A carries keyval a but no string.
        if (character && !(modifiers & (GDK_CONTROL_MASK | GDK_MOD1_MASK)))
            g_unichar_to_utf8(character, text);
        // The event owns the duplicated string, and it is freed with the event.
        event->key.string = g_strdup(text);
        event->key.length = gint(strlen(text));
        if (GdkDevice* device = keyboardDevice()) gdk_event_set_device(event, device);
        if (throughWindow)
            deliver(gtk_widget_get_toplevel(target), event);
        else
            deliver(target, event);
    }
}

void sendSequence(GtkWidget* target, const std::string& sequence, bool throughWindow) {
    const KeySequence key = parseKeySequence(sequence);
    // A sequence that does not parse to a keyval sends nothing.
    if (!key.keyval) return;
    guint keyval = key.keyval;
    // Shift with Tab comes from the keyboard as ISO_Left_Tab; letters with Shift in capitals.
    if (keyval == GDK_KEY_Tab && (key.modifiers & GDK_SHIFT_MASK)) keyval = GDK_KEY_ISO_Left_Tab;
    // Shift+a becomes keyval A with the Shift mask kept; keys without case are left unchanged.
    if (key.modifiers & GDK_SHIFT_MASK) keyval = gdk_keyval_to_upper(keyval);
    sendKey(target, keyval, key.modifiers, throughWindow);
}

// ---- Windows ----

GtkWindow* lastActivated = nullptr;

// Lists the visible ordinary windows in GTK's order; popups such as menus are left out.
std::vector<GtkWindow*> visibleTops() {
    std::vector<GtkWindow*> tops;
    GList* list = gtk_window_list_toplevels();
    for (GList* item = list; item; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        if (gtk_widget_get_visible(GTK_WIDGET(window)) &&
            gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL)
            tops.push_back(window);
    }
    g_list_free(list);
    return tops;
}

bool isActive(GtkWindow* window) {
    // lastActivated stands in for the window manager's focus: it counts even when GTK does not
    // report the window as active.
    return gtk_window_is_active(window) || window == lastActivated;
}

// The window keys go to: the active one, the one a test made active, else the newest of ours.
GtkWindow* activeWindow() {
    // Picks in order of preference: GTK's active window, then the one activateWindow chose, then
    // the newest numbered window.
    const std::vector<GtkWindow*> tops = visibleTops();
    for (GtkWindow* window : tops)
        if (gtk_window_is_active(window)) return window;
    for (GtkWindow* window : tops)
        if (window == lastActivated) return window;
    // GTK lists them oldest first.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (windows().numberOf(*it)) return *it;
    // With none of ours visible, the newest visible window of any kind is used; with no visible
    // window at all, the result is nullptr.
    return tops.empty() ? nullptr : tops.back();
}

Rect rectOf(const GdkRectangle& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// ---- Controls' looks ----

GtkWidget* textWidgetOf(GtkWidget* widget) {
    // A button's child label holds its text, and labelOf covers other controls that carry a label;
    // otherwise the widget itself is used.
    if (GTK_IS_BUTTON(widget))
        if (GtkWidget* inside = gtk_bin_get_child(GTK_BIN(widget)); inside && GTK_IS_LABEL(inside))
            return inside;
    if (GtkLabel* label = labelOf(widget)) return GTK_WIDGET(label);
    return widget;
}

PangoFontDescription* fontOf(GtkWidget* widget) {
    PangoFontDescription* font = nullptr;
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    // Reads the font for the widget's current state; the caller frees the description returned.
    gtk_style_context_get(style, gtk_style_context_get_state(style), GTK_STYLE_PROPERTY_FONT, &font,
                          nullptr);
    return font;
}

double screenDpi() {
    const double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
    // A screen that reports no resolution (a negative value) is taken as 96 dpi.
    return dpi > 0 ? dpi : 96.0;
}

bool underlined(GtkWidget* widget) {
    if (!GTK_IS_LABEL(widget)) return false;
    PangoAttrList* attributes = gtk_label_get_attributes(GTK_LABEL(widget));
    if (!attributes) return false;
    PangoAttrIterator* it = pango_attr_list_get_iterator(attributes);
    // Only the attributes of the list's first run of text are checked.
    const bool found = pango_attr_iterator_get(it, PANGO_ATTR_UNDERLINE) != nullptr;
    pango_attr_iterator_destroy(it);
    return found;
}

ShownFont describe(GtkWidget* widget) {
    PangoFontDescription* font = fontOf(widget);
    if (!font) return {};
    ShownFont shown;
    PangoContext* context = gtk_widget_get_pango_context(widget);
    // The font Pango actually loads gives the family drawn, which may differ from the one
    // requested.
    PangoFont* loaded = pango_context_load_font(context, font);
    if (loaded) {
        PangoFontDescription* actual = pango_font_describe(loaded);
        shown.family = fromGtk(pango_font_description_get_family(actual));
        pango_font_description_free(actual);
    }
    // Sizes are in Pango units, absolute ones in pixels and others in points. At 96 dpi, 10 points
    // gives lround(10*96/72) = 13 pixels, and 16 absolute pixels gives lround(16*72/96) = 12
    // points.
    const double size = double(pango_font_description_get_size(font)) / PANGO_SCALE;
    const double dpi = screenDpi();
    if (pango_font_description_get_size_is_absolute(font)) {
        shown.pixels = int(std::lround(size));
        shown.points = int(std::lround(size * 72.0 / dpi));
    } else {
        shown.points = int(std::lround(size));
        shown.pixels = int(std::lround(size * dpi / 72.0));
    }
    // Bold means any weight from PANGO_WEIGHT_BOLD (700) up.
    shown.bold = pango_font_description_get_weight(font) >= PANGO_WEIGHT_BOLD;
    shown.underline = underlined(widget);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    // The line height is ascent plus descent, rounded up to whole pixels.
    shown.lineHeight = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics) +
                                         pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    if (loaded) g_object_unref(loaded);
    pango_font_description_free(font);
    return shown;
}

// The room borders and padding leave for the text, across.
int contentWidth(GtkWidget* widget, int width) {
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding, border;
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    // Example: a width of 100 with 6 pixels of padding and a 1 pixel border on each side leaves
    // 86.
    return width - padding.left - padding.right - border.left - border.right;
}

// ---- Popup menus ----

std::vector<GtkMenu*> popupMenus() {
    std::vector<GtkMenu*> shown;
    GList* list = gtk_window_list_toplevels();
    for (GList* item = list; item; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        // A shown popup menu is a visible popup window whose child is a GtkMenu.
        if (!gtk_widget_get_visible(GTK_WIDGET(window)) ||
            gtk_window_get_window_type(window) != GTK_WINDOW_POPUP)
            continue;
        GtkWidget* inside = gtk_bin_get_child(GTK_BIN(window));
        if (inside && GTK_IS_MENU(inside)) shown.push_back(GTK_MENU(inside));
    }
    g_list_free(list);
    return shown;
}

std::string itemText(GtkMenuItem* item) {
    std::string text = fromGtk(gtk_menu_item_get_label(item));
    // Only labels that use underlines are rewritten: _File shows as File, and Save__as shows as
    // Save_as.
    if (!gtk_menu_item_get_use_underline(item)) return text;
    // The mnemonic's mark is not shown; a doubled one is shown once.
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            if (i + 1 < text.size() && text[i + 1] == '_') shown += '_', ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

// ---- Dialogs ----

GtkWindow* modalDialog() {
    // Among the visible windows that are modal or are GtkDialogs, the first found is kept unless a
    // later one is active, and the last active one wins.
    GtkWindow* found = nullptr;
    for (GtkWindow* window : visibleTops())
        if (gtk_window_get_modal(window) || GTK_IS_DIALOG(window))
            if (!found || isActive(window)) found = window;
    return found;
}

// Every widget inside, internal ones (a dialog's buttons) included, in order.
void collect(GtkWidget* widget, std::vector<GtkWidget*>& out) {
    // Walks depth-first, each widget before its children; forall also reaches internal children
    // that gtk_container_get_children leaves out.
    out.push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                collect(child, *static_cast<std::vector<GtkWidget*>*>(data));
            },
            &out);
}

std::vector<GtkWidget*> partsOf(GtkWindow* dialog) {
    std::vector<GtkWidget*> parts;
    // A null dialog gives an empty list, so callers that search its parts do nothing.
    if (dialog) collect(GTK_WIDGET(dialog), parts);
    return parts;
}

// A label inside a button is that button's text, not part of the dialog's message.
bool insideButton(GtkWidget* widget) {
    for (GtkWidget* up = gtk_widget_get_parent(widget); up; up = gtk_widget_get_parent(up))
        if (GTK_IS_BUTTON(up)) return true;
    return false;
}

std::string buttonText(GtkButton* button) {
    std::string text = fromGtk(gtk_button_get_label(button));
    // Strips mnemonic marks by the same rule as itemText.
    if (!gtk_button_get_use_underline(button)) return text;
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            if (i + 1 < text.size() && text[i + 1] == '_') shown += '_', ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

} // namespace

void clickControl(int control, MouseButton button, int clicks) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return;
    // Any mouse button other than Left is sent as the secondary button.
    const guint pressed = button == MouseButton::Left ? GDK_BUTTON_PRIMARY : GDK_BUTTON_SECONDARY;
    // Only a left click on a button skips events; a right click on a button goes through events
    // like any other control.
    if (GTK_IS_BUTTON(widget) && pressed == GDK_BUTTON_PRIMARY) {
        // A button reacts to a click as to its activation, check boxes tick.
        for (int i = 0; i < clicks; ++i)
            gtk_button_clicked(GTK_BUTTON(widget));
        return;
    }
    // A list takes left clicks only; a right click on one sends nothing.
    if (GtkTreeView* view = listView(widget)) {
        if (pressed == GDK_BUTTON_PRIMARY) clickList(view, clicks);
        return;
    }
    // All other controls get real button events at the part clickPartOf picks.
    sendClicks(clickPartOf(widget), pressed, clicks);
}

void clickTab(int panel, int index) {
    GtkWidget* widget = controlWidget(panel);
    if (!widget || !GTK_IS_NOTEBOOK(widget)) return;
    // A control that is not a tab panel, or an index outside 0 to pages-1, changes nothing.
    if (index < 0 || index >= gtk_notebook_get_n_pages(GTK_NOTEBOOK(widget))) return;
    // As a click on the tab does: the page changes and the panel reports it.
    gtk_notebook_set_current_page(GTK_NOTEBOOK(widget), index);
}

void typeText(int control, const std::string& text) {
    GtkWidget* target = focusPartOf(controlWidget(control));
    if (!target) return;
    // The keys go to the control typed in: GTK hands a window's keys to its focused widget
    // (after a button's click, the button). Its caret and selection stay as they are.
    if (!gtk_widget_has_focus(target)) {
        // Plain grab_focus would select all of an entry's text.
        if (GTK_IS_ENTRY(target))
            gtk_entry_grab_focus_without_selecting(GTK_ENTRY(target));
        else
            gtk_widget_grab_focus(target);
    }
    // The text is converted for GTK first, then walked one UTF-8 character at a time.
    const std::string shown = gtkText(text);
    for (const char* at = shown.c_str(); *at; at = g_utf8_next_char(at)) {
        const gunichar character = g_utf8_get_char(at);
        guint keyval = gdk_unicode_to_keyval(character);
        // A newline becomes Return; other characters use the keyval GDK gives for their code
        // point.
        if (character == '\n') keyval = GDK_KEY_Return;
        const bool upper = g_unichar_isupper(character);
        // Capitals carry the Shift mask; each key goes straight to the target, not through its
        // window.
        sendKey(target, keyval, upper ? GDK_SHIFT_MASK : 0, false);
        // A typist's keys come one by one: what GTK does after each (the field's report of the
        // change) is done before the next.
        for (int round = 0; round < 100 && g_main_context_pending(nullptr); ++round)
            g_main_context_iteration(nullptr, FALSE);
    }
}

void pressKey(int window, const std::string& sequence) {
    // Window 0 means whichever window activeWindow picks.
    GtkWindow* top = window == 0 ? activeWindow() : windowWidget(window);
    if (!top) return;
    // Through the window: its keys first, then the focused control's, then the control itself.
    sendSequence(GTK_WIDGET(top), sequence, true);
}

void activateWindow(int window) {
    GtkWindow* top = windowWidget(window);
    if (!top) return;
    gtk_window_present(top);
    // Presenting only asks the window system; lastActivated lets isActive and activeWindow treat
    // the window as active even when no answer comes.
    lastActivated = top;
    // The window system tells the window it has the keyboard; without a window manager nobody
    // does, so the test says it.
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(top));
    if (!gdkWindow) return;
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(gdkWindow));
    event->focus_change.send_event = TRUE;
    // The focus-in event goes to the toplevel's own window, so deliver routes it through the main
    // loop.
    event->focus_change.in = TRUE;
    if (GdkDevice* device = keyboardDevice()) gdk_event_set_device(event, device);
    deliver(GTK_WIDGET(top), event);
}

void clickCloseBox(int window) {
    // The window system's close request: a delete event.
    if (GtkWindow* top = windowWidget(window)) gtk_window_close(top);
}

void restoreWindow(int window) {
    unmaximise(findWindow(window));
}

void resizeClientArea(int window, int width, int height) {
    TopWindow* top = findWindow(window);
    // Only a sizable window is resized. The height asked for adds the menu bar's, so 400x300 with
    // a 25 pixel bar asks for 400x325; sizes below 1 become 1.
    if (!top || !(windowFlagsOf(top) & WINDOW_SIZABLE)) return;
    unmaximise(top);
    gtk_window_resize(windowWidget(top), std::max(width, 1),
                      std::max(height + menuBarHeight(top), 1));
}

void movePointer(int x, int y) {
    // Moves the pointer to screen coordinates on the default screen; with no pointer device
    // nothing happens.
    if (GdkDevice* device = pointerDevice())
        gdk_device_warp(device, gdk_screen_get_default(), x, y);
}

// Sends an enter or leave event at (1,1) in the widget's input window, or failing that in its
// GdkWindow.
void hoverControl(int control, bool over) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return;
    GdkWindow* window = eventWindowOf(widget);
    if (!window) window = gtk_widget_get_window(widget);
    if (!window) return;
    GdkEvent* event = gdk_event_new(over ? GDK_ENTER_NOTIFY : GDK_LEAVE_NOTIFY);
    event->crossing.window = GDK_WINDOW(g_object_ref(window));
    event->crossing.send_event = TRUE;
    event->crossing.time = eventTime();
    event->crossing.x = 1;
    event->crossing.y = 1;
    event->crossing.mode = GDK_CROSSING_NORMAL;
    event->crossing.detail = GDK_NOTIFY_NONLINEAR;
    if (GdkDevice* device = pointerDevice()) gdk_event_set_device(event, device);
    deliver(widget, event);
}

std::vector<ShownWindow> shownWindows() {
    std::vector<ShownWindow> shown;
    // GTK lists them oldest first.
    for (GtkWindow* window : visibleTops()) {
        ShownWindow entry;
        // A window missing from the registry gets number 0; its client area is then the whole
        // window, and its tool flag comes from the type hint.
        entry.number = windows().numberOf(window);
        entry.title = fromGtk(gtk_window_get_title(window));
        GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
        if (gdkWindow) {
            GdkRectangle frame;
            // Frame extents include the decorations the window manager adds around the window.
            gdk_window_get_frame_extents(gdkWindow, &frame);
            entry.frame = rectOf(frame);
        }
        GtkAllocation whole;
        gtk_widget_get_allocation(GTK_WIDGET(window), &whole);
        entry.client = {0, 0, whole.width, whole.height};
        if (TopWindow* top = findWindow(entry.number)) {
            GtkAllocation client;
            gtk_widget_get_allocation(clientArea(top), &client);
            entry.client = rectOf(client);
            GtkWidget* bar = menuBar(top);
            entry.menuBarHeight =
                bar && gtk_widget_get_visible(bar) ? gtk_widget_get_allocated_height(bar) : 0;
            entry.tool = (windowFlagsOf(top) & WINDOW_TOOL) != 0;
        } else {
            entry.tool = gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_UTILITY;
        }
        if (GtkWindow* owner = gtk_window_get_transient_for(window))
            entry.owner = windows().numberOf(owner);
        entry.active = isActive(window);
        entry.modal = gtk_window_get_modal(window);
        // A maximise the program did by itself without a window manager counts as well as GTK's
        // own state.
        entry.maximised = gtk_window_is_maximized(window) || isMaximised(findWindow(entry.number));
        entry.fullScreen =
            gdkWindow && (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_FULLSCREEN);
        shown.push_back(entry);
    }
    return shown;
}

Rect screenArea() {
    GdkDisplay* display = gdk_display_get_default();
    // Uses the primary monitor, else the first one; with neither, the result is an empty rect.
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return {};
    GdkRectangle area;
    // The work area leaves out the room the desktop reserves for its panels.
    gdk_monitor_get_workarea(monitor, &area);
    return rectOf(area);
}

int windowOf(int control) {
    return windowNumberOf(controlWidget(control));
}

std::vector<int> controlsIn(int window) {
    std::vector<int> numbers;
    TopWindow* top = findWindow(window);
    if (!top) return numbers;
    // Lists only the client area's direct, visible children; a child missing from the controls
    // registry appears as 0.
    GList* children = gtk_container_get_children(GTK_CONTAINER(clientArea(top)));
    for (GList* item = children; item; item = item->next) {
        auto* widget = GTK_WIDGET(item->data);
        // The status bar along the bottom edge is the window's, not one of its controls.
        if (gtk_widget_get_visible(widget) && widget != statusBar(top))
            numbers.push_back(controls().numberOf(widget));
    }
    g_list_free(children);
    return numbers;
}

std::string controlKind(int control) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return "";
    // The order matters: a check box is also a button, so it is tested first.
    if (GTK_IS_CHECK_BUTTON(widget)) return "check box";
    if (GTK_IS_BUTTON(widget)) return "button";
    if (GTK_IS_FRAME(widget)) return "frame";
    if (GTK_IS_ENTRY(widget)) return "text field";
    if (GTK_IS_PROGRESS_BAR(widget)) return "progress bar";
    if (GTK_IS_NOTEBOOK(widget)) return "tab panel";
    if (GTK_IS_PANED(widget)) return "splitter";
    if (listView(widget)) return "list";
    // A text editor is recognised by the widget focusPartOf gives, not by the control itself.
    if (GTK_IS_TEXT_VIEW(focusPartOf(widget))) return "text editor";
    if (g_object_get_data(G_OBJECT(widget), LINK_KEY)) return "hyperlink";
    if (g_object_get_data(G_OBJECT(widget), PICTURE_KEY)) return "image";
    // Plain text means a label or an event box, and is tested only after the link and picture
    // keys.
    if (GTK_IS_LABEL(widget) || GTK_IS_EVENT_BOX(widget)) return "text";
    return "other";
}

std::string shownText(int control) {
    GtkWidget* widget = controlWidget(control);
    // A frame's text is its label; every other control's text comes from controlText.
    if (widget && GTK_IS_FRAME(widget)) return fromGtk(gtk_frame_get_label(GTK_FRAME(widget)));
    return controlText(control);
}

ShownFont shownFont(int control) {
    // Control 0 asks for the default font rather than a control's.
    if (control != 0) {
        GtkWidget* widget = controlWidget(control);
        if (!widget) return {};
        ShownFont shown = describe(textWidgetOf(widget));
        // The family the program gave the control, as the user chose it: the face drawn may be
        // its metric-compatible substitute (fonts.cpp).
        const WidgetStyle style = widgetStyle(widget);
        // The family is replaced by the registered font's face only when the style carries font
        // CSS.
        if (const FontSpec* font = style.fontCss.empty() ? nullptr : findFont(style.font))
            shown.family = font->face;
        return shown;
    }
    // A text control in a window of its own, as every control's text is shown by default.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* place = newPlaceBox();
    GtkWidget* label = gtk_label_new("M");
    gtk_container_add(GTK_CONTAINER(window), place);
    placeInBox(place, label, 0, 0, 10, 10);
    const ShownFont shown = describe(label);
    gtk_widget_destroy(window);
    return shown;
}

int textWidth(int control) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return 0;
    // The layout uses the text widget's font and context, and a label's attributes are copied in
    // so the width matches what is drawn.
    PangoLayout* layout =
        gtk_widget_create_pango_layout(textWidgetOf(widget), gtkText(shownText(control)).c_str());
    if (GTK_IS_LABEL(textWidgetOf(widget)))
        if (PangoAttrList* attributes = gtk_label_get_attributes(GTK_LABEL(textWidgetOf(widget))))
            pango_layout_set_attributes(layout, attributes);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return width;
}

bool textFits(int control) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return false;
    const Rect rect = controlRect(control);
    // The room starts from the control's rectangle minus its own padding and border.
    int room = contentWidth(widget, rect.width);
    // A button's text lies in its label, which has room of its own inside the button.
    if (GtkWidget* text = textWidgetOf(widget); text != widget) room = contentWidth(text, room);
    if (GTK_IS_CHECK_BUTTON(widget)) {
        // The box ticked takes its room beside the text.
        int indicator = 0;
        gtk_widget_style_get(widget, "indicator-size", &indicator, nullptr);
        // The indicator takes its size plus 4 pixels: with an indicator-size of 16, the room
        // shrinks by 20.
        room -= indicator + 4;
    }
    return textWidth(control) <= room;
}

int colourAt(int control, int x, int y) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return -1;
    const Rect rect = controlRect(control);
    // Coordinates count from the control's corner; points outside it, and windows not yet
    // realized, give -1.
    if (x < 0 || y < 0 || x >= rect.width || y >= rect.height) return -1;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (!gtk_widget_get_realized(top)) return -1;
    // Laid out first, as a window is before it is drawn on screen: GTK draws nothing of a window
    // still awaiting its sizes, and places are known only after.
    if (GTK_IS_WINDOW(top)) gtk_container_check_resize(GTK_CONTAINER(top));
    int atX = 0, atY = 0;
    if (!gtk_widget_translate_coordinates(widget, top, x, y, &atX, &atY)) return -1;
    guint32 pixel = 0;
    if (controlKind(control) == "other") {
        // A view made elsewhere (a web page) draws in its own time and way: read the screen.
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(top), atX, atY, 1, 1);
        if (!shot) return -1;
        const guchar* rgb = gdk_pixbuf_get_pixels(shot);
        // The pixbuf's first three bytes are the pixel's red, green and blue, packed here as
        // 0xRRGGBB.
        pixel = guint32(rgb[0]) << 16 | guint32(rgb[1]) << 8 | rgb[2];
        g_object_unref(shot);
    } else {
        // The whole window drawn as it stands now, read at that one point.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, -atX, -atY);
        gtk_widget_draw(top, cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        // ARGB32 is stored as native 32-bit words, so red sits in bits 16 to 23 whatever the byte
        // order.
        pixel = *reinterpret_cast<const guint32*>(cairo_image_surface_get_data(surface));
        cairo_surface_destroy(surface);
    }
    const int red = (pixel >> 16) & 255, green = (pixel >> 8) & 255, blue = pixel & 255;
    // The result puts red in the low byte: pure red gives 255, and pure blue gives 16711680.
    return red + 256 * green + 65536 * blue;
}

int focusedControl() {
    GtkWindow* top = activeWindow();
    GtkWidget* focus = top ? gtk_window_get_focus(top) : nullptr;
    // The focused widget may be a part inside a control, so the walk upward stops at the nearest
    // widget the registry numbers.
    for (GtkWidget* widget = focus; widget; widget = gtk_widget_get_parent(widget))
        if (const int number = controls().numberOf(widget)) return number;
    return 0;
}

bool pointerShowsHand(int control) {
    // A link puts up the hand while the pointer is over it.
    GtkWidget* widget = controlWidget(control);
    return widget && g_object_get_data(G_OBJECT(widget), LINK_KEY) != nullptr;
}

int shownPopupMenuCount() {
    return int(popupMenus().size());
}

std::vector<std::string> shownPopupMenuItems() {
    std::vector<std::string> items;
    const std::vector<GtkMenu*> menus = popupMenus();
    // Only the first menu found is read; separators are listed as "-".
    if (menus.empty()) return items;
    GList* children = gtk_container_get_children(GTK_CONTAINER(menus.front()));
    for (GList* item = children; item; item = item->next) {
        if (!gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
        if (GTK_IS_SEPARATOR_MENU_ITEM(item->data))
            items.push_back("-");
        else if (GTK_IS_MENU_ITEM(item->data))
            items.push_back(itemText(GTK_MENU_ITEM(item->data)));
    }
    g_list_free(children);
    return items;
}

void chooseShownMenuItem(const std::string& text) {
    const std::vector<GtkMenu*> menus = popupMenus();
    if (menus.empty()) return;
    GtkMenu* menu = menus.front();
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkMenuItem* chosen = nullptr;
    for (GList* item = children; item && !chosen; item = item->next)
        if (GTK_IS_MENU_ITEM(item->data) && !GTK_IS_SEPARATOR_MENU_ITEM(item->data) &&
            itemText(GTK_MENU_ITEM(item->data)) == text)
            chosen = GTK_MENU_ITEM(g_object_ref(item->data));
    g_list_free(children);
    if (!chosen) return;
    // As a click on it: the menu closes, then the item acts.
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
    gtk_menu_item_activate(chosen);
    g_object_unref(chosen);
}

void closePopupMenus() {
    // Cancels each shown popup menu, which closes it without choosing an item.
    for (GtkMenu* menu : popupMenus())
        gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
}

std::optional<ShownDialog> shownDialog() {
    GtkWindow* dialog = modalDialog();
    if (!dialog) return std::nullopt;
    ShownDialog shown;
    shown.title = fromGtk(gtk_window_get_title(dialog));
    std::string text;
    for (GtkWidget* part : partsOf(dialog)) {
        // Visible labels outside buttons join the message one per line, and empty ones are
        // skipped. Visible buttons other than toggles fill the button list, and visible entries
        // become fields carrying their text and whether it is hidden.
        if (GTK_IS_LABEL(part) && gtk_widget_get_visible(part) && !insideButton(part)) {
            const std::string line = fromGtk(gtk_label_get_text(GTK_LABEL(part)));
            if (line.empty()) continue;
            if (!text.empty()) text += '\n';
            text += line;
        } else if (GTK_IS_BUTTON(part) && gtk_widget_get_visible(part) &&
                   !GTK_IS_TOGGLE_BUTTON(part)) {
            shown.buttons.push_back(buttonText(GTK_BUTTON(part)));
        } else if (GTK_IS_ENTRY(part) && gtk_widget_get_visible(part)) {
            shown.fields.push_back({fromGtk(gtk_entry_get_text(GTK_ENTRY(part))),
                                    !gtk_entry_get_visibility(GTK_ENTRY(part))});
        }
    }
    shown.text = text;
    return shown;
}

void pressKeyInDialog(const std::string& sequence) {
    GtkWindow* dialog = modalDialog();
    if (!dialog) return;
    // With no focused widget, the key is handled by the dialog's own handlers only.
    gtk_window_set_focus(dialog, nullptr);
    sendSequence(GTK_WIDGET(dialog), sequence, true);
}

void clickDialogButton(const std::string& text) {
    for (GtkWidget* part : partsOf(modalDialog()))
        if (GTK_IS_BUTTON(part) && gtk_widget_get_visible(part) &&
            buttonText(GTK_BUTTON(part)) == text) {
            gtk_button_clicked(GTK_BUTTON(part));
            return;
        }
}

void fillDialogField(int index, const std::string& text) {
    int at = 0;
    for (GtkWidget* part : partsOf(modalDialog()))
        if (GTK_IS_ENTRY(part) && gtk_widget_get_visible(part) && at++ == index) {
            gtk_entry_set_text(GTK_ENTRY(part), gtkText(text).c_str());
            return;
        }
}

} // namespace platform
