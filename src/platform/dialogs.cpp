/*
 * Shows the toolkit's message box and open-file dialog, and keeps the seam each platform dialog
 * asks first. While answering is on, a dialog is recorded and takes the front of the answer queue
 * instead of opening. Switching answering on or off also empties the queue and the records, so
 * tests begin from nothing.
 */
#include "platform/dialogs.h"

#include "platform/qt_text.h"
#include "platform/top_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <deque>

namespace platform {
namespace {

// State shared by every dialog in this file; a test flips and fills it through the functions at
// the end.
bool answering = false;
std::deque<std::string> answers;
std::vector<DialogRecord> records;

// "Pages Web | *.htm | Tous | *.*" as the toolkit's "Pages Web (*.htm);;Tous (*.*)".
QString toolkitFilter(const QString& filterList) {
    QStringList parts = filterList.split(QLatin1Char('|'));
    QStringList filters;
    // Descriptions and patterns alternate, so i steps by two; a last description with no pattern
    // after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        // The toolkit separates the patterns of one filter with spaces, where the list uses ";".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace

void messageBox(const std::string& title, const std::string& text) {
    std::string ignored;
    // A message has no answer worth keeping; it is only recorded.
    if (answeredBySeam({"message", title, text}, &ignored)) return;
    QMessageBox box(QMessageBox::NoIcon, qt(title), qt(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Texts quote addresses and folders as they are: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string openFileDialog(const std::string& title, const std::string& filterList) {
    std::string path;
    if (answeredBySeam({"open-file", title, filterList}, &path)) return path;
    QFileDialog dialog(QApplication::activeWindow(), qt(title), QString(),
                       toolkitFilter(qt(filterList)));
    // Only one file can be chosen, and only one that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A rejected dialog and an empty selection both give the empty string callers take as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return utf8(dialog.selectedFiles().first());
}

bool answeredBySeam(const DialogRecord& record, std::string* answer, bool* answered) {
    if (!answering) return false;
    records.push_back(record);
    // False on an empty queue, which tells a cancel apart from a queued empty answer.
    if (answered) *answered = !answers.empty();
    if (!answers.empty()) {
        *answer = answers.front();
        answers.pop_front();
    }
    return true;
}

void answerDialogsFromQueue(bool on) {
    answering = on;
    answers.clear();
    records.clear();
}

void queueDialogAnswer(const std::string& answer) {
    answers.push_back(answer);
}

std::vector<DialogRecord> takeDialogRecords() {
    // The records are handed over and left empty, so each call returns only what happened since
    // the previous one.
    return std::exchange(records, {});
}

} // namespace platform
