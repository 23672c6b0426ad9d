#pragma once

// Lines of text from any source of bytes: the reader behind the numbered files, on its own so
// that it can be driven with bytes in memory.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Bytes read in order, looked at before they are taken.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The bytes at hand from the position on, without moving: at least one while any are left,
    // none at the end of the data. Valid until the next call.
    virtual std::string_view peek() = 0;
    // Moves the position on by count bytes, at most as many as peek() gave.
    virtual void skip(std::size_t count) = 0;
};

// Bytes in memory, handed out at most blockSize at a time, so that a reader meets the edges of
// blocks as it does in a file.
class BytesInMemory final : public ByteSource {
public:
    explicit BytesInMemory(std::string_view bytes, std::size_t blockSize = 4096);
    std::string_view peek() override;
    void skip(std::size_t count) override;
    std::size_t position() const { return position_; }
    bool atEnd() const { return position_ >= bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t blockSize_;
    std::size_t position_ = 0;
};

// One line from the source's position: ends at CR LF, CR, LF or a zero byte, as valid UTF-8
// (invalid parts as U+FFFD), without its end. The source is left after the line's end; at the
// end of the data, the empty text.
std::string readLineFrom(ByteSource& source);

} // namespace platform
