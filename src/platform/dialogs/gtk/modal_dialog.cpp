#include "platform/dialogs/gtk/modal_dialog.h"

#include "platform/gui/windows.h"

namespace platform {

ModalDialog::ModalDialog(GtkWidget* dialog) : dialog_(GTK_WIDGET(g_object_ref(dialog))) {
    g_signal_connect(dialog_, "response", G_CALLBACK(onResponse), this);
    g_signal_connect(dialog_, "destroy", G_CALLBACK(onDestroy), this);
    // Escape and the close box answer GTK_RESPONSE_DELETE_EVENT (GtkDialog's own handler, which
    // runs first); the dialog stays until this object goes.
    g_signal_connect(dialog_, "delete-event", G_CALLBACK(gtk_true), nullptr);
}

ModalDialog::~ModalDialog() {
    g_signal_handlers_disconnect_by_data(dialog_, this);
    if (!destroyed_) gtk_widget_destroy(dialog_);
    g_object_unref(dialog_);
}

GtkWidget* ModalDialog::addButton(const std::string& text, int response) {
    GtkWidget* button = gtk_dialog_add_button(dialog(), text.c_str(), response);
    gtk_button_set_use_underline(GTK_BUTTON(button), FALSE);
    return button;
}

void ModalDialog::onResponse(GtkDialog*, int response, gpointer self) {
    auto* modal = static_cast<ModalDialog*>(self);
    modal->answered_ = true;
    modal->response_ = response;
}

void ModalDialog::onDestroy(GtkWidget*, gpointer self) {
    static_cast<ModalDialog*>(self)->destroyed_ = true;
}

int ModalDialog::run() {
    // Once the run is to end no box may hold it: one asked for now is refused unseen.
    if (destroyed_ || terminationRequested()) return GTK_RESPONSE_NONE;
    GtkWindow* window = GTK_WINDOW(dialog_);
    if (GtkWindow* owner = frontWindow()) {
        gtk_window_set_transient_for(window, owner);
        gtk_window_set_destroy_with_parent(window, TRUE);
        gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        // GTK asks every dialog for an owner (and says so on the console when it has none); a
        // window never shown stands in, which gives the window system nothing to go by.
        static GtkWidget* const standIn = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_transient_for(window, GTK_WINDOW(standIn));
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    }
    gtk_window_set_modal(window, TRUE);
    answered_ = false;
    response_ = GTK_RESPONSE_NONE;
    gtk_window_present(window);
    while (!answered_ && !destroyed_ && !terminationRequested())
        g_main_context_iteration(nullptr, TRUE);
    if (destroyed_ || terminationRequested()) return GTK_RESPONSE_NONE;
    gtk_widget_hide(dialog_);
    return response_;
}

GtkWindow* frontWindow() {
    GList* tops = gtk_window_list_toplevels();
    GtkWindow* focused = nullptr;
    GtkWindow* shown = nullptr;
    for (GList* item = tops; item; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        // Menus and tooltips are toplevels too, of the popup kind.
        if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL ||
            !gtk_widget_get_visible(GTK_WIDGET(window)))
            continue;
        if (gtk_window_is_active(window)) focused = window;
        if (!shown) shown = window;
    }
    g_list_free(tops);
    return focused ? focused : shown;
}

} // namespace platform
