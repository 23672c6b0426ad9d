#pragma once

// Lines of text from any device: the reader behind the numbered files, on its own so that it
// can be driven with bytes in memory.

#include <QIODevice>
#include <string>

namespace platform {

// One line from the device's position: ends at CR LF, CR, LF or a zero byte, as valid UTF-8
// (invalid parts as U+FFFD), without its end. The device is left after the line's end; at the end
// of the data, the empty text.
std::string readLineFrom(QIODevice& device);

} // namespace platform
