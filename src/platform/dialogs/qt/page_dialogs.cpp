/*
 * Shows two modal dialogs for page requests: a yes-or-no question and a sign-in form asking for a
 * user name and password. Each first asks answeredBySeam, and when it reports an answer, decodes
 * that string instead of opening any window. Otherwise it builds the dialog over the active
 * window, runs it with exec and reads the result before the dialog goes out of scope.
 */
#include "platform/dialogs/page_dialogs.h"

#include "platform/dialogs/dialogs.h"
#include "platform/text/qt/qt_text.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

bool pageQuestion(const std::string& title, const std::string& text, const std::string& acceptText,
                  const std::string& refuseText) {
    std::string answer;
    // With a seam answer, only an exact match of acceptText accepts; any other string refuses.
    if (answeredBySeam({"question", title, text}, &answer)) return answer == acceptText;
    QMessageBox box(QMessageBox::Warning, qt(title), qt(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The text quotes what sites say of themselves: never markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* accept = box.addButton(qt(acceptText), QMessageBox::AcceptRole);
    QPushButton* refuse = box.addButton(qt(refuseText), QMessageBox::RejectRole);
    // Refusing is both the default and the escape button, so Enter or Escape without a choice
    // returns false.
    box.setDefaultButton(refuse);
    box.setEscapeButton(refuse);
    box.exec();
    return box.clickedButton() == accept;
}

bool pageSignIn(const std::string& title, const std::string& text, std::string* user,
                std::string* password) {
    std::string answer;
    if (answeredBySeam({"sign-in", title, text}, &answer)) {
        // The seam answer is the user name, a newline, then the password: "ana\nsecret" gives user
        // "ana" and password "secret". Only the first newline splits, and an answer without one
        // refuses and leaves both outputs untouched.
        const std::size_t end = answer.find('\n');
        if (end == std::string::npos) return false;
        *user = answer.substr(0, end);
        *password = answer.substr(end + 1);
        return true;
    }
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(qt(title));
    dialog.setMinimumWidth(380);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(qt(text));
    label->setWordWrap(true);
    // Site and realm are the site's own words: never markup.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* form = new QFormLayout;
    auto* userField = new QLineEdit;
    auto* passwordField = new QLineEdit;
    passwordField->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Nom d'utilisateur :"), userField);
    form->addRow(QStringLiteral("Mot de passe :"), passwordField);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Se connecter"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    *user = utf8(userField->text());
    *password = utf8(passwordField->text());
    return true;
}

} // namespace platform
