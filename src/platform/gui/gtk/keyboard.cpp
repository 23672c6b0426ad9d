#include "platform/gui/keyboard.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/control_parts.h"
#include "platform/gui/gtk/key_sequence.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/place_box.h"
#include "platform/gui/gtk/top_window.h"

#include <vector>

namespace platform {
namespace {

struct NumberedKey {
    KeySequence key;
    int number;
};

using KeyTable = std::vector<NumberedKey>;

const char* const KEYS_KEY = "orvelia-keys";

// A key of the table reports, and goes no further (not to the page, not to the field).
gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer) {
    auto* table = static_cast<KeyTable*>(g_object_get_data(G_OBJECT(widget), KEYS_KEY));
    if (!table) return FALSE;
    bool matched = false;
    for (const NumberedKey& entry : *table) {
        if (!keyMatches(entry.key, event)) continue;
        postEvent({EventKind::Key, entry.number, 0});
        matched = true;
        // Two sequences of one key (Ctrl++ and Ctrl+=) can both match a press: it counts once.
        break;
    }
    return matched;
}

void addKey(GtkWidget* owner, const std::string& sequence, int number) {
    if (!owner) return;
    auto* table = static_cast<KeyTable*>(g_object_get_data(G_OBJECT(owner), KEYS_KEY));
    if (!table) {
        table = new KeyTable;
        g_object_set_data_full(G_OBJECT(owner), KEYS_KEY, table,
                               [](gpointer data) { delete static_cast<KeyTable*>(data); });
        // Before the widget's own handling of keys; a window's before its focused control's.
        g_signal_connect(owner, "key-press-event", G_CALLBACK(onKeyPress), nullptr);
    }
    table->push_back({parseKeySequence(sequence), number});
}

} // namespace

void addWindowKey(int window, const std::string& sequence, int number) {
    addKey(GTK_WIDGET(windowWidget(window)), sequence, number);
}

void addControlKey(int control, const std::string& sequence, int number) {
    // Key presses travel from the focused widget up through its parents: the control hears
    // those made with the focus anywhere inside it.
    GtkWidget* widget = controlWidget(control);
    addKey(widget, sequence, number);
}

void focusControl(int control) {
    GtkWidget* widget = focusPartOf(controlWidget(control));
    if (!widget) return;
    gtk_widget_grab_focus(widget);
    if (GTK_IS_ENTRY(widget)) gtk_editable_select_region(GTK_EDITABLE(widget), 0, -1);
}

bool controlHasFocus(int control) {
    GtkWidget* widget = focusPartOf(controlWidget(control));
    // The focus within its window, whether or not the window system made that window active.
    return widget && gtk_widget_is_focus(widget);
}

void setControlShown(int control, bool shown) {
    GtkWidget* widget = controlWidget(control);
    if (!widget) return;
    gtk_widget_set_visible(widget, shown);
    if (shown) raiseInBox(gtk_widget_get_parent(widget), widget);
}

bool controlShown(int control) {
    GtkWidget* widget = controlWidget(control);
    return widget && gtk_widget_get_visible(widget);
}

} // namespace platform
