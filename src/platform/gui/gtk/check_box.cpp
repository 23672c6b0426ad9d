/*
 * Wraps a GTK check button as a numbered control. Its toggled signal posts a Control event under
 * the control's number, and the setter blocks that handler so only the user's clicks are reported.
 */
#include "platform/gui/check_box.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"

namespace platform {
namespace {

void onToggled(GtkToggleButton* box, gpointer) {
    // A zero number posts nothing.
    if (int at = controls().numberOf(box)) postEvent({EventKind::Control, at, EVENT_CHANGED});
}

GtkToggleButton* findBox(int control) {
    GtkWidget* widget = controlWidget(control);
    // Any other widget under the number yields null, so setting is ignored and reading gives
    // false.
    return widget && GTK_IS_CHECK_BUTTON(widget) ? GTK_TOGGLE_BUTTON(widget) : nullptr;
}

} // namespace

int createCheckBox(int number, int x, int y, int width, int height, const std::string& text) {
    GtkWidget* box = gtk_check_button_new_with_label(gtkText(text).c_str());
    g_signal_connect(box, "toggled", G_CALLBACK(onToggled), nullptr);
    return adoptControlAt(number, box, x, y, width, height);
}

void setControlChecked(int control, bool ticked) {
    GtkToggleButton* box = findBox(control);
    if (!box) return;
    // The program's own change: no event.
    g_signal_handlers_block_by_func(box, (gpointer)onToggled, nullptr);
    gtk_toggle_button_set_active(box, ticked);
    g_signal_handlers_unblock_by_func(box, (gpointer)onToggled, nullptr);
}

bool controlChecked(int control) {
    GtkToggleButton* box = findBox(control);
    return box && gtk_toggle_button_get_active(box);
}

} // namespace platform
