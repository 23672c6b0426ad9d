#include "platform/clock.h"

#include <QTime>

namespace platform {

QString localClockText() {
    // Asked for on every pass of the loop, the text changes once a second: it is only formatted
    // again when the second has changed.
    static int shownSecond = -1;
    static QString text;
    const int second = QTime::currentTime().msecsSinceStartOfDay() / 1000;
    if (second != shownSecond) {
        text = QTime::fromMSecsSinceStartOfDay(second * 1000).toString(QStringLiteral("HH:mm:ss"));
        shownSecond = second;
    }
    return text;
}

} // namespace platform
