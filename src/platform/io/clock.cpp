#include "platform/io/clock.h"

#include "platform/text/qt/qt_text.h"

#include <QDateTime>
#include <QTime>

namespace platform {

std::string localClockText() {
    // Asked for on every pass of the loop, the text changes once a second. Reading the local
    // time costs a look at the time zone each time, so the cheap clock tells whether the second
    // has changed first, and only then is the local time read and formatted.
    static qint64 shownSecond = -1;
    static std::string text;
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second != shownSecond) {
        text = utf8(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        shownSecond = second;
    }
    return text;
}

} // namespace platform
