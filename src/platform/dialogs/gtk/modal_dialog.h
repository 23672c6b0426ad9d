#pragma once

// How every dialog of dialogs/gtk/ is shown: modal to the program's window in front, in a loop of
// its own that ends when the dialog is answered, when it is destroyed (with its owner, or by the
// termination signals' refusal of open boxes), or as soon as the run is to end. Inside
// platform/ only.

#include <gtk/gtk.h>
#include <string>

namespace platform {

// Owns a dialog for as long as it is asked: the dialog is destroyed with this object, unless GTK
// destroyed it first.
class ModalDialog {
public:
    // Takes a new GtkDialog (a GtkMessageDialog, a GtkFileChooserDialog...).
    explicit ModalDialog(GtkWidget* dialog);
    ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    GtkDialog* dialog() const { return GTK_DIALOG(dialog_); }
    // A button with this text exactly: no "_" is read as a mnemonic marker.
    GtkWidget* addButton(const std::string& text, int response);
    // Shows the dialog and waits for its answer: the response of the button chosen, or
    // GTK_RESPONSE_DELETE_EVENT for Escape and the close box. GTK_RESPONSE_NONE when the dialog
    // was destroyed meanwhile or the run is to end (then it is not shown at all): a refusal, and
    // nothing of the dialog may be read.
    int run();

private:
    static void onResponse(GtkDialog* dialog, int response, gpointer self);
    static void onDestroy(GtkWidget* dialog, gpointer self);

    GtkWidget* dialog_;
    bool destroyed_ = false;
    bool answered_ = false;
    int response_ = GTK_RESPONSE_NONE;
};

// The program's window the user works in now (the focused one, else a shown one); nullptr when
// none is shown.
GtkWindow* frontWindow();

} // namespace platform
