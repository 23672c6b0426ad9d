#include "platform/gui/clipboard.h"

#include "platform/gui/gtk/gtk_text.h"

#include <gtk/gtk.h>

namespace platform {

void setClipboardText(const std::string& text) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!clipboard) return;
    const std::string shown = gtkText(text);
    gtk_clipboard_set_text(clipboard, shown.c_str(), int(shown.size()));
}

std::string clipboardText() {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!clipboard) return {};
    // Answered at once when the text is ours; another program's is waited for, within the
    // toolkit's own limit.
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    std::string result = fromGtk(text);
    g_free(text);
    return result;
}

} // namespace platform
