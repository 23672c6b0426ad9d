#include "platform/page_dialogs.h"

#include "platform/dialogs.h"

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

bool askQuestion(const QString& title, const QString& text, const QString& acceptText,
                 const QString& refuseText) {
    QString answer;
    if (answeredBySeam({QStringLiteral("question"), title, text}, &answer))
        return answer == acceptText;
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The text quotes what sites say of themselves: never markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    QPushButton* refuse = box.addButton(refuseText, QMessageBox::RejectRole);
    box.setDefaultButton(refuse);
    box.setEscapeButton(refuse);
    box.exec();
    return box.clickedButton() == accept;
}

bool askSignIn(const QString& title, const QString& text, QString* user, QString* password) {
    QString answer;
    if (answeredBySeam({QStringLiteral("sign-in"), title, text}, &answer)) {
        const qsizetype end = answer.indexOf(QLatin1Char('\n'));
        if (end < 0) return false;
        *user = answer.left(end);
        *password = answer.mid(end + 1);
        return true;
    }
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setMinimumWidth(380);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text);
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
    *user = userField->text();
    *password = passwordField->text();
    return true;
}

} // namespace platform
