#include "platform/net/http_response_reader.h"

#include <QByteArrayView>
#include <algorithm>
#include <limits>

namespace platform {
namespace {

// The end of the head: the empty line, after CR LF or a bare LF. Returns the index just past it,
// or -1. Searching starts a few bytes back so that a terminator split across pieces is found.
qsizetype headEndIn(const QByteArray& head, qsizetype searchFrom) {
    const qsizetype from = std::max<qsizetype>(0, searchFrom - 3);
    const qsizetype crlf = head.indexOf("\r\n\r\n", from);
    const qsizetype lf = head.indexOf("\n\n", from);
    if (crlf >= 0 && (lf < 0 || crlf + 2 <= lf)) return crlf + 4;
    if (lf >= 0) return lf + 2;
    return -1;
}

// A header line's value when its name is the one asked for (any case), or no value.
bool headerValue(QByteArrayView line, QByteArrayView name, QByteArrayView* value) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
        return false;
    *value = line.sliced(colon + 1).trimmed();
    return true;
}

// A decimal length; false for anything else (empty, signs, other characters, overflow).
bool decimalLength(QByteArrayView text, qint64* length) {
    if (text.isEmpty()) return false;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        if (value > (std::numeric_limits<qint64>::max() - (c - '0')) / 10) return false;
        value = value * 10 + (c - '0');
    }
    *length = value;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A chunk size line: hexadecimal digits, then optional blanks and ";" extensions. False when it is
// not that or the size does not fit.
bool chunkSize(QByteArrayView line, qint64* size) {
    line = line.trimmed();
    qint64 value = 0;
    qsizetype i = 0;
    for (; i < line.size() && hexDigit(line[i]) >= 0; ++i) {
        if (value > (std::numeric_limits<qint64>::max() >> 4)) return false;
        value = value * 16 + hexDigit(line[i]);
    }
    if (i == 0) return false;
    const QByteArrayView rest = line.sliced(i).trimmed();
    if (!rest.isEmpty() && !rest.startsWith(';')) return false;
    *size = value;
    return true;
}

} // namespace

void HttpResponseReader::feed(const char* data, qsizetype size, QByteArray& body) {
    if (state_ == State::Head) {
        const qsizetype used = feedHead(data, size);
        data += used;
        size -= used;
    }
    if (state_ != State::Body || size <= 0) return;
    switch (framing_) {
    case Framing::UntilClose:
        giveOut(data, size, body);
        break;
    case Framing::Length: {
        const qint64 take = std::min<qint64>(remaining_, size);
        giveOut(data, take, body);
        remaining_ -= take;
        if (remaining_ == 0) state_ = State::Complete;
        break;
    }
    case Framing::Chunked:
        feedChunked(data, size, body);
        break;
    case Framing::Unknown:
        break;
    }
}

// Takes head bytes, at most up to the limit. Returns how many of the given bytes belonged to the
// head; the rest are body.
qsizetype HttpResponseReader::feedHead(const char* data, qsizetype size) {
    const qsizetype before = head_.size();
    // Four bytes past the limit, so that a head of exactly the limit still shows its end.
    const qsizetype room = HEAD_LIMIT + 4 - before;
    head_.append(data, std::min(size, room));
    const qsizetype end = headEndIn(head_, before);
    if (end >= 0) {
        takeHead(end);
        return end - before;
    }
    const qsizetype firstLineEnd = head_.indexOf('\n');
    const bool firstLineRefused = firstLineEnd >= 0 && !head_.first(firstLineEnd).contains("200") &&
                                  !head_.first(firstLineEnd).contains("302");
    if (firstLineRefused || head_.size() > HEAD_LIMIT) {
        state_ = State::Refused;
        head_ = QByteArray();
    }
    return size;
}

void HttpResponseReader::takeHead(qsizetype headEnd) {
    const QByteArrayView head = QByteArrayView(head_).first(headEnd);
    const qsizetype firstLineEnd = head.indexOf('\n');
    const QByteArrayView firstLine = head.first(firstLineEnd);
    if (!firstLine.contains(QByteArrayView("200")) && !firstLine.contains(QByteArrayView("302"))) {
        state_ = State::Refused;
        head_ = QByteArray();
        return;
    }
    bool hasLength = false;
    bool chunked = false;
    qsizetype lineStart = firstLineEnd + 1;
    while (lineStart < head.size()) {
        qsizetype lineEnd = head.indexOf('\n', lineStart);
        if (lineEnd < 0) lineEnd = head.size();
        const QByteArrayView line = head.sliced(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        QByteArrayView value;
        if (!hasLength && headerValue(line, "Content-Length", &value))
            hasLength = decimalLength(value, &remaining_);
        else if (headerValue(line, "Transfer-Encoding", &value))
            chunked = chunked || value.toByteArray().toLower().contains("chunked");
    }
    head_ = QByteArray();
    state_ = State::Body;
    if (hasLength) {
        framing_ = Framing::Length;
        if (remaining_ == 0) state_ = State::Complete;
    } else {
        framing_ = chunked ? Framing::Chunked : Framing::UntilClose;
        remaining_ = 0;
    }
}

void HttpResponseReader::feedChunked(const char* data, qsizetype size, QByteArray& body) {
    const char* const end = data + size;
    while (data < end && state_ == State::Body) {
        switch (chunkPart_) {
        case ChunkPart::SizeLine: {
            const char* newline = std::find(data, end, '\n');
            const qsizetype piece = newline - data;
            if (sizeLine_.size() + piece > SIZE_LINE_LIMIT) {
                state_ = State::Complete; // no size line is that long: the framing is broken
                return;
            }
            sizeLine_.append(data, piece);
            if (newline == end) return;
            data = newline + 1;
            endChunkSizeLine();
            break;
        }
        case ChunkPart::Data: {
            const qint64 take = std::min<qint64>(remaining_, end - data);
            giveOut(data, take, body);
            data += take;
            remaining_ -= take;
            if (remaining_ == 0) chunkPart_ = ChunkPart::DataEnd;
            break;
        }
        case ChunkPart::DataEnd:
            // The CR LF after the chunk's data; a bare LF is taken too, anything else starts the
            // next size line.
            if (*data == '\r') {
                ++data;
            } else {
                if (*data == '\n') ++data;
                chunkPart_ = ChunkPart::SizeLine;
            }
            break;
        }
    }
}

void HttpResponseReader::endChunkSizeLine() {
    qint64 size = 0;
    const bool valid = chunkSize(sizeLine_, &size);
    sizeLine_.clear();
    // The last chunk (size 0) ends the body, and so does a size that is no size: what came stays.
    if (!valid || size == 0) {
        state_ = State::Complete;
        return;
    }
    remaining_ = size;
    chunkPart_ = ChunkPart::Data;
}

void HttpResponseReader::giveOut(const char* data, qsizetype size, QByteArray& body) {
    body.append(data, size);
    bodyBytes_ += size;
}

} // namespace platform
