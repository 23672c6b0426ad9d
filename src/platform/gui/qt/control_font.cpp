#include "platform/gui/control_font.h"

#include <QApplication>
#include <QFont>

namespace platform {

void useDialogFontForControls() {
    // Control sizes are fixed pixel sizes made for an 8-point dialog font at 96 dpi, 11 pixels
    // high. A sans with the metrics of Arial at those 11 pixels fills them the same way; the
    // desktop's default font is wider and cuts texts.
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    QApplication::setFont(font);
}

} // namespace platform
