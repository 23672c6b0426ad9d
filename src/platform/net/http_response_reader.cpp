#include "platform/net/http_response_reader.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

constexpr std::size_t NOT_FOUND = std::string_view::npos;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return asciiLower(x) == asciiLower(y); }) != text.end();
}

bool acceptedStatusLine(std::string_view line) {
    return line.find("200") != NOT_FOUND || line.find("302") != NOT_FOUND;
}

// The end of the head: the empty line, after CR LF or a bare LF. Returns the index just past it,
// or NOT_FOUND. Searching starts a few bytes back so that a terminator split across pieces is
// found.
std::size_t headEndIn(std::string_view head, std::size_t searchFrom) {
    const std::size_t from = searchFrom < 3 ? 0 : searchFrom - 3;
    const std::size_t crlf = head.find("\r\n\r\n", from);
    const std::size_t lf = head.find("\n\n", from);
    if (crlf != NOT_FOUND && (lf == NOT_FOUND || crlf + 2 <= lf)) return crlf + 4;
    if (lf != NOT_FOUND) return lf + 2;
    return NOT_FOUND;
}

// A header line's value when its name is the one asked for (any case), or no value.
bool headerValue(std::string_view line, std::string_view name, std::string_view* value) {
    const std::size_t colon = line.find(':');
    if (colon == NOT_FOUND || !sameIgnoringCase(trimmed(line.substr(0, colon)), name)) return false;
    *value = trimmed(line.substr(colon + 1));
    return true;
}

// A decimal length; false for anything else (empty, signs, other characters, overflow).
bool decimalLength(std::string_view text, std::int64_t* length) {
    if (text.empty()) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return false;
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
bool chunkSize(std::string_view line, std::int64_t* size) {
    line = trimmed(line);
    std::int64_t value = 0;
    std::size_t i = 0;
    for (; i < line.size() && hexDigit(line[i]) >= 0; ++i) {
        if (value > (std::numeric_limits<std::int64_t>::max() >> 4)) return false;
        value = value * 16 + hexDigit(line[i]);
    }
    if (i == 0) return false;
    const std::string_view rest = trimmed(line.substr(i));
    if (!rest.empty() && rest.front() != ';') return false;
    *size = value;
    return true;
}

} // namespace

void HttpResponseReader::feed(const char* data, std::size_t size, std::string& body) {
    if (state_ == State::Head) {
        const std::size_t used = feedHead(data, size);
        data += used;
        size -= used;
    }
    if (state_ != State::Body || size == 0) return;
    switch (framing_) {
    case Framing::UntilClose:
        giveOut(data, size, body);
        break;
    case Framing::Length: {
        const std::size_t take =
            std::size_t(std::min<std::int64_t>(remaining_, std::int64_t(size)));
        giveOut(data, take, body);
        remaining_ -= std::int64_t(take);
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
std::size_t HttpResponseReader::feedHead(const char* data, std::size_t size) {
    const std::size_t before = head_.size();
    // Four bytes past the limit, so that a head of exactly the limit still shows its end.
    const std::size_t room = HEAD_LIMIT + 4 - before;
    head_.append(data, std::min(size, room));
    const std::size_t end = headEndIn(head_, before);
    if (end != NOT_FOUND) {
        takeHead(end);
        return end - before;
    }
    const std::size_t firstLineEnd = head_.find('\n');
    const bool firstLineRefused =
        firstLineEnd != NOT_FOUND &&
        !acceptedStatusLine(std::string_view(head_).substr(0, firstLineEnd));
    if (firstLineRefused || head_.size() > HEAD_LIMIT) {
        state_ = State::Refused;
        head_ = std::string();
    }
    return size;
}

void HttpResponseReader::takeHead(std::size_t headEnd) {
    const std::string_view head = std::string_view(head_).substr(0, headEnd);
    const std::size_t firstLineEnd = head.find('\n');
    if (!acceptedStatusLine(head.substr(0, firstLineEnd))) {
        state_ = State::Refused;
        head_ = std::string();
        return;
    }
    bool hasLength = false;
    bool chunked = false;
    std::size_t lineStart = firstLineEnd + 1;
    while (lineStart < head.size()) {
        std::size_t lineEnd = head.find('\n', lineStart);
        if (lineEnd == NOT_FOUND) lineEnd = head.size();
        const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        std::string_view value;
        if (!hasLength && headerValue(line, "Content-Length", &value))
            hasLength = decimalLength(value, &remaining_);
        else if (headerValue(line, "Transfer-Encoding", &value))
            chunked = chunked || containsIgnoringCase(value, "chunked");
    }
    head_ = std::string();
    state_ = State::Body;
    if (hasLength) {
        framing_ = Framing::Length;
        if (remaining_ == 0) state_ = State::Complete;
    } else {
        framing_ = chunked ? Framing::Chunked : Framing::UntilClose;
        remaining_ = 0;
    }
}

void HttpResponseReader::feedChunked(const char* data, std::size_t size, std::string& body) {
    const char* const end = data + size;
    while (data < end && state_ == State::Body) {
        switch (chunkPart_) {
        case ChunkPart::SizeLine: {
            const char* newline = std::find(data, end, '\n');
            const std::size_t piece = std::size_t(newline - data);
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
            const std::size_t take =
                std::size_t(std::min<std::int64_t>(remaining_, std::int64_t(end - data)));
            giveOut(data, take, body);
            data += take;
            remaining_ -= std::int64_t(take);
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
    std::int64_t size = 0;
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

void HttpResponseReader::giveOut(const char* data, std::size_t size, std::string& body) {
    body.append(data, size);
    bodyBytes_ += std::int64_t(size);
}

} // namespace platform
