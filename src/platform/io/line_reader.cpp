#include "platform/io/line_reader.h"

#include "platform/text/utf8_text.h"

#include <algorithm>

namespace platform {

std::string readLineFrom(QIODevice& device) {
    // Looks ahead a block at a time for the line's end instead of reading byte by byte.
    std::string line;
    for (;;) {
        const QByteArray block = device.peek(4096);
        if (block.isEmpty()) break;
        const char* begin = block.constData();
        const char* stop = std::find_if(begin, begin + block.size(),
                                        [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
        line.append(begin, stop - begin);
        if (stop == begin + block.size()) {
            device.skip(block.size());
            continue;
        }
        device.skip(stop - begin + 1);
        char next = 0;
        if (*stop == '\r' && device.peek(&next, 1) == 1 && next == '\n') device.skip(1);
        break;
    }
    return text::validUtf8(line);
}

} // namespace platform
