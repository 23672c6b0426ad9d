#include "platform/gui/frame.h"

#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"

#include <QGroupBox>

namespace platform {

int createFrame(int number, int x, int y, int width, int height, const std::string& title) {
    auto* frame = new QGroupBox(qt(title));
    // A frame made after the controls it surrounds lies on top of them: it must not take their
    // clicks, and it paints no background over them.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setAutoFillBackground(false);
    return adoptControlAt(number, frame, x, y, width, height);
}

} // namespace platform
