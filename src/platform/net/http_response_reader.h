#pragma once

// Reads an HTTP/1.1 response as its bytes arrive, whatever pieces they come in: the status line
// and headers, then the body by its framing. It holds no socket and no file: bytes in, body bytes
// out, so that anything a server may send can be fed to it.
//
//   head     status line and headers, up to the empty line; read on past the first 2048 bytes,
//            up to HEAD_LIMIT bytes, then the response is refused
//   accepted the status line (the first line) holds "200" or "302" anywhere
//   framing  Content-Length (decimal) gives the length; without it, a Transfer-Encoding that
//            names chunked makes the body chunked (hexadecimal size lines, the CR LF after each
//            chunk skipped, a chunk of size 0 ends it, trailers ignored); without either, the body
//            runs until the connection closes. A chunk size that is not hexadecimal or overflows
//            ends the body with what came.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class HttpResponseReader {
public:
    static constexpr std::size_t HEAD_LIMIT = 64 * 1024;

    enum class State {
        Head,     // the head is still coming
        Body,     // accepted; body bytes are coming
        Complete, // the body ended as its framing says (length reached, last chunk)
        Refused,  // the status line holds neither "200" nor "302", or the head is too long
    };
    enum class Framing { Unknown, Length, Chunked, UntilClose };

    // Takes the next bytes from the connection. The body bytes found in them are appended to
    // body; bytes after the end of the body are ignored.
    void feed(const char* data, std::size_t size, std::string& body);
    void feed(std::string_view bytes, std::string& body) { feed(bytes.data(), bytes.size(), body); }

    State state() const { return state_; }
    // Known once the head is complete and accepted.
    Framing framing() const { return framing_; }
    // Body bytes given out so far.
    std::int64_t bodyBytes() const { return bodyBytes_; }

private:
    // Where a chunked body stands.
    enum class ChunkPart { SizeLine, Data, DataEnd };
    static constexpr std::size_t SIZE_LINE_LIMIT = 4096;

    std::size_t feedHead(const char* data, std::size_t size);
    void takeHead(std::size_t headEnd);
    void feedChunked(const char* data, std::size_t size, std::string& body);
    void endChunkSizeLine();
    void giveOut(const char* data, std::size_t size, std::string& body);

    State state_ = State::Head;
    Framing framing_ = Framing::Unknown;
    std::int64_t bodyBytes_ = 0;
    std::string head_;
    // Length: body bytes still to come; Chunked: bytes left in the current chunk.
    std::int64_t remaining_ = 0;
    ChunkPart chunkPart_ = ChunkPart::SizeLine;
    std::string sizeLine_;
};

} // namespace platform
