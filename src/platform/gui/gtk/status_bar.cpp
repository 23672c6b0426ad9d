/*
 * Makes status bars as drawing areas that paint a row of fixed-width fields. The fields are kept
 * in a StatusBar state attached to the widget as object data and freed with it. Bars are
 * registered in their own number space and handed to their window. Every call finds the state
 * through the bar number, and unknown bars or field indexes are ignored or give empty results. A
 * style change that alters the panel height rebuilds every field at the new height, keeping its
 * text and width.
 */
#include "platform/gui/status_bar.h"

#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/status_field.h"
#include "platform/gui/gtk/top_window.h"

#include <memory>
#include <vector>

namespace platform {
namespace {

// Space above and below the fields.
constexpr int MARGIN = 1;
const char* const STATE_KEY = "orvelia-status-bar";

// The bar is one widget that draws all its fields: a field's new text repaints that field's
// changed part and asks nothing of the window's layout.
struct StatusBar {
    std::vector<std::unique_ptr<StatusField>> fields;
    int panelHeight = 0;
};

// Gives nullptr for a null widget or for one with no bar state, which findBar uses to reject
// widgets not made here.
StatusBar* stateOf(GtkWidget* widget) {
    return widget ? static_cast<StatusBar*>(g_object_get_data(G_OBJECT(widget), STATE_KEY))
                  : nullptr;
}

GtkWidget* findBar(int bar) {
    GtkWidget* widget = statusBars().widget(bar);
    return stateOf(widget) ? widget : nullptr;
}

StatusField* findField(int bar, int field) {
    StatusBar* state = stateOf(findBar(bar));
    if (!state || field < 0 || field >= static_cast<int>(state->fields.size())) return nullptr;
    return state->fields[field].get();
}

// A panel 18 pixels high gives a bar 20 pixels high: one margin above and one below.
int wantedHeight(const StatusBar& state) {
    return state.panelHeight + 2 * MARGIN;
}

gboolean draw(GtkWidget* widget, cairo_t* cr, gpointer) {
    // The system's colours, not the window background the client area was painted with.
    gtk_render_background(gtk_widget_get_style_context(widget), cr, 0, 0,
                          gtk_widget_get_allocated_width(widget),
                          gtk_widget_get_allocated_height(widget));
    for (auto& field : stateOf(widget)->fields)
        field->draw(cr);
    // Returning TRUE means the bar has drawn everything, so no later draw handler runs.
    return TRUE;
}

void restyle(GtkWidget* widget, gpointer) {
    StatusBar* state = stateOf(widget);
    const int height = StatusField::panelHeight(widget);
    for (auto& field : state->fields)
        field->restyle();
    if (height == state->panelHeight) return;
    // Panels of a new font's height: made again, with their texts.
    state->panelHeight = height;
    int x = 0;
    for (auto& field : state->fields) {
        const std::string text = field->text();
        const int width = field->panel().width;
        // Each field is placed right after the previous one: widths 100 and 60 start at 0 and 100.
        field = std::make_unique<StatusField>(widget, GdkRectangle{x, MARGIN, width, height});
        field->setText(text);
        x += width;
    }
    gtk_widget_set_size_request(widget, -1, wantedHeight(*state));
}

void forget(gpointer state) {
    delete static_cast<StatusBar*>(state);
}

} // namespace

int createStatusBar(int number, int window) {
    TopWindow* top = findWindow(window);
    // Gives 0 when there is no such window, and no bar is made.
    if (!top) return 0;
    GtkWidget* bar = gtk_drawing_area_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(bar), GTK_STYLE_CLASS_BACKGROUND);
    auto* state = new StatusBar;
    state->panelHeight = StatusField::panelHeight(bar);
    // forget frees the state when the data is removed or the widget is finalized.
    g_object_set_data_full(G_OBJECT(bar), STATE_KEY, state, forget);
    gtk_widget_set_size_request(bar, -1, wantedHeight(*state));
    g_signal_connect(bar, "draw", G_CALLBACK(draw), nullptr);
    g_signal_connect(bar, "style-updated", G_CALLBACK(restyle), nullptr);
    number = statusBars().put(number, bar);
    setStatusBar(top, bar);
    gtk_widget_show(bar);
    return number;
}

void addStatusField(int bar, int width) {
    GtkWidget* widget = findBar(bar);
    if (!widget) return;
    StatusBar* state = stateOf(widget);
    // The new field starts where the existing ones end.
    int x = 0;
    for (auto& field : state->fields)
        x += field->panel().width;
    // Fixed in both directions: a field's size never depends on its text.
    state->fields.push_back(std::make_unique<StatusField>(
        widget, GdkRectangle{x, MARGIN, std::max(width, 0), state->panelHeight}));
    gtk_widget_queue_draw(widget);
    // When the bar's window is found by number, the window lays its bar out again.
    if (TopWindow* top = findWindow(windowNumberOf(widget))) placeStatusBar(top);
}

void setStatusText(int bar, int field, const std::string& text) {
    if (StatusField* shown = findField(bar, field)) shown->setText(text);
}

std::string statusText(int bar, int field) {
    StatusField* shown = findField(bar, field);
    return shown ? shown->text() : std::string();
}

int statusFieldWidth(int bar, int field) {
    StatusField* shown = findField(bar, field);
    return shown ? shown->panel().width : 0;
}

int statusBarHeight(int bar) {
    StatusBar* state = stateOf(findBar(bar));
    return state ? wantedHeight(*state) : 0;
}

void freeStatusBar(int bar) {
    // The registry destroys the widget, and the bar's state goes with the widget through forget.
    statusBars().destroy(bar);
}

void freeAllStatusBars() {
    statusBars().destroyAll();
}

} // namespace platform
