#include "platform/io/clock.h"

#include <ctime>

namespace platform {

std::string localClockText() {
    // Asked for on every pass of the loop, the text changes once a second. Reading the local
    // time costs a look at the time zone each time, so the cheap clock tells whether the second
    // has changed first, and only then is the local time read and formatted.
    static std::time_t shownSecond = -1;
    static std::string text;
    const std::time_t second = std::time(nullptr);
    if (second != shownSecond) {
        std::tm local = {};
        char formatted[16] = {};
        if (::localtime_r(&second, &local) &&
            std::strftime(formatted, sizeof formatted, "%H:%M:%S", &local) == 8)
            text = formatted;
        shownSecond = second;
    }
    return text;
}

} // namespace platform
