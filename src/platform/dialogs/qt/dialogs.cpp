/*
 * Qt versions of the message box and the open-file dialog. Each goes to the seam first, otherwise
 * it runs a modal Qt dialog on the active window. The filter list is rewritten into Qt's own
 * filter syntax here instead of being parsed into FileFilter.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/gui/qt/top_window.h"
#include "platform/text/qt/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {
namespace {

// "Pages Web | *.htm | Tous | *.*" as the toolkit's "Pages Web (*.htm);;Tous (*.*)".
QString toolkitFilter(const QString& filterList) {
    QStringList parts = filterList.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts in pairs; a last description with no pattern part after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Each pair becomes "description (patterns)": "Pages Web | *.htm;*.html" gives "Pages Web
        // (*.htm *.html)".
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    // Qt separates the entries of its filter string with ";;".
    return filters.join(QStringLiteral(";;"));
}

} // namespace

void messageBox(const std::string& title, const std::string& text) {
    std::string ignored;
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
    // Only one existing file can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Anything but acceptance, or an empty selection, returns an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return utf8(dialog.selectedFiles().first());
}

} // namespace platform
