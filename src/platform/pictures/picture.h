#pragma once

// A decoded picture as plain data, the same for every toolkit. Inside platform/ only.

#include <cstdint>
#include <vector>

namespace platform {

// Pictures larger than this (4096 x 4096) are refused before any pixel memory is taken: a
// damaged header must not make us ask for gigabytes.
inline constexpr std::int64_t MAX_PICTURE_PIXELS = 16 * 1024 * 1024;

// Rows from the top, pixels from the left, each one 0xAARRGGBB in the machine's byte order with
// straight (not premultiplied) alpha: colour stays exact under any alpha, even none, so what a
// file holds is what we give. That is QImage::Format_ARGB32 as it is; a cairo surface wants the
// colour multiplied by alpha, a GdkPixbuf the bytes R, G, B, A.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width * height of them
};

inline constexpr std::uint32_t argb(int alpha, int red, int green, int blue) {
    return std::uint32_t(alpha & 0xff) << 24 | std::uint32_t(red & 0xff) << 16 |
           std::uint32_t(green & 0xff) << 8 | std::uint32_t(blue & 0xff);
}

} // namespace platform
