// The history log's line reader on any bytes. The first byte puts up to 4 KB of text before the
// rest, so lines and line ends fall across the reader's look-ahead blocks. The lines read must be
// those a plain byte-by-byte split gives, each made valid UTF-8 as the program makes any text, and
// every read must move on.

#include "platform/io/line_reader.h"
#include "platform/text/utf8_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Lines end at CR LF, CR, LF or a zero byte; text after the last end is a line too.
std::vector<std::string> splitByHand(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c != '\r' && c != '\n' && c != '\0') {
            line += c;
            open = true;
            continue;
        }
        if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        lines.push_back(text::validUtf8(line));
        line.clear();
        open = false;
    }
    if (open) lines.push_back(text::validUtf8(line));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string bytes(data[0] * 16 + (data[0] & 15), 'h');
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);

    platform::BytesInMemory source(bytes);
    std::vector<std::string> lines;
    while (!source.atEnd()) {
        const std::size_t before = source.position();
        lines.push_back(platform::readLineFrom(source));
        require(source.position() > before);
    }
    require(platform::readLineFrom(source).empty());
    require(lines == splitByHand(bytes));
    return 0;
}
