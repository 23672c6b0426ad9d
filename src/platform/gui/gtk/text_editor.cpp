/*
 * Implements multi-line text editors as a GtkTextView inside a scrolled window, addressed by
 * control numbers. The scrolled window is the registered control, so `findEditor` goes from it to
 * its child view and rejects any other shape. `setEditorText` replaces the whole buffer and
 * returns the cursor and scrolling to the start; `editorText` reads the whole buffer back.
 */
#include "platform/gui/text_editor.h"

#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"

namespace platform {
namespace {

// Null for an unknown number, or for a control that is not a scrolled window holding a text view.
GtkTextView* findEditor(int editor) {
    GtkWidget* widget = controlWidget(editor);
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget)) return nullptr;
    GtkWidget* inside = gtk_bin_get_child(GTK_BIN(widget));
    return inside && GTK_IS_TEXT_VIEW(inside) ? GTK_TEXT_VIEW(inside) : nullptr;
}

} // namespace

int createTextEditor(int number, int x, int y, int width, int height) {
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    // Scroll bars always take their room, as fixed ones do, rather than float over the text.
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller), FALSE);
    GtkWidget* view = gtk_text_view_new();
    // Lines never wrap; a long line brings the horizontal scroll bar, under the automatic policy
    // above.
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_NONE);
    gtk_container_add(GTK_CONTAINER(scroller), view);
    gtk_widget_show(view);
    // The selection stays drawn as focused when the editor loses the focus (control_font.cpp).
    return adoptControlAt(number, scroller, x, y, width, height);
}

void setEditorText(int editor, const std::string& text) {
    GtkTextView* view = findEditor(editor);
    if (!view) return;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    const std::string shown = gtkText(text);
    // The byte length is passed, so the whole converted string is set.
    gtk_text_buffer_set_text(buffer, shown.c_str(), int(shown.size()));
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer, &start);
    gtk_text_buffer_place_cursor(buffer, &start);
    // The parent is the scrolled window `findEditor` checked.
    GtkWidget* scroller = gtk_widget_get_parent(GTK_WIDGET(view));
    for (GtkAdjustment* adjustment :
         {gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(scroller)),
          gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller))})
        gtk_adjustment_set_value(adjustment, gtk_adjustment_get_lower(adjustment));
}

std::string editorText(int editor) {
    GtkTextView* view = findEditor(editor);
    if (!view) return {};
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    // TRUE includes invisible text, so the whole buffer is read; the GTK copy is freed once
    // converted.
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    std::string result = fromGtk(text);
    g_free(text);
    return result;
}

} // namespace platform
