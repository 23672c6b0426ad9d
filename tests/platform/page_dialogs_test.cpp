// The questions a page puts through the browser, shown for real and answered with the keyboard.

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/page_dialogs.h"
#include "platform/gui/user_input.h"
#include "support/nested_steps.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace platform;

namespace {

// The step is set before the call that shows the dialog, since that call only returns once the
// dialog has been answered.
TEST(PageDialogs, QuestionRefusesOnEnterAndEscapeAndAcceptsOnlyItsButton) {
    // Neither key may count as choosing the accepting button, so both runs must give false.
    for (const char* key : {"Return", "Escape"}) {
        whenDialogShows([key] { pressKeyInDialog(key); });
        EXPECT_FALSE(pageQuestion("Orvelia", "Continuer ?", "Continuer", "Annuler")) << key;
    }
    std::string buttons;
    whenDialogShows([&] {
        const std::optional<ShownDialog> dialog = shownDialog();
        // With no dialog shown, buttons stays empty and the comparison below fails, rather than
        // the step reading a dialog that is not there.
        for (const std::string& button : dialog ? dialog->buttons : std::vector<std::string>())
            buttons += button + ";";
        clickDialogButton("Continuer");
    });
    EXPECT_TRUE(pageQuestion("Orvelia", "Continuer ?", "Continuer", "Annuler"));
    // Buttons come in the order passed: the accepting one, then the refusing one, each followed by
    // a semicolon.
    EXPECT_EQ(buttons, "Continuer;Annuler;");
}

TEST(PageDialogs, SignInGivesWhatWasTypedOrNothingWhenCancelled) {
    bool hidden = false;
    whenDialogShows([&] {
        const std::optional<ShownDialog> dialog = shownDialog();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->fields.size(), 2u);
        fillDialogField(0, "ana");
        fillDialogField(1, "s3cret");
        // The second field must hide its text; the flag is recorded inside the step and checked
        // after pageSignIn has returned.
        hidden = dialog->fields[1].hidesText;
        pressKeyInDialog("Return");
    });
    std::string user;
    std::string password;
    ASSERT_TRUE(pageSignIn("Orvelia - Identification", "Le site demande", &user, &password));
    EXPECT_EQ(user, "ana");
    EXPECT_EQ(password, "s3cret");
    EXPECT_TRUE(hidden);

    // Escape cancels the sign-in, so pageSignIn returns false.
    whenDialogShows([] { pressKeyInDialog("Escape"); });
    EXPECT_FALSE(pageSignIn("Orvelia - Identification", "Le site demande", &user, &password));
}

// An address or a folder in a message is shown as it is written, never read as markup.
TEST(MessageBox, ShowsItsTextAsPlainText) {
    // The text holds tag-like and entity-like sequences, so a dialog that read it as markup would
    // show something else and the comparison would fail.
    const std::string text = "Impossible de télécharger http://a/<b>gras</b>?x=1&amp;y=2";
    std::string shown;
    whenDialogShows([&] {
        const std::optional<ShownDialog> dialog = shownDialog();
        if (dialog) shown = dialog->text;
        pressKeyInDialog("Return");
    });
    messageBox("Orvelia", text);
    EXPECT_EQ(shown, text);
}

} // namespace
