#include "platform/gui/modal_boxes.h"

#include "platform/gui/gtk/objects.h"

#include <vector>

namespace platform {

void refuseOpenModalBoxes() {
    // Walk a copy with references held: refusing a box may destroy it and others.
    GList* tops = gtk_window_list_toplevels();
    std::vector<GtkWindow*> open;
    for (GList* item = tops; item; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        if (!gtk_widget_get_visible(GTK_WIDGET(window))) continue;
        // Our numbered windows take the close request through the event queue instead.
        if (windows().numberOf(window)) continue;
        if (!GTK_IS_DIALOG(window) && !gtk_window_get_modal(window)) continue;
        open.push_back(GTK_WINDOW(g_object_ref(window)));
    }
    g_list_free(tops);
    for (GtkWindow* window : open) {
        // As its close box would: a box's own loop (gtk_dialog_run) ends with this answer.
        if (GTK_IS_DIALOG(window))
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
        else
            gtk_window_close(window);
        g_object_unref(window);
    }
}

} // namespace platform
