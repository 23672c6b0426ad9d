#pragma once

// Small readers for the numbers in picture headers, shared by the decoders. Private to pictures/.

#include "platform/pictures/picture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Zero when the field would lie past the end.
inline std::uint32_t littleEndian32(const std::string& bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < 4) return 0;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline std::uint16_t littleEndian16(const std::string& bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < 2) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline bool acceptablePictureSize(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= std::uint64_t(MAX_PICTURE_PIXELS) &&
           height <= std::uint64_t(MAX_PICTURE_PIXELS) &&
           width * height <= std::uint64_t(MAX_PICTURE_PIXELS);
}

} // namespace platform
