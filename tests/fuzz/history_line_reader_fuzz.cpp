// The history log's line reader on any bytes. The first byte puts up to 4 KB of text before the
// rest, so lines and line ends fall across the reader's look-ahead blocks. The lines read must be
// those a plain byte-by-byte split gives, and every read must move on.

#include "platform/line_reader.h"

#include <QBuffer>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Lines end at CR LF, CR, LF or a zero byte; text after the last end is a line too.
QStringList splitByHand(const QByteArray& bytes) {
    QStringList lines;
    QByteArray line;
    bool open = false;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c != '\r' && c != '\n' && c != '\0') {
            line += c;
            open = true;
            continue;
        }
        if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        lines << QString::fromUtf8(line);
        line.clear();
        open = false;
    }
    if (open) lines << QString::fromUtf8(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    QByteArray bytes(data[0] * 16 + (data[0] & 15), 'h');
    bytes.append(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QStringList lines;
    while (!device.atEnd()) {
        const qint64 before = device.pos();
        lines << platform::readLineFrom(device);
        require(device.pos() > before);
    }
    require(platform::readLineFrom(device).isEmpty());
    require(lines == splitByHand(bytes));
    return 0;
}
