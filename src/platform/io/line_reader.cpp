#include "platform/io/line_reader.h"

#include "platform/text/utf8_text.h"

#include <algorithm>

namespace platform {

BytesInMemory::BytesInMemory(std::string_view bytes, std::size_t blockSize)
    : bytes_(bytes), blockSize_(std::max<std::size_t>(blockSize, 1)) {}

std::string_view BytesInMemory::peek() {
    return atEnd() ? std::string_view() : bytes_.substr(position_, blockSize_);
}

void BytesInMemory::skip(std::size_t count) {
    position_ = std::min(bytes_.size(), position_ + count);
}

std::string readLineFrom(ByteSource& source) {
    // Takes the bytes at hand a block at a time instead of byte by byte.
    std::string line;
    for (;;) {
        const std::string_view block = source.peek();
        if (block.empty()) break;
        const auto stop = std::find_if(block.begin(), block.end(),
                                       [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
        line.append(block.begin(), stop);
        if (stop == block.end()) {
            source.skip(block.size());
            continue;
        }
        const bool carriageReturn = *stop == '\r';
        source.skip(std::size_t(stop - block.begin()) + 1);
        // The LF of a CR LF may be the first byte of the next block.
        if (carriageReturn) {
            const std::string_view next = source.peek();
            if (!next.empty() && next.front() == '\n') source.skip(1);
        }
        break;
    }
    return text::validUtf8(line);
}

} // namespace platform
