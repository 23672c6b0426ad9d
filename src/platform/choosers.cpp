/*
 * Shows the toolkit's colour and folder choosers unless the dialog seam answers first. A colour
 * crosses as one int, red + 256 × green + 65536 × blue; it is unpacked into a QColor for the
 * dialog and packed back from the choice.
 */
#include "platform/choosers.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace platform {

int chooseColour(int presetColour) {
    QString answer;
    if (answeredBySeam({QStringLiteral("colour"), QString(), QString::number(presetColour)},
                       &answer)) {
        bool isNumber = false;
        const int colour = answer.toInt(&isNumber);
        // An answer that is not a decimal number counts as a cancel, and so does the empty answer
        // an empty queue leaves.
        return isNumber ? colour : -1;
    }
    // For example, 4259584 (0 + 256 × 255 + 65536 × 64) unpacks to red 0, green 255 and blue 64.
    const QColor preset(presetColour & 255, (presetColour >> 8) & 255, (presetColour >> 16) & 255);
    const QColor chosen = QColorDialog::getColor(preset, QApplication::activeWindow());
    if (!chosen.isValid()) return -1;
    return chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
}

QString chooseFolder(const QString& title) {
    QString answer;
    if (answeredBySeam({QStringLiteral("folder"), title, QString()}, &answer)) return answer;
    const QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
    // The toolkit returns "/" separators; on Windows, "C:/a" comes back as "C:\a".
    return folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder);
}

} // namespace platform
