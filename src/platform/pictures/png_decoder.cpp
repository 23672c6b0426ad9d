// PNG through libpng, every colour type and depth, to straight ARGB.

#include "platform/pictures/header_reading.h"
#include "platform/pictures/picture_decoders.h"

#include <bit>
#include <csetjmp>
#include <cstring>
#include <png.h>

namespace platform {

namespace {

struct MemoryReader {
    const png_byte* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "unexpected end of data");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// libpng reports through these instead of printing; an error ends the decoding by longjmp.
void onPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

// Owns the libpng structures, so that they are released however the decoding ends.
struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngSession() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// Asks libpng for 8-bit samples laid out as our 0xAARRGGBB words, whatever the file holds:
// palette, grey levels of 1 to 16 bits, a transparent colour, 16-bit channels.
void requestArgb(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Opaque files get a full alpha byte; files with alpha keep theirs.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    if constexpr (std::endian::native == std::endian::little)
        png_set_bgr(png); // the word's bytes in memory: B, G, R, A
    else
        png_set_swap_alpha(png); // A, R, G, B
}

// Everything between setjmp and a possible longjmp lives in the caller or in libpng, so the
// jump skips no destructor.
bool readPng(PngSession& session, MemoryReader& reader, Picture& picture) {
    png_structp png = session.png;
    png_infop info = session.info;
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!acceptablePictureSize(width, height)) return false;

    requestArgb(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;

    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.assign(static_cast<size_t>(width) * height, 0);
    // Interlaced files are read pass by pass into the same rows, which fills them in.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png,
                         reinterpret_cast<png_bytep>(picture.pixels.data() + size_t(y) * width),
                         nullptr);
    return true;
}

} // namespace

std::optional<Picture> decodePng(const std::string& bytes) {
    if (sniffPictureFormat(bytes) != PictureFormat::Png) return {};
    PngSession session;
    session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!session.png) return {};
    session.info = png_create_info_struct(session.png);
    if (!session.info) return {};
    MemoryReader reader{reinterpret_cast<const png_byte*>(bytes.data()), bytes.size(), 0};
    Picture picture;
    if (!readPng(session, reader, picture)) return {};
    return picture;
}

} // namespace platform
