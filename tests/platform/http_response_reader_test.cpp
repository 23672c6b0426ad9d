// The response reader on whole responses: which body it gives out and where it stops, whatever
// pieces the bytes come in.

#include "platform/net/http_response_reader.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::HttpResponseReader;
using State = HttpResponseReader::State;
using Framing = HttpResponseReader::Framing;

// The table runs three ways: a byte at a time, seven bytes at a time, and in one piece. So every
// status line, header, chunk size and line ending is also met split across feed calls, and each
// run must end with the same state, framing and body.
TEST(HttpResponseReader, GivesOutTheBodyByItsFramingInAnyPieces) {
    struct Case {
        const char* name;
        std::string response;
        State state;
        Framing framing;
        std::string body;
    };
    // Status line shared by most cases; a case that needs another status or version writes its own
    // first line.
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // The expected body is what feed appends to the caller's string. Bytes past the framing's end
    // never reach it: "abcdef" under a length of 3 gives "abc". With no usable length and no
    // chunking, the expected state stays Body, since only the close would end it.
    const Case cases[] = {
        {"length, bytes after it ignored", ok + "Content-Length: 3\r\n\r\nabcdef", State::Complete,
         Framing::Length, "abc"},
        {"length before chunked", ok + "Transfer-Encoding: chunked\r\ncontent-length: 2\r\n\r\nxyz",
         State::Complete, Framing::Length, "xy"},
        {"a length that is no number runs until the close",
         ok + "Content-Length: 12abc\r\n\r\nall of it", State::Body, Framing::UntilClose,
         "all of it"},
        {"chunks joined, extensions and trailers skipped",
         ok +
             "Transfer-Encoding: gzip, Chunked\r\n\r\n3;x=y\r\nabc\r\n2\r\nde\r\n0\r\nT: 1\r\n\r\n",
         State::Complete, Framing::Chunked, "abcde"},
        {"a chunk size that is not hexadecimal ends the body",
         ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\nzz\r\ncd\r\n", State::Complete,
         Framing::Chunked, "ab"},
        {"a chunk size that overflows ends the body",
         ok + "Transfer-Encoding: chunked\r\n\r\n1\r\na\r\n10000000000000000\r\nb", State::Complete,
         Framing::Chunked, "a"},
        {"bare line feeds", "HTTP/1.0 302 Found\nTransfer-Encoding: chunked\n\n1\nz\n0\n\n",
         State::Complete, Framing::Chunked, "z"},
        {"until the close", "HTTP/1.0 200 OK\r\n\r\nto the end", State::Body, Framing::UntilClose,
         "to the end"},
        {"status other than 200 or 302", "HTTP/1.1 404 Not Found\r\nContent-Length: 1\r\n\r\nx",
         State::Refused, Framing::Unknown, ""},
        {"200 anywhere in the first line", "HTTP/1.1 500 Error 200\r\n\r\nx", State::Body,
         Framing::UntilClose, "x"},
        {"a head past 2048 bytes is read on",
         ok + "X-Pad: " + std::string(5000, 'p') + "\r\nContent-Length: 1\r\n\r\nq",
         State::Complete, Framing::Length, "q"},
        {"a head past the limit is refused",
         ok + "X-Pad: " + std::string(HttpResponseReader::HEAD_LIMIT, 'p') + "\r\n\r\nq",
         State::Refused, Framing::Unknown, ""},
    };
    for (const Case& c : cases) {
        // The last size equals the whole response, so the loop below makes a single feed call for
        // it.
        for (std::size_t piece : {std::size_t(1), std::size_t(7), c.response.size()}) {
            HttpResponseReader reader;
            std::string body;
            // The last piece may be shorter, because substr clamps it: a 15-byte response in
            // sevens is fed as 7, 7 and 1.
            for (std::size_t at = 0; at < c.response.size(); at += piece)
                reader.feed(std::string_view(c.response).substr(at, piece), body);
            EXPECT_EQ(reader.state(), c.state) << c.name << ", pieces of " << piece;
            EXPECT_EQ(reader.framing(), c.framing) << c.name << ", pieces of " << piece;
            EXPECT_EQ(body, c.body) << c.name << ", pieces of " << piece;
            // The count must match what was given out, e.g. 5 for "abcde" joined from chunks of 3
            // and 2, and 0 for a refused response.
            EXPECT_EQ(reader.bodyBytes(), std::int64_t(c.body.size())) << c.name;
        }
    }
}

} // namespace
