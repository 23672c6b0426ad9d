/*
 * Shows the modal dialogs a page asks for: an alert, an OK/Annuler confirmation, a text prompt, a
 * leave-page question and a file chooser. Each function first offers a kind, a title and a text to
 * answeredBySeam; when that answers, the answer string alone decides the result and no window
 * appears. Otherwise a Qt dialog on the active window runs modally until it is closed. Titles come
 * from titleFor.
 */
#include "platform/page_dialogs.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

// An empty site gives the fixed application title; otherwise the site is wrapped, so site "a.org"
// gives "La page a.org indique".
QString titleFor(const QString& site) {
    return site.isEmpty() ? QStringLiteral("Orvelia")
                          : QStringLiteral("La page ") + site + QStringLiteral(" indique");
}

// A question with two buttons of our own; true when the first is chosen. Escape and the close box
// take the second.
bool ask(const QString& title, const QString& text, const QString& yes, const QString& no) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* accept = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* refuse = box.addButton(no, QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    box.setEscapeButton(refuse);
    box.exec();
    // The clicked button is compared rather than the result of exec, because exec gives no
    // dependable role value when the buttons are custom ones.
    return box.clickedButton() == accept;
}

} // namespace

void pageAlert(const QString& site, const QString& text) {
    QString ignored;
    // The seam's answer is not looked at: an alert has only one outcome.
    if (answeredBySeam({QStringLiteral("page-alert"), titleFor(site), text}, &ignored)) return;
    QMessageBox box(QMessageBox::NoIcon, titleFor(site), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setEscapeButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}

bool pageConfirm(const QString& site, const QString& text) {
    QString answer;
    if (answeredBySeam({QStringLiteral("page-confirm"), titleFor(site), text}, &answer))
        return answer == QLatin1String("OK");
    return ask(titleFor(site), text, QStringLiteral("OK"), QStringLiteral("Annuler"));
}

std::optional<QString> pagePrompt(const QString& site, const QString& text,
                                  const QString& proposed) {
    QString answer;
    if (answeredBySeam({QStringLiteral("page-prompt"), titleFor(site), text}, &answer)) {
        // A null answer means cancelled, while an empty but non-null answer is returned as an
        // empty text.
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleFor(site));
    dialog.setLabelText(text);
    dialog.setTextValue(proposed);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

bool pageLeave(const QString& site) {
    const QString text =
        QStringLiteral("Voulez-vous quitter cette page ? Les modifications que "
                       "vous avez apportées ne seront peut-être pas enregistrées.");
    const QString title = QStringLiteral("Quitter la page ") + site + QStringLiteral(" ?");
    QString answer;
    if (answeredBySeam({QStringLiteral("page-leave"), title, text}, &answer))
        return answer == QLatin1String("Quitter");
    return ask(title, text, QStringLiteral("Quitter"), QStringLiteral("Rester sur la page"));
}

QStringList pageFiles(const QString& site, bool several) {
    const QString title =
        several ? QStringLiteral("Choisir des fichiers") : QStringLiteral("Choisir un fichier");
    QString answer;
    if (answeredBySeam({QStringLiteral("page-files"), title, site}, &answer)) {
        // The seam gives one path per line, and empty lines are dropped. When only one file is
        // asked for, only the first path is kept, so "a\nb" gives just "a".
        QStringList paths = answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return several ? paths : paths.mid(0, 1);
    }
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Ouvrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    // Cancelling gives an empty list, the same as a seam answer that holds no paths.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

} // namespace platform
