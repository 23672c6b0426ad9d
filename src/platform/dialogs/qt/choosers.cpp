/*
 * Qt versions of the colour and folder choosers. Each is answered by the seam first, otherwise by
 * Qt's static dialogs parented on the active window.
 */
#include "platform/dialogs/choosers.h"

#include "platform/dialogs/dialogs.h"
#include "platform/text/qt/qt_text.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace platform {

int chooseColour(int presetColour) {
    std::string answer;
    if (answeredBySeam({"colour", "", std::to_string(presetColour)}, &answer)) {
        bool isNumber = false;
        const int colour = qt(answer).toInt(&isNumber);
        // toInt either accepts the whole string as a number or reports failure, so "abc" gives -1,
        // the cancel value.
        return isNumber ? colour : -1;
    }
    // Same packing as the GTK chooser, with red in the low byte: 0x00FF00 gives green 255.
    const QColor preset(presetColour & 255, (presetColour >> 8) & 255, (presetColour >> 16) & 255);
    const QColor chosen = QColorDialog::getColor(preset, QApplication::activeWindow());
    // getColor returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid()) return -1;
    return chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
}

std::string chooseFolder(const std::string& title, const std::string& startFolder) {
    std::string answer;
    if (answeredBySeam({"folder", title, startFolder}, &answer)) return answer;
    const QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), qt(title), qt(startFolder));
    // A cancelled dialog gives an empty string, which stays empty; separators are turned into the
    // platform's own.
    return utf8(QDir::toNativeSeparators(folder));
}

} // namespace platform
