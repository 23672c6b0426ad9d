/*
 * Shows the dialogs a page's scripts ask for (alert, confirm, prompt), the leave-page question and
 * the file chooser, all modal over the active window. Each first offers the request to
 * answeredBySeam under a kind name and decodes its string answer if one is given; only otherwise
 * is a Qt dialog built and run. The script dialogs share titleFor for their title. When
 * offerToStop is set, they also show a check box whose state comes back as stopDialogs in
 * ScriptDialogAnswer.
 */
#include "platform/dialogs/page_dialogs.h"

#include "platform/dialogs/dialogs.h"
#include "platform/text/qt/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {

const QString STOP_TEXT =
    QStringLiteral("Empêcher cette page d'afficher d'autres boîtes de dialogue");
const QString STOP_ANSWER = QStringLiteral("bloquer");

std::string titleFor(const std::string& site) {
    // An empty site gets the program's name as title; any other site is named in the title.
    return site.empty() ? "Orvelia" : "La page " + site + " indique";
}

// The seam's answer for a script dialog; false when the seam does not answer.
bool seamAnswer(const std::string& kind, const std::string& site, const std::string& text,
                bool offerToStop, ScriptDialogAnswer* answer) {
    std::string given;
    bool answered = false;
    // The answered flag feeds accepted directly; the given text is split into lines, the first
    // being the reply text and the second an optional stop request.
    if (!answeredBySeam({kind, titleFor(site), text}, &given, &answered)) return false;
    const QStringList lines = qt(given).split(QLatin1Char('\n'));
    answer->accepted = answered;
    answer->text = utf8(lines.value(0));
    // Example: given "OK\nbloquer" with offerToStop true, this yields text "OK" and stopDialogs
    // true. A missing second line reads as empty, and without offerToStop the request is ignored.
    answer->stopDialogs = offerToStop && lines.value(1) == STOP_ANSWER;
    return true;
}

// An alert (one button) or a confirmation (OK and "Annuler"; Escape and the close box cancel).
ScriptDialogAnswer showMessage(const std::string& site, const std::string& text, bool withCancel,
                               bool offerToStop) {
    QMessageBox box(QMessageBox::NoIcon, qt(titleFor(site)), qt(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // For an alert OK is also the escape button, so Escape or closing the box still counts as
    // accepted; a confirmation cancels instead.
    box.setEscapeButton(
        withCancel ? box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole) : ok);
    auto* stop = offerToStop ? new QCheckBox(STOP_TEXT) : nullptr;
    box.setCheckBox(stop);
    box.exec();
    // The check box, if any, belongs to the box and is read here, before the box is destroyed at
    // return.
    return {box.clickedButton() == ok, {}, stop && stop->isChecked()};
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
        // A confirmation is accepted from the seam only when its first line is exactly "OK",
        // overriding the seam's answered flag.
        answer.accepted = answer.text == "OK";
        return answer;
    }
    return showMessage(site, text, true, offerToStop);
}

ScriptDialogAnswer pagePrompt(const std::string& site, const std::string& text,
                              const std::string& proposed, bool offerToStop) {
    ScriptDialogAnswer answer;
    if (seamAnswer("page-prompt", site, text, offerToStop, &answer)) return answer;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(qt(titleFor(site)));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(qt(text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* field = new QLineEdit(qt(proposed));
    layout->addWidget(field);
    auto* stop = offerToStop ? new QCheckBox(STOP_TEXT) : nullptr;
    if (stop) layout->addWidget(stop);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Selecting the proposed text lets the first keystroke replace it.
    field->selectAll();
    answer.accepted = dialog.exec() == QDialog::Accepted;
    // The field's text is returned even on cancel; callers tell the cases apart by accepted.
    answer.text = utf8(field->text());
    answer.stopDialogs = stop && stop->isChecked();
    return answer;
}

bool pageLeave(const std::string& site) {
    const std::string text = "Voulez-vous quitter cette page ? Les modifications que "
                             "vous avez apportées ne seront peut-être pas enregistrées.";
    const std::string title = "Quitter la page " + site + " ?";
    std::string answer;
    // Only the exact answer "Quitter" leaves the page.
    if (answeredBySeam({"page-leave", title, text}, &answer)) return answer == "Quitter";
    QMessageBox box(QMessageBox::NoIcon, qt(title), qt(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* leave = box.addButton(QStringLiteral("Quitter"), QMessageBox::AcceptRole);
    // Staying is the default: the page has something to lose.
    QPushButton* stay =
        box.addButton(QStringLiteral("Rester sur la page"), QMessageBox::RejectRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() == leave;
}

std::vector<std::string> pageFiles(const std::string& site, bool several) {
    const std::string title = several ? "Choisir des fichiers" : "Choisir un fichier";
    std::string answer;
    if (answeredBySeam({"page-files", title, site}, &answer)) {
        const QStringList paths = qt(answer).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Blank lines are skipped. With several false only the first path is kept, so "a\nb" gives
        // just "a", and an empty answer gives no paths.
        return utf8(several ? paths : paths.mid(0, 1));
    }
    QFileDialog dialog(QApplication::activeWindow(), qt(title));
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Ouvrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    // A cancelled chooser returns no paths.
    if (dialog.exec() != QDialog::Accepted) return {};
    return utf8(dialog.selectedFiles());
}

} // namespace platform
