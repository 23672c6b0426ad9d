/*
 * GTK versions of the script dialogs a page opens (alert, confirm and prompt), of the leave-page
 * question and of the page's file chooser. Each function first asks the seam and turns its
 * line-per-line answer into a ScriptDialogAnswer or a path list. Otherwise it builds a dialog run
 * by ModalDialog: alert and confirm share showMessage, while the prompt builds its own form. The
 * optional stop box is added under the text. It is read only after run returns a real response,
 * because GTK_RESPONSE_NONE means nothing of the dialog may be read.
 */
#include "platform/dialogs/page_dialogs.h"

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/gtk/file_chooser.h"
#include "platform/dialogs/gtk/modal_dialog.h"

namespace platform {
namespace {

const char* const STOP_TEXT = "Empêcher cette page d'afficher d'autres boîtes de dialogue";
const std::string STOP_ANSWER = "bloquer";

std::string titleFor(const std::string& site) {
    return site.empty() ? "Orvelia" : "La page " + site + " indique";
}

// Splits on "\n" and always returns at least one entry, since the last piece is pushed before
// returning: "a\n\nb" gives "a", "", "b", or "a", "b" with skipEmpty.
std::vector<std::string> lines(const std::string& text, bool skipEmpty = false) {
    std::vector<std::string> found;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!skipEmpty || !line.empty()) found.push_back(std::move(line));
        if (end == std::string::npos) return found;
        start = end + 1;
    }
}

// The seam's answer for a script dialog; false when the seam does not answer.
bool seamAnswer(const std::string& kind, const std::string& site, const std::string& text,
                bool offerToStop, ScriptDialogAnswer* answer) {
    std::string given;
    bool answered = false;
    // The third output, answered, becomes accepted below, apart from the text, so a seam that
    // takes the request can still leave the dialog unaccepted.
    if (!answeredBySeam({kind, titleFor(site), text}, &given, &answered)) return false;
    const std::vector<std::string> givenLines = lines(given);
    answer->accepted = answered;
    // lines never returns an empty vector, so index 0 is always there.
    answer->text = givenLines[0];
    // A second line "bloquer" ticks the box only where it was offered: "texte\nbloquer" gives the
    // text "texte" and stopDialogs true.
    answer->stopDialogs = offerToStop && givenLines.size() > 1 && givenLines[1] == STOP_ANSWER;
    return true;
}

// The box to tick that keeps the page from showing more dialogs, below the dialog's text.
GtkWidget* addStopBox(GtkWidget* area) {
    GtkWidget* stop = gtk_check_button_new_with_label(STOP_TEXT);
    gtk_container_add(GTK_CONTAINER(area), stop);
    gtk_widget_show(stop);
    return stop;
}

bool ticked(GtkWidget* stop) {
    // A null box means none was offered, and it reads as unticked.
    return stop && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(stop));
}

// An alert (one button) or a confirmation (OK and "Annuler"; Escape and the close box cancel).
ScriptDialogAnswer showMessage(const std::string& site, const std::string& text, bool withCancel,
                               bool offerToStop) {
    // The page's words: "%s" keeps them plain text, never markup.
    ModalDialog box(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                           GTK_BUTTONS_NONE, "%s", text.c_str()));
    gtk_window_set_title(GTK_WINDOW(box.dialog()), titleFor(site).c_str());
    box.addButton("OK", GTK_RESPONSE_OK);
    // Only a confirmation gets a cancelling button; an alert has OK alone.
    if (withCancel) box.addButton("Annuler", GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(box.dialog(), GTK_RESPONSE_OK);
    // The box goes into the message area so that it sits below the text.
    GtkWidget* stop =
        offerToStop
            ? addStopBox(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box.dialog())))
            : nullptr;
    const int response = box.run();
    // A refused or destroyed dialog gives the default answer (not accepted, no stop) without
    // touching the check box.
    if (response == GTK_RESPONSE_NONE) return {};
    // An alert's only button is also the one Escape and the close box choose.
    const bool accepted =
        response == GTK_RESPONSE_OK || (!withCancel && response == GTK_RESPONSE_DELETE_EVENT);
    // Alert and confirm carry no text; the stop box is read here, after run, while the dialog
    // still exists.
    return {accepted, {}, ticked(stop)};
}

} // namespace

ScriptDialogAnswer pageAlert(const std::string& site, const std::string& text, bool offerToStop) {
    ScriptDialogAnswer answer;
    if (seamAnswer("page-alert", site, text, offerToStop, &answer)) return answer;
    return showMessage(site, text, false, offerToStop);
}

ScriptDialogAnswer pageConfirm(const std::string& site, const std::string& text, bool offerToStop) {
    ScriptDialogAnswer answer;
    if (seamAnswer("page-confirm", site, text, offerToStop, &answer)) {
        // For a confirmation the seam's first line decides: "OK" accepts and anything else
        // cancels, whatever answered said.
        answer.accepted = answer.text == "OK";
        return answer;
    }
    return showMessage(site, text, true, offerToStop);
}

