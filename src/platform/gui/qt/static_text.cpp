/*
 * Makes a single-line plain-text label, left-aligned or centred, vertically centred and optionally
 * framed as a sunken panel, and registers it as a numbered control.
 */
#include "platform/gui/static_text.h"

#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"

#include <QLabel>

namespace platform {

int createStaticText(int number, int x, int y, int width, int height, const std::string& text,
                     TextLook look) {
    auto* label = new QLabel;
    // Plain text, so markup characters in the text are shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment((look.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    if (look.sunkenBorder) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setText(qt(text));
    return adoptControlAt(number, label, x, y, width, height);
}

} // namespace platform
