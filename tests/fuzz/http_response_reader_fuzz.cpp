// The HTTP response reader on any bytes. The first byte chooses how the rest is cut into pieces,
// as a network may cut it; the body given out must not depend on the cutting, and no more may
// come once the response is complete or refused.

#include "platform/net/http_response_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using platform::HttpResponseReader;

void require(bool condition) {
    if (!condition) std::abort();
}

// Feeds the bytes in pieces of the given size (0: all at once); returns the body given out.
std::string readInPieces(const char* data, std::size_t size, std::size_t piece,
                         HttpResponseReader& reader) {
    std::string body;
    if (piece == 0) piece = size;
    for (std::size_t at = 0; at < size; at += piece) {
        const bool ended = reader.state() == HttpResponseReader::State::Complete ||
                           reader.state() == HttpResponseReader::State::Refused;
        const std::size_t before = body.size();
        reader.feed(data + at, std::min(piece, size - at), body);
        require(!ended || body.size() == before);
        require(reader.bodyBytes() == std::int64_t(body.size()));
    }
    return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    HttpResponseReader whole;
    const std::string wholeBody = readInPieces(bytes, length, 0, whole);
    HttpResponseReader cut;
    const std::string cutBody = readInPieces(bytes, length, std::size_t(data[0] % 17 + 1), cut);

    require(whole.state() == cut.state());
    require(whole.framing() == cut.framing());
    require(wholeBody == cutBody);
    const bool accepted = whole.state() == HttpResponseReader::State::Body ||
                          whole.state() == HttpResponseReader::State::Complete;
    require(accepted == (whole.framing() != HttpResponseReader::Framing::Unknown));
    require(accepted || wholeBody.empty());
    return 0;
}