ScriptDialogAnswer pagePrompt(const std::string& site, const std::string& text,
                              const std::string& proposed, bool offerToStop) {
    ScriptDialogAnswer answer;
    // The seam's first line becomes the prompt's text as it is given.
    if (seamAnswer("page-prompt", site, text, offerToStop, &answer)) return answer;
    ModalDialog dialog(gtk_dialog_new());
    gtk_window_set_title(GTK_WINDOW(dialog.dialog()), titleFor(site).c_str());
    GtkWidget* content = gtk_dialog_get_content_area(dialog.dialog());
    gtk_container_set_border_width(GTK_CONTAINER(content), 10);
    gtk_box_set_spacing(GTK_BOX(content), 6);
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_container_add(GTK_CONTAINER(content), label);
    GtkWidget* field = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(field), proposed.c_str());
    gtk_entry_set_activates_default(GTK_ENTRY(field), TRUE);
    gtk_container_add(GTK_CONTAINER(content), field);
    gtk_widget_show_all(content);
    // Added after the field, so it sits below it; addStopBox shows it itself, since show_all has
    // already run.
    GtkWidget* stop = offerToStop ? addStopBox(content) : nullptr;
    GtkWidget* ok = dialog.addButton("OK", GTK_RESPONSE_OK);
    dialog.addButton("Annuler", GTK_RESPONSE_CANCEL);
    // OK must be allowed to be the default before Enter in the field, which activates the default,
    // can press it.
    gtk_widget_set_can_default(ok, TRUE);
    gtk_dialog_set_default_response(dialog.dialog(), GTK_RESPONSE_OK);
    gtk_widget_grab_focus(field);
    // The proposed text starts fully selected (the end -1 means the text's end), so typing
    // replaces it.
    gtk_editable_select_region(GTK_EDITABLE(field), 0, -1);
    const int response = dialog.run();
    // On a refusal the empty default answer is returned, and the entry is left unread.
    if (response == GTK_RESPONSE_NONE) return answer;
    answer.accepted = response == GTK_RESPONSE_OK;
    // The text is read even on Cancel; accepted stays false then.
    answer.text = gtk_entry_get_text(GTK_ENTRY(field));
    answer.stopDialogs = ticked(stop);
    return answer;
}

bool pageLeave(const std::string& site) {
    const std::string text = "Voulez-vous quitter cette page ? Les modifications que "
                             "vous avez apportées ne seront peut-être pas enregistrées.";
    // Unlike titleFor, this puts the site in as given: "a.fr" gives "Quitter la page a.fr ?".
    const std::string title = "Quitter la page " + site + " ?";
    std::string answer;
    if (answeredBySeam({"page-leave", title, text}, &answer)) return answer == "Quitter";
    ModalDialog box(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                           GTK_BUTTONS_NONE, "%s", text.c_str()));
    gtk_window_set_title(GTK_WINDOW(box.dialog()), title.c_str());
    box.addButton("Quitter", GTK_RESPONSE_ACCEPT);
    // Staying is the default, for Enter, Escape and the close box: the page has something to lose.
    GtkWidget* stay = box.addButton("Rester sur la page", GTK_RESPONSE_REJECT);
    gtk_dialog_set_default_response(box.dialog(), GTK_RESPONSE_REJECT);
    gtk_widget_grab_focus(stay);
    // Any response but the leaving button, including a refusal, keeps the page.
    return box.run() == GTK_RESPONSE_ACCEPT;
}

std::vector<std::string> pageFiles(const std::string& site, bool several) {
    const std::string title = several ? "Choisir des fichiers" : "Choisir un fichier";
    std::string answer;
    // Here the seam gets the site as its text, unlike the other kinds.
    if (answeredBySeam({"page-files", title, site}, &answer)) {
        std::vector<std::string> paths = lines(answer, true);
        // A single-file request keeps only the seam's first line: "a\nb" gives just "a".
        if (!several && paths.size() > 1) paths.resize(1);
        return paths;
    }
    ModalDialog dialog(gtk_file_chooser_dialog_new(title.c_str(), nullptr,
                                                   GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
    dialog.addButton("Annuler", GTK_RESPONSE_CANCEL);
    dialog.addButton("Ouvrir", GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(dialog.dialog(), GTK_RESPONSE_ACCEPT);
    auto* chooser = GTK_FILE_CHOOSER(dialog.dialog());
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // several decides whether the user may pick more than one file.
    gtk_file_chooser_set_select_multiple(chooser, several);
    if (dialog.run() != GTK_RESPONSE_ACCEPT) return {};
    return chosenFiles(chooser);
}

} // namespace platform
