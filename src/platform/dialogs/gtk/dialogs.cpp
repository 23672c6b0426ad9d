/*
 * GTK versions of the plain message box and the single-file open dialog. Each goes to the seam
 * first and is otherwise shown through ModalDialog with French buttons.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/dialogs/gtk/file_chooser.h"
#include "platform/dialogs/gtk/modal_dialog.h"

namespace platform {

void messageBox(const std::string& title, const std::string& text) {
    std::string ignored;
    // The seam's text is discarded: a message has no answer to give back.
    if (answeredBySeam({"message", title, text}, &ignored)) return;
    // Texts quote addresses and folders as they are: "%s" keeps them plain text, never markup.
    ModalDialog box(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                           GTK_BUTTONS_NONE, "%s", text.c_str()));
    // gtk_message_dialog_new takes no title, so the title is set on the window afterwards.
    gtk_window_set_title(GTK_WINDOW(box.dialog()), title.c_str());
    box.addButton("OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(box.dialog(), GTK_RESPONSE_OK);
    box.run();
}

std::string openFileDialog(const std::string& title, const std::string& filterList) {
    std::string path;
    if (answeredBySeam({"open-file", title, filterList}, &path)) return path;
    ModalDialog dialog(gtk_file_chooser_dialog_new(title.c_str(), nullptr,
                                                   GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
    dialog.addButton("Annuler", GTK_RESPONSE_CANCEL);
    dialog.addButton("Ouvrir", GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(dialog.dialog(), GTK_RESPONSE_ACCEPT);
    auto* chooser = GTK_FILE_CHOOSER(dialog.dialog());
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // The filters come from the parser shared with the other toolkits, and the first one is
    // selected, so the chooser opens narrowed to it.
    addFileFilters(chooser, filterList);
    // Any response but the accepting button, including the refusal GTK_RESPONSE_NONE, returns an
    // empty path and leaves the chooser unread.
    if (dialog.run() != GTK_RESPONSE_ACCEPT) return {};
    const std::vector<std::string> chosen = chosenFiles(chooser);
    return chosen.empty() ? std::string() : chosen.front();
}

} // namespace platform
