#include "platform/dialogs/page_dialogs.h"

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/gtk/modal_dialog.h"

namespace platform {

bool pageQuestion(const std::string& title, const std::string& text, const std::string& acceptText,
                  const std::string& refuseText) {
    std::string answer;
    if (answeredBySeam({"question", title, text}, &answer)) return answer == acceptText;
    // The text quotes what sites say of themselves: "%s" keeps it plain text, never markup.
    ModalDialog box(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                           GTK_BUTTONS_NONE, "%s", text.c_str()));
    gtk_window_set_title(GTK_WINDOW(box.dialog()), title.c_str());
    box.addButton(acceptText, GTK_RESPONSE_ACCEPT);
    GtkWidget* refuse = box.addButton(refuseText, GTK_RESPONSE_REJECT);
    // Enter takes the refusing button, which has the focus; Escape and the close box refuse too.
    gtk_dialog_set_default_response(box.dialog(), GTK_RESPONSE_REJECT);
    gtk_widget_grab_focus(refuse);
    return box.run() == GTK_RESPONSE_ACCEPT;
}

bool pageSignIn(const std::string& title, const std::string& text, std::string* user,
                std::string* password) {
    std::string answer;
    if (answeredBySeam({"sign-in", title, text}, &answer)) {
        const std::size_t end = answer.find('\n');
        if (end == std::string::npos) return false;
        *user = answer.substr(0, end);
        *password = answer.substr(end + 1);
        return true;
    }
    ModalDialog dialog(gtk_dialog_new());
    gtk_window_set_title(GTK_WINDOW(dialog.dialog()), title.c_str());
    gtk_widget_set_size_request(GTK_WIDGET(dialog.dialog()), 380, -1);
    GtkWidget* content = gtk_dialog_get_content_area(dialog.dialog());
    gtk_container_set_border_width(GTK_CONTAINER(content), 10);
    gtk_box_set_spacing(GTK_BOX(content), 10);
    // Site and realm are the site's own words: plain text, never markup.
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 50);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_container_add(GTK_CONTAINER(content), label);
    // Rows of boxes, not a grid: the fields come in the order they are shown, for assistive
    // tools and the tests alike.
    GtkWidget* form = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    GtkSizeGroup* names = gtk_size_group_new(GTK_SIZE_GROUP_HORIZONTAL);
    GtkWidget* userField = gtk_entry_new();
    GtkWidget* passwordField = gtk_entry_new();
    gtk_entry_set_visibility(GTK_ENTRY(passwordField), FALSE);
    gtk_entry_set_input_purpose(GTK_ENTRY(passwordField), GTK_INPUT_PURPOSE_PASSWORD);
    for (auto [name, field] : {std::pair{"Nom d'utilisateur :", userField},
                               std::pair{"Mot de passe :", passwordField}}) {
        GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        GtkWidget* fieldName = gtk_label_new(name);
        gtk_label_set_xalign(GTK_LABEL(fieldName), 0);
        gtk_size_group_add_widget(names, fieldName);
        // Enter in either field signs in.
        gtk_entry_set_activates_default(GTK_ENTRY(field), TRUE);
        gtk_box_pack_start(GTK_BOX(row), fieldName, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(row), field, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(form), row);
    }
    g_object_unref(names);
    gtk_container_add(GTK_CONTAINER(content), form);
    gtk_widget_show_all(content);
    GtkWidget* signIn = dialog.addButton("Se connecter", GTK_RESPONSE_ACCEPT);
    dialog.addButton("Annuler", GTK_RESPONSE_REJECT);
    gtk_widget_set_can_default(signIn, TRUE);
    gtk_dialog_set_default_response(dialog.dialog(), GTK_RESPONSE_ACCEPT);
    gtk_widget_grab_focus(userField);
    if (dialog.run() != GTK_RESPONSE_ACCEPT) return false;
    *user = gtk_entry_get_text(GTK_ENTRY(userField));
    *password = gtk_entry_get_text(GTK_ENTRY(passwordField));
    return true;
}

} // namespace platform
