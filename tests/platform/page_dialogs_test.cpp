// The questions a page puts through the browser, shown for real and answered with the keyboard.

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/page_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace platform;

namespace {

// Once a modal dialog is up, does what the user does in it.
void whenDialogShows(const std::function<void(QWidget*)>& act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(10);
}

void press(QWidget* widget, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

TEST(PageDialogs, QuestionRefusesOnEnterAndEscapeAndAcceptsOnlyItsButton) {
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        whenDialogShows([key](QWidget* dialog) { press(dialog, key); });
        EXPECT_FALSE(pageQuestion("Orvelia", "Continuer ?", "Continuer", "Annuler")) << key;
    }
    QString buttons;
    whenDialogShows([&](QWidget* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons += button->text() + ";";
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Continuer") button->click();
    });
    EXPECT_TRUE(pageQuestion("Orvelia", "Continuer ?", "Continuer", "Annuler"));
    EXPECT_EQ(buttons, "Continuer;Annuler;");
}

TEST(PageDialogs, SignInGivesWhatWasTypedOrNothingWhenCancelled) {
    bool hidden = false;
    whenDialogShows([&](QWidget* dialog) {
        QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        fields[0]->setText("ana");
        fields[1]->setText("s3cret");
        hidden = fields[1]->echoMode() == QLineEdit::Password;
        press(dialog, Qt::Key_Return);
    });
    std::string user;
    std::string password;
    ASSERT_TRUE(pageSignIn("Orvelia - Identification", "Le site demande", &user, &password));
    EXPECT_EQ(user, "ana");
    EXPECT_EQ(password, "s3cret");
    EXPECT_TRUE(hidden);

    whenDialogShows([](QWidget* dialog) { press(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(pageSignIn("Orvelia - Identification", "Le site demande", &user, &password));
}

// An address or a folder in a message is shown as it is written, never read as markup.
TEST(MessageBox, ShowsItsTextAsPlainText) {
    const std::string text = "Impossible de télécharger http://a/<b>gras</b>?x=1&amp;y=2";
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    whenDialogShows([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        shown = box->text();
        box->accept();
    });
    messageBox("Orvelia", text);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown.toStdString(), text);
}

} // namespace
