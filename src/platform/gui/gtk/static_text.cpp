/*
 * Makes a one-line, unwrapped GTK label, then places and registers it as a control.
 */
#include "platform/gui/static_text.h"

#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"

namespace platform {

int createStaticText(int number, int x, int y, int width, int height, const std::string& text,
                     TextLook look) {
    // Plain text: no markup, no mnemonic, one line.
    GtkWidget* label = gtk_label_new(gtkText(text).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), FALSE);
    gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
    // Centred text sits in the middle horizontally, otherwise at the left; it is always centred
    // vertically.
    gtk_label_set_xalign(GTK_LABEL(label), look.centred ? 0.5f : 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.5f);
    // The sunken border is a style class, so its look comes from the theme or the program's CSS.
    if (look.sunkenBorder)
        gtk_style_context_add_class(gtk_widget_get_style_context(label), "sunken");
    return adoptControlAt(number, label, x, y, width, height);
}

} // namespace platform
