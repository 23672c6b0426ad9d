/*
 * GTK versions of the colour and folder choosers. Each one first offers the request to
 * answeredBySeam and returns that answer when the seam takes it. Otherwise it builds a dialog held
 * by ModalDialog and runs it. The chooser is read only after an accepting response, because run()
 * may refuse the dialog unseen.
 */
#include "platform/dialogs/choosers.h"

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/gtk/file_chooser.h"
#include "platform/dialogs/gtk/modal_dialog.h"

#include <charconv>

namespace platform {
namespace {

// The dialog's own buttons, in French whatever the language the toolkit found.
void nameButton(GtkDialog* dialog, int response, const char* text) {
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response)) {
        gtk_button_set_use_underline(GTK_BUTTON(button), FALSE);
        gtk_button_set_label(GTK_BUTTON(button), text);
    }
}

int channel(double value) {
    // Maps a GTK channel from 0–1 to 0–255, rounding and clamping values out of range: 0.5 gives
    // 128.
    return value <= 0 ? 0 : value >= 1 ? 255 : static_cast<int>(value * 255 + 0.5);
}

} // namespace

int chooseColour(int presetColour) {
    std::string answer;
    if (answeredBySeam({"colour", "", std::to_string(presetColour)}, &answer)) {
        int colour = -1;
        const char* end = answer.data() + answer.size();
        const auto [stop, error] = std::from_chars(answer.data(), end, colour);
        // The whole answer must be a decimal number: "255" gives 255, while "12ab" gives -1, the
        // cancel value.
        return error == std::errc() && stop == end ? colour : -1;
    }
    ModalDialog dialog(gtk_color_chooser_dialog_new("Sélectionner une couleur", nullptr));
    nameButton(dialog.dialog(), GTK_RESPONSE_CANCEL, "Annuler");
    nameButton(dialog.dialog(), GTK_RESPONSE_OK, "OK");
    auto* chooser = GTK_COLOR_CHOOSER(dialog.dialog());
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    // The packed colour holds red in the low byte, green next and blue above it: 0x0000FF is pure
    // red, so red becomes 1.0 and the others 0.
    const GdkRGBA preset{(presetColour & 255) / 255.0, ((presetColour >> 8) & 255) / 255.0,
                         ((presetColour >> 16) & 255) / 255.0, 1.0};
    gtk_color_chooser_set_rgba(chooser, &preset);
    if (dialog.run() != GTK_RESPONSE_OK) return -1;
    GdkRGBA chosen;
    gtk_color_chooser_get_rgba(chooser, &chosen);
    // Repacks in the same layout as the preset: red 255, green 128 and blue 0 give 255 + 32768 =
    // 33023.
    return channel(chosen.red) + 256 * channel(chosen.green) + 65536 * channel(chosen.blue);
}

std::string chooseFolder(const std::string& title, const std::string& startFolder) {
    std::string answer;
    if (answeredBySeam({"folder", title, startFolder}, &answer)) return answer;
    ModalDialog dialog(gtk_file_chooser_dialog_new(
        title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr));
    dialog.addButton("Annuler", GTK_RESPONSE_CANCEL);
    dialog.addButton("Choisir", GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(dialog.dialog(), GTK_RESPONSE_ACCEPT);
    auto* chooser = GTK_FILE_CHOOSER(dialog.dialog());
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!startFolder.empty()) gtk_file_chooser_set_current_folder(chooser, startFolder.c_str());
    // Cancel, Escape, the close box and the refusal GTK_RESPONSE_NONE all return an empty path
    // without reading the chooser.
    if (dialog.run() != GTK_RESPONSE_ACCEPT) return {};
    // GTK spells the folder with no separator at its end, unless it is the root.
    const std::vector<std::string> chosen = chosenFiles(chooser);
    // The chooser selects a single folder, so only the first path counts; none gives an empty
    // string.
    return chosen.empty() ? std::string() : chosen.front();
}

} // namespace platform
