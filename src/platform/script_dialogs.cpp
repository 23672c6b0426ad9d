/*
 * Shows the dialogs a web page asks for: alert, confirm, prompt, leave-page and file choice. Each
 * one first offers its kind, title and text to answeredBySeam. A seam answer is parsed from its
 * lines and returned without showing anything. Otherwise a modal Qt dialog, parented to the active
 * window, asks the user. Alerts, confirms and prompts return whether the user accepted, the text
 * typed, and whether the page's further dialogs should be stopped; that last flag can only be set
 * when the caller offered it.
 */
#include "platform/script_dialogs.h"

#include "platform/dialogs.h"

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

// The checkbox label offered when the caller allows stopping the page's further dialogs.
const QString STOP_TEXT =
    QStringLiteral("Empêcher cette page d'afficher d'autres boîtes de dialogue");
// A seam answer whose second line equals this sets stopDialogs, but only when stopping was
// offered.
const QString STOP_ANSWER = QStringLiteral("bloquer");

// An empty site gives a fixed title; any other site names the page in the title.
QString titleFor(const QString& site) {
    return site.isEmpty() ? QStringLiteral("Orvelia")
                          : QStringLiteral("La page ") + site + QStringLiteral(" indique");
}

// The seam's answer for a script dialog; false when the seam does not answer.
bool seamAnswer(const QString& kind, const QString& site, const QString& text, bool offerToStop,
                ScriptDialogAnswer* answer) {
    QString given;
    if (!answeredBySeam({kind, titleFor(site), text}, &given)) return false;
    // The first line is the text and the optional second line is the stop marker. lines.value
    // gives an empty string for a missing line. Example: "hello\nbloquer" with the offer made
    // yields accepted, text "hello" and stopDialogs true. A null answer counts as refused.
    const QStringList lines = given.split(QLatin1Char('\n'));
    answer->accepted = !given.isNull();
    answer->text = lines.value(0);
    answer->stopDialogs = offerToStop && lines.value(1) == STOP_ANSWER;
    return true;
}

// An alert (one button) or a confirmation (OK and "Annuler"; Escape and the close box cancel).
ScriptDialogAnswer showMessage(const QString& site, const QString& text, bool withCancel,
                               bool offerToStop) {
    // The box starts with no buttons so that its own labelled buttons can be added.
    QMessageBox box(QMessageBox::NoIcon, titleFor(site), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Without a cancel button, Escape maps to OK, so an alert closed by Escape still counts as
    // accepted. With one, Escape and the close box pick Annuler, and the result is false.
    box.setEscapeButton(
        withCancel ? box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole) : ok);
    // setCheckBox with nullptr adds no checkbox. The checkbox belongs to the box, which is still
    // alive when it is read after exec.
    auto* stop = offerToStop ? new QCheckBox(STOP_TEXT) : nullptr;
    box.setCheckBox(stop);
    box.exec();
    // Message boxes carry no text, so that field stays empty.
    return {box.clickedButton() == ok, {}, stop && stop->isChecked()};
}

} // namespace

ScriptDialogAnswer pageAlert(const QString& site, const QString& text, bool offerToStop) {
    ScriptDialogAnswer answer;
    if (seamAnswer(QStringLiteral("page-alert"), site, text, offerToStop, &answer)) return answer;
    return showMessage(site, text, false, offerToStop);
}

ScriptDialogAnswer pageConfirm(const QString& site, const QString& text, bool offerToStop) {
    ScriptDialogAnswer answer;
    if (seamAnswer(QStringLiteral("page-confirm"), site, text, offerToStop, &answer)) {
        // For a confirm, the seam's first line must be exactly "OK" to accept; any other text, or
        // a null answer, refuses.
        answer.accepted = answer.text == QLatin1String("OK");
        return answer;
    }
    return showMessage(site, text, true, offerToStop);
}

ScriptDialogAnswer pagePrompt(const QString& site, const QString& text, const QString& proposed,
                              bool offerToStop) {
    ScriptDialogAnswer answer;
    if (seamAnswer(QStringLiteral("page-prompt"), site, text, offerToStop, &answer)) return answer;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleFor(site));
    // Widgets created with new are owned by the dialog through the layout; they live until the
    // dialog is destroyed on return, so field and stop can still be read after exec.
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* field = new QLineEdit(proposed);
    layout->addWidget(field);
    auto* stop = offerToStop ? new QCheckBox(STOP_TEXT) : nullptr;
    if (stop) layout->addWidget(stop);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The proposed text starts selected, so typing replaces it.
    field->selectAll();
    answer.accepted = dialog.exec() == QDialog::Accepted;
    // The text is returned even on cancel; only accepted says whether it was confirmed.
    answer.text = field->text();
    answer.stopDialogs = stop && stop->isChecked();
    return answer;
}

bool pageLeave(const QString& site) {
    const QString text =
        QStringLiteral("Voulez-vous quitter cette page ? Les modifications que "
                       "vous avez apportées ne seront peut-être pas enregistrées.");
    const QString title = QStringLiteral("Quitter la page ") + site + QStringLiteral(" ?");
    QString answer;
    // Only the exact answer "Quitter" leaves the page; any other seam answer stays.
    if (answeredBySeam({QStringLiteral("page-leave"), title, text}, &answer))
        return answer == QLatin1String("Quitter");
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton,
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

QStringList pageFiles(const QString& site, bool several) {
    const QString title =
        several ? QStringLiteral("Choisir des fichiers") : QStringLiteral("Choisir un fichier");
    QString answer;
    if (answeredBySeam({QStringLiteral("page-files"), title, site}, &answer)) {
        // The seam's paths come one per line, with empty lines skipped; single-file mode keeps
        // only the first. "a\n\nb" gives [a, b], or [a] for a single file.
        QStringList paths = answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return several ? paths : paths.mid(0, 1);
    }
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Ouvrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    // Cancelling gives an empty list, the same as choosing nothing.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

} // namespace platform
