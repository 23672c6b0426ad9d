// Pictures: decoding every PNG flavour through libpng, and loading files under numbers.

#include "platform/numbers.h"
#include "platform/pictures/picture_decoders.h"
#include "platform/pictures/picture_registry.h"
#include "platform/pictures/pictures.h"
#include "support/browser_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace {

using platform::FIRST_ASSIGNED_NUMBER;
using platform::NEW_NUMBER;
using platform::NO_OBJECT;
using platform::Picture;
using Bytes = std::string;

// --- colours and pictures as plain words --------------------------------------------------------

constexpr std::uint32_t rgba(int red, int green, int blue, int alpha) {
    // platform::argb takes alpha first. rgba reorders the arguments so the tables below read red,
    // green, blue, alpha.
    return platform::argb(alpha, red, green, blue);
}
constexpr std::uint32_t rgb(int red, int green, int blue) {
    return rgba(red, green, blue, 255);
}
// The extractors take the colour as alpha in the top byte, then red, green and blue; rgb(5, 160,
// 90) has 255 in its top byte.
int alphaOf(std::uint32_t colour) {
    return int(colour >> 24);
}
int redOf(std::uint32_t colour) {
    return int(colour >> 16 & 0xff);
}
int greenOf(std::uint32_t colour) {
    return int(colour >> 8 & 0xff);
}
int blueOf(std::uint32_t colour) {
    return int(colour & 0xff);
}

// Pixels are stored row by row, width to a row: (3, 4) in a 16-wide picture is index 67. at()
// throws past the end, so a short pixel vector fails the test instead of being read past.
std::uint32_t pixelAt(const Picture& picture, int x, int y) {
    return picture.pixels.at(std::size_t(y) * picture.width + x);
}

struct Size {
    int width = 0, height = 0;
    // A size with either side zero or below marks a file case whose load must fail.
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct Point {
    int x = 0, y = 0;
};

// A picture of one colour, to be written out in the file formats below.
struct Canvas {
    int width, height;
    std::function<std::uint32_t(int x, int y)> colour;
};

// The colour is captured by value, so the canvas stays usable after this call returns.
Canvas filled(int width, int height, std::uint32_t colour) {
    return {width, height, [colour](int, int) { return colour; }};
}

// --- PNG files written sample by sample, every flavour libpng may meet ---

enum PngColour { GREY = 0, RGB = 2, PALETTE = 3, GREY_ALPHA = 4, RGBA = 6 };

// Most significant byte first, as PNG stores lengths, sizes and checksums; char() keeps the low
// eight bits of each shift, so 13 gives 00 00 00 0d.
Bytes bigEndian32(std::uint32_t value) {
    Bytes out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(value >> (24 - 8 * i));
    return out;
}

// Least significant byte first, as BMP and ICO headers store their fields.
Bytes littleEndian32(std::uint32_t value) {
    Bytes out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(value >> (8 * i));
    return out;
}

Bytes littleEndian16(std::uint16_t value) {
    return {char(value), char(value >> 8)};
}

// A chunk is the data's length, then type and data, then a zlib CRC-32 over type and data only;
// the length is left out of the checksum.
Bytes pngChunk(const char* type, const Bytes& data) {
    Bytes body = Bytes(type, 4) + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return bigEndian32(std::uint32_t(data.size())) + body + bigEndian32(std::uint32_t(crc));
}

// compressBound gives room for the largest possible output; the buffer is then trimmed to the size
// compress wrote back.
Bytes zlibStream(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    out.resize(size);
    return out;
}

// The thirteen IHDR bytes: width, height, bit depth, colour type, compression and filter method
// (both 0), then interlace 0 or 1.
Bytes pngHeader(std::uint32_t width, std::uint32_t height, int colour, int depth, bool interlaced) {
    Bytes data = bigEndian32(width) + bigEndian32(height);
    data += char(depth);
    data += char(colour);
    data += Bytes(2, '\0'); // deflate, adaptive filters
    data += char(interlaced ? 1 : 0);
    return pngChunk("IHDR", data);
}

const Bytes PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

// samples gives a pixel's channel values at the file's bit depth, in PNG channel order; expected
// gives the ARGB value the decoder must produce for that pixel.
struct PngRecipe {
    const char* label;
    int width, height, colour, depth;
    bool interlaced;
    Bytes palette;      // PLTE: three bytes an entry
    Bytes transparency; // tRNS
    std::function<std::vector<int>(int x, int y)> samples;
    std::function<std::uint32_t(int x, int y)> expected;
};

// One filtered row (filter "none") holding the pixels at xs of row y, packed at the bit depth.
Bytes packRow(const PngRecipe& recipe, const std::vector<int>& xs, int y) {
    // Each row starts with its filter-type byte, 0 for none, so the samples go in unchanged.
    Bytes row(1, '\0');
    unsigned pending = 0;
    int pendingBits = 0;
    for (int x : xs)
        for (int sample : recipe.samples(x, y)) {
            if (recipe.depth == 16) {
                row += char(sample >> 8);
                row += char(sample);
            } else if (recipe.depth == 8) {
                row += char(sample);
            } else {
                // Depths under eight pack samples from the most significant bit down; at depth 2,
                // four samples fill one byte.
                pending = (pending << recipe.depth) | unsigned(sample);
                pendingBits += recipe.depth;
                if (pendingBits == 8) row += char(pending), pending = 0, pendingBits = 0;
            }
        }
    // Leftover bits go to the top of a last byte. Nine 1-bit pixels leave one pending bit, shifted
    // left by 7.
    if (pendingBits) row += char(pending << (8 - pendingBits));
    return row;
}

Bytes encodePng(const PngRecipe& recipe) {
    // First column and row of a pass, and its steps across and down.
    struct Pass {
        int x0, y0, dx, dy;
    };
    // The seven Adam7 passes in order; each pass forms its own reduced picture, and its rows are
    // written one after another.
    const std::vector<Pass> adam7 = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const std::vector<Pass> passes = recipe.interlaced ? adam7 : std::vector<Pass>{{0, 0, 1, 1}};
    Bytes raw;
    for (const Pass& pass : passes) {
        std::vector<int> xs;
        for (int x = pass.x0; x < recipe.width; x += pass.dx)
            xs.push_back(x);
        // A pass with no columns writes no rows, not even filter bytes: in a 3-wide picture the
        // pass starting at x 4 adds nothing. A pass whose first row is past the height also adds
        // nothing, through the empty row loop.
        if (xs.empty()) continue;
        for (int y = pass.y0; y < recipe.height; y += pass.dy)
            raw += packRow(recipe, xs, y);
    }
    Bytes png = PNG_SIGNATURE;
    png += pngHeader(recipe.width, recipe.height, recipe.colour, recipe.depth, recipe.interlaced);
    // PLTE comes before tRNS and both come before IDAT; each is written only when the recipe holds
    // bytes for it.
    if (!recipe.palette.empty()) png += pngChunk("PLTE", recipe.palette);
    if (!recipe.transparency.empty()) png += pngChunk("tRNS", recipe.transparency);
    png += pngChunk("IDAT", zlibStream(raw));
    png += pngChunk("IEND", {});
    return png;
}

// The palette recipe's expected colours: its PLTE entries red, green, blue and white, with the
// tRNS alphas 255, 0 and 0x80. The fourth entry has no tRNS byte, so it stays opaque.
const std::uint32_t PALETTE_COLOURS[] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 0),
                                         rgba(0, 0, 255, 0x80), rgba(255, 255, 255, 255)};

// The 16-bit samples are the 8-bit values times 257, so the high byte equals the expected channel.
// 0x40 becomes 0x4040, and the grey level 0x12 becomes 0x1212, which matches the tRNS level and
// turns that one pixel see-through.
std::vector<PngRecipe> pngRecipes() {
    // clang-format off
    return {
        {"8-bit RGBA", 4, 3, RGBA, 8, false, {}, {},
         [](int x, int y) { return std::vector<int>{x * 60, y * 100, 77, 40 + x * 50}; },
         [](int x, int y) { return rgba(x * 60, y * 100, 77, 40 + x * 50); }},
        {"8-bit RGB, interlaced, sizes not a multiple of 8", 11, 9, RGB, 8, true, {}, {},
         [](int x, int y) { return std::vector<int>{x * 20, y * 25, (x * y) % 256}; },
         [](int x, int y) { return rgb(x * 20, y * 25, (x * y) % 256); }},
        {"2-bit palette with transparent entries", 5, 3, PALETTE, 2, false,
         Bytes("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12),
         Bytes("\xff\x00\x80", 3), // the fourth entry has none: opaque
         [](int x, int y) { return std::vector<int>{(x + y) % 4}; },
         [](int x, int y) { return PALETTE_COLOURS[(x + y) % 4]; }},
        {"1-bit grey, row ends inside a byte", 9, 2, GREY, 1, false, {}, {},
         [](int x, int y) { return std::vector<int>{(x + y) % 2}; },
         [](int x, int y) { return (x + y) % 2 ? rgb(255, 255, 255) : rgb(0, 0, 0); }},
        {"16-bit grey with a transparent level", 3, 3, GREY, 16, false, {},
         Bytes("\x12\x12", 2),
         [](int x, int y) { return std::vector<int>{(x == 1 && y == 1 ? 0x12 : 0x40 * x) * 257}; },
         [](int x, int y) { return x == 1 && y == 1 ? rgba(0x12, 0x12, 0x12, 0)
                                                    : rgb(0x40 * x, 0x40 * x, 0x40 * x); }},
        {"8-bit grey with alpha", 4, 4, GREY_ALPHA, 8, false, {}, {},
         [](int x, int y) { return std::vector<int>{x * 40, 255 - y * 60}; },
         [](int x, int y) { return rgba(x * 40, x * 40, x * 40, 255 - y * 60); }},
        {"16-bit RGB, interlaced", 6, 5, RGB, 16, true, {}, {},
         [](int x, int y) { return std::vector<int>{x * 40 * 257, y * 50 * 257, 0xffff}; },
         [](int x, int y) { return rgb(x * 40, y * 50, 255); }},
    };
    // clang-format on
}

// Each recipe is encoded, decoded and checked for size and for every pixel. An ASSERT ends the
// whole test at the first mismatch; SCOPED_TRACE names the recipe.
TEST(PngDecoding, EveryColourTypeAndDepthComesOutAsArgb32) {
    for (const PngRecipe& recipe : pngRecipes()) {
        SCOPED_TRACE(recipe.label);
        std::optional<Picture> image = platform::decodePng(encodePng(recipe));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, recipe.width);
        ASSERT_EQ(image->height, recipe.height);
        // One ARGB value per pixel, no padding: a 4 x 3 picture gives 12.
        EXPECT_EQ(image->pixels.size(), std::size_t(recipe.width * recipe.height));
        for (int y = 0; y < recipe.height; ++y)
            for (int x = 0; x < recipe.width; ++x)
                ASSERT_EQ(pixelAt(*image, x, y), recipe.expected(x, y)) << "at " << x << "," << y;
    }
}

// --- bytes of the other kinds, written here as the usual writers do ---

Bytes pngOf(const Canvas& canvas) {
    // A canvas is always written as non-interlaced 8-bit RGBA. The lambda captures the canvas by
    // reference, which holds because encodePng runs within this call. expected stays empty, as
    // only the bytes are used.
    return encodePng({"",
                      canvas.width,
                      canvas.height,
                      RGBA,
                      8,
                      false,
                      {},
                      {},
                      [&canvas](int x, int y) {
                          const std::uint32_t c = canvas.colour(x, y);
                          return std::vector<int>{redOf(c), greenOf(c), blueOf(c), alphaOf(c)};
                      },
                      {}});
}

// Calls name only the fields they change, as in {.quality = 95}; the rest keep these defaults.
struct JpegWriting {
    int quality = 75;
    bool grey = false;
    bool progressive = false;
};

Bytes jpegOf(const Canvas& canvas, JpegWriting how) {
    // libjpeg wants the error manager set before create, and the image fields set before
    // jpeg_set_defaults, which reads in_color_space. Quality and progression come after the
    // defaults, which would otherwise overwrite them.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the output buffer and fills in buffer and size; they hold the whole
    // file once compression finishes.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(canvas.width);
    info.image_height = JDIMENSION(canvas.height);
    info.input_components = how.grey ? 1 : 3;
    info.in_color_space = how.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, how.quality, TRUE);
    if (how.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row;
    // next_scanline grows by one per written row, so it doubles as the y of the row being built.
    while (info.next_scanline < info.image_height) {
        row.clear();
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint32_t c = canvas.colour(x, int(info.next_scanline));
            if (how.grey) {
                // A grey file takes the green channel as its level; the grey canvases here have
                // equal channels.
                row.push_back(JSAMPLE(greenOf(c)));
            } else {
                row.insert(row.end(), {JSAMPLE(redOf(c)), JSAMPLE(greenOf(c)), JSAMPLE(blueOf(c))});
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing writes the end of the file into the buffer; destroying afterwards releases the
    // compressor but not the buffer, which is freed once copied.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// A bitmap file: its header, a BITMAPINFOHEADER, the palette and the rows as given.
Bytes bmpFile(int width, int height, int bits, std::uint32_t colours, const Bytes& palette,
              const Bytes& rows) {
    // Pixel data starts after the 14-byte file header, the 40-byte info header and the palette.
    const std::uint32_t pixelsAt = 14 + 40 + std::uint32_t(palette.size());
    // In order: file size, reserved, pixel offset, info size, width, height, one plane, bits,
    // compression 0, image size, two resolutions, colours used, important colours 0.
    return "BM" + littleEndian32(pixelsAt + std::uint32_t(rows.size())) + littleEndian32(0) +
           littleEndian32(pixelsAt) + littleEndian32(40) + littleEndian32(std::uint32_t(width)) +
           littleEndian32(std::uint32_t(height)) + littleEndian16(1) +
           littleEndian16(std::uint16_t(bits)) + littleEndian32(0) +
           littleEndian32(std::uint32_t(rows.size())) + littleEndian32(2835) +
           littleEndian32(2835) + littleEndian32(colours) + littleEndian32(0) + palette + rows;
}

// Rows of 24-bit pixels, B, G, R, each row padded to four bytes; the bottom row first, or the
// top one when the height is given negative.
Bytes bmpOf(const Canvas& canvas, bool topDown = false) {
    Bytes rows;
    for (int i = 0; i < canvas.height; ++i) {
        // Bottom-up by default: the first row written (i = 0) is y = height - 1.
        const int y = topDown ? i : canvas.height - 1 - i;
        Bytes row;
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint32_t c = canvas.colour(x, y);
            row += {char(blueOf(c)), char(greenOf(c)), char(redOf(c))};
        }
        // Rows are padded to a multiple of four bytes: 30 pixels of three bytes make 90, padded to
        // 92.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        rows += row;
    }
    // A negative height marks the rows as top row first.
    return bmpFile(canvas.width, topDown ? -canvas.height : canvas.height, 24, 0, {}, rows);
}

// Keeping more than the bytes hold returns them unchanged.
Bytes cut(Bytes bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

Bytes randomBytes() {
    // A fixed seed gives the same 1024 bytes on every run, so a failing case repeats.
    std::mt19937 generator(20240611);
    Bytes bytes(1024, '\0');
    for (char& byte : bytes)
        byte = char(generator());
    bytes[0] = 'Z'; // the start of no known format
    return bytes;
}

// A progressive JPEG (which the library decodes into a buffer for the whole picture) whose
// frame header is made to name the given size.
Bytes progressiveJpeg(std::uint16_t width, std::uint16_t height) {
    // A real 16 x 16 progressive file; only the size in its frame header is rewritten below.
    Bytes bytes = jpegOf(filled(16, 16, rgb(30, 60, 90)), {.progressive = true});
    // Walks the segments up to the progressive frame header (SOF2): marker, length, precision,
    // then height and width, big-endian.
    for (std::size_t at = 2; at + 9 <= bytes.size();
         at += 2 + (std::uint8_t(bytes[at + 2]) << 8 | std::uint8_t(bytes[at + 3]))) {
        // The walk starts past the two-byte start marker. Each step skips the marker's two bytes
        // plus the segment length, which counts itself but not the marker. The at + 9 bound keeps
        // the width's bytes inside the file.
        if (std::uint8_t(bytes[at + 1]) != 0xc2) continue;
        // Height sits five and six bytes past the marker, and width seven and eight, after the
        // marker, the length and the precision.
        bytes[at + 5] = char(height >> 8), bytes[at + 6] = char(height);
        bytes[at + 7] = char(width >> 8), bytes[at + 8] = char(width);
        return bytes;
    }
    // With no frame header found, the test fails but an empty result is still returned, so callers
    // carry on.
    ADD_FAILURE() << "no progressive frame header";
    return {};
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is the process's peak resident size in KiB and never goes down, so a
    // later difference shows only a new peak.
    return usage.ru_maxrss;
}

TEST(JpegDecoding, HugeProgressivePictureIsRefusedFromItsHeaderAlone) {
    const std::optional<Picture> small = platform::decodeJpeg(progressiveJpeg(16, 16));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 16);
    EXPECT_EQ(small->height, 16);

    // 20000 x 20000 would have the library take about a gigabyte and fill it before any row.
    const Bytes huge = progressiveJpeg(20000, 20000);
    const long peakBefore = peakResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    // The size alone must cause the refusal: the half-second bound and the 32 MiB bound on the new
    // peak both fail if the decoder allocates for 20000 x 20000.
    EXPECT_FALSE(platform::decodeJpeg(huge));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_LT(peakResidentKiB() - peakBefore, 32 * 1024) << "KiB more at the peak";
}

struct FileCase {
    const char* label;
    const char* fileName;
    bool present;
    Bytes bytes;
    Size size; // empty when the load must fail
    Point at;
    std::uint32_t colour;
    int tolerance; // per channel, for lossy formats
};

FileCase decoded(const char* label, const char* name, const Bytes& bytes, Size size, Point at,
                 std::uint32_t colour, int tolerance = 0) {
    // A case whose file is written and must load, with one pixel to check.
    return {label, name, true, bytes, size, at, colour, tolerance};
}

FileCase refused(const char* label, const char* name, const Bytes& bytes) {
    // A written file that must fail: the empty size marks it, and the point and colour go unused.
    return {label, name, true, bytes, {}, {}, 0, 0};
}

// A 24-bit header naming the given size, followed by only 64 bytes of pixels. The file-size field
// is left at 0.
Bytes bmpHeader(std::int32_t width, std::int32_t height) {
    Bytes header = "BM" + Bytes(12, '\0');
    header[10] = 54; // where the pixels start
    Bytes info(40, '\0');
    info[0] = 40;
    std::memcpy(info.data() + 4, &width, 4); // little-endian, as the file stores it
    std::memcpy(info.data() + 8, &height, 4);
    info[12] = 1;                           // planes
    info[14] = 24;                          // bits a pixel
    return header + info + Bytes(64, '\0'); // and a few pixels
}

// A white 9 x 4 1-bit BMP whose header names the given number of palette colours, with room for
// them after its rows.
Bytes oneBitBmp(std::uint32_t colours) {
    // The palette: colour 0 black, colour 1 white.
    const Bytes palette = littleEndian32(0) + littleEndian32(0xffffff);
    Bytes rows;
    for (int y = 0; y < 4; ++y)
        rows += Bytes("\xff\x80\x00\x00", 4); // nine pixels of colour 1, padded
    // Room for the named number of colours is added after the rows, so only the header's count
    // changes between the cases.
    Bytes bytes = bmpFile(9, 4, 1, 2, palette, rows) + Bytes(4 * colours, '\x40');
    // Offset 46 is the colours-used field (14-byte file header plus 32 bytes into the info
    // header); it replaces the 2 that bmpFile wrote.
    std::memcpy(bytes.data() + 46, &colours, 4);
    return bytes;
}

// An icon whose one picture is the given bytes, stored after its directory.
Bytes iconHolding(const Bytes& picture, int width = 16, int height = 12) {
    // Directory entry: width, height, planes 1 at byte 4, 32 bits at byte 6, then the picture's
    // length at 8 and its offset at 12.
    Bytes entry(16, '\0');
    entry[0] = char(width), entry[1] = char(height), entry[4] = 1, entry[6] = 32;
    // 22 is the six-byte directory header plus this one sixteen-byte entry.
    const std::uint32_t length = std::uint32_t(picture.size()), offset = 22;
    std::memcpy(entry.data() + 8, &length, 4);
    std::memcpy(entry.data() + 12, &offset, 4);
    // Reserved 0, type 1 (icon), one picture.
    return Bytes("\x00\x00\x01\x00\x01\x00", 6) + entry + picture;
}

// The bitmap of an icon: the header counts the colour rows and the mask rows (a bit a pixel, set
// where the picture is see-through), both bottom row first.
Bytes iconBitmap(int width, int height, int bits, std::uint32_t colours, const Bytes& palette,
                 const Bytes& colourRows, const Bytes& maskRows) {
    // The height is doubled because it counts the colour rows and the mask rows together: a
    // 32-high icon says 64.
    return littleEndian32(40) + littleEndian32(std::uint32_t(width)) +
           littleEndian32(std::uint32_t(2 * height)) + littleEndian16(1) +
           littleEndian16(std::uint16_t(bits)) + littleEndian32(0) +
           littleEndian32(std::uint32_t(colourRows.size() + maskRows.size())) + littleEndian32(0) +
           littleEndian32(0) + littleEndian32(colours) + littleEndian32(0) + palette + colourRows +
           maskRows;
}

Bytes maskRowsOf(const Canvas& canvas) {
    Bytes rows;
    // Mask rows are padded to four bytes: 32 pixels need 4 bytes, and so do 8.
    const std::size_t rowLength = (std::size_t(canvas.width) + 31) / 32 * 4;
    for (int y = canvas.height - 1; y >= 0; --y) {
        Bytes row(rowLength, '\0');
        for (int x = 0; x < canvas.width; ++x)
            if (alphaOf(canvas.colour(x, y)) == 0) row[x / 8] = char(row[x / 8] | 0x80 >> x % 8);
        rows += row;
    }
    return rows;
}

// A 32-bit icon with its alpha, and a mask as the usual writers add.
Bytes icoOf(const Canvas& canvas) {
    Bytes rows;
    for (int y = canvas.height - 1; y >= 0; --y)
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint32_t c = canvas.colour(x, y);
            rows += {char(blueOf(c)), char(greenOf(c)), char(redOf(c)), char(alphaOf(c))};
        }
    return iconHolding(iconBitmap(canvas.width, canvas.height, 32, 0, {}, rows, maskRowsOf(canvas)),
                       canvas.width, canvas.height);
}

Canvas iconPicture() {
    // A 32 x 32 picture with an opaque yellow 16 x 16 square in the middle and see-through pixels
    // around it.
    return {32, 32, [](int x, int y) {
                const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
                return inside ? rgba(250, 200, 20, 255) : rgba(0, 0, 0, 0);
            }};
}

// An 8 x 2 icon of 8 bits a pixel whose palette holds two colours (red, green), the top row
// red, green, then colour 5 (past the palette), then see-through; the bottom row green.
Bytes shortPaletteIcon() {
    const Bytes palette = littleEndian32(0xff0000) + littleEndian32(0x00ff00);
    // Bottom row first: eight 1s (green), then the top row 0, 1, 5, then 0s.
    const Bytes rows = Bytes(8, '\1') + Bytes("\0\1\5\0\0\0\0\0", 8);
    // The bottom row's mask is clear. The top row's 0x1f sets the bits for x 3 to 7, making them
    // see-through.
    const Bytes mask = Bytes(4, '\0') + Bytes("\x1f\0\0\0", 4);
    return iconHolding(iconBitmap(8, 2, 8, 2, palette, rows, mask), 8, 2);
}

std::vector<FileCase> fileCases() {
    const std::uint32_t red = rgb(200, 40, 40);
    // One half-transparent yellow pixel at (3, 4) on opaque blue.
    const Bytes png =
        pngOf({16, 12, [](int x, int y) {
                   return x == 3 && y == 4 ? rgba(255, 255, 0, 128) : rgba(10, 120, 230, 255);
               }});
    const Bytes jpeg = jpegOf(filled(24, 16, red), {.quality = 95});
    const Bytes greyJpeg = jpegOf(filled(8, 8, rgb(90, 90, 90)), {.quality = 95, .grey = true});
    const Bytes bmp = bmpOf(filled(30, 20, rgb(5, 160, 90)));
    const Bytes ico = icoOf(iconPicture());
    // A valid header, but IDAT holds plain text instead of a deflate stream.
    const Bytes badZlib = PNG_SIGNATURE + pngHeader(8, 8, RGB, 8, false) +
                          pngChunk("IDAT", "not a zlib stream") + pngChunk("IEND", {});
    // The header claims 900000 x 900000 over only 64 zero bytes of data.
    const Bytes hugePng = PNG_SIGNATURE + pngHeader(900000, 900000, RGBA, 8, false) +
                          pngChunk("IDAT", zlibStream(Bytes(64, '\0'))) + pngChunk("IEND", {});
    Bytes badCrc = png;
    // find gives the position of the type. Six bytes on is the second byte of the data, which is
    // flipped so the stored CRC no longer matches.
    badCrc[png.find("IDAT") + 6] = char(badCrc[png.find("IDAT") + 6] ^ 0x55);
    Bytes farPixels = bmp;
    // Byte 13 is the top byte of the pixel-offset field (bytes 10 to 13); with 54 in the low byte
    // the offset becomes 0x40000036, far past the end.
    farPixels[13] = char(0x40); // pixel data offset 0x40000036
    const Bytes icoStart("\x00\x00\x01\x00", 4);
    const Bytes topDown =
        bmpOf({5, 3, [](int, int y) { return y == 0 ? rgb(9, 8, 7) : rgb(1, 2, 3); }}, true);
    // The icon's bitmap with its width the lowest 32-bit number, whose opposite is no int.
    Bytes widthWithoutOpposite = ico;
    // The bitmap starts at 22 and its width at 4 into it; these four bytes put 0x80000000 there,
    // little-endian.
    widthWithoutOpposite.replace(22 + 4, 4, Bytes("\0\0\0\x80", 4));
    // The directory still fits the file, but the bitmap's rows run past its entry: the loader
    // would hand back a picture whose missing rows are whatever the memory held.
    const Bytes rowsPastEntry = iconHolding(cut(ico.substr(22), ico.size() - 22 - 200), 32, 32);

    return {
        decoded("PNG", "index.png", png, {16, 12}, {3, 4}, rgba(255, 255, 0, 128)),
        decoded("PNG under a BMP name", "Orvelia Logo.bmp", png, {16, 12}, {0, 0},
                rgb(10, 120, 230)),
        decoded("JPEG under a PNG name", "lecture2.png", jpeg, {24, 16}, {12, 8}, red, 8),
        decoded("grey JPEG", "grey.jpg", greyJpeg, {8, 8}, {4, 4}, rgb(90, 90, 90), 3),
        decoded("BMP", "Orvelia Logo.bmp", bmp, {30, 20}, {29, 19}, rgb(5, 160, 90)),
        decoded("BMP stored top row first", "Orvelia Logo.bmp", topDown, {5, 3}, {4, 0},
                rgb(9, 8, 7)),
        decoded("ICO", "OrveliaIcon.ICO", ico, {32, 32}, {16, 16}, rgba(250, 200, 20, 255)),
        decoded("ICO keeps its transparency", "OrveliaIcon.ICO", ico, {32, 32}, {1, 1},
                rgba(0, 0, 0, 0)),
        decoded("ICO with a short palette", "OrveliaIcon.ICO", shortPaletteIcon(), {8, 2}, {1, 0},
                rgb(0, 255, 0)),
        decoded("ICO naming a colour past its palette shows black", "OrveliaIcon.ICO",
                shortPaletteIcon(), {8, 2}, {2, 0}, rgb(0, 0, 0)),
        // A tolerance of a whole channel: only the alpha, which the mask gives, is compared.
        decoded("ICO of 8 bits takes its transparency from its mask", "OrveliaIcon.ICO",
                shortPaletteIcon(), {8, 2}, {4, 0}, rgba(0, 0, 0, 0), 255),
        {"missing file", "index.png", false, {}, {}, {}, 0, 0},
        refused("empty file", "index.png", {}),
        refused("random bytes", "index.png", randomBytes()),
        refused("PNG cut in its pixel data", "index.png", cut(png, png.size() / 2)),
        refused("PNG cut right after its signature", "index.png", PNG_SIGNATURE),
        refused("PNG with a wrong pixel data checksum", "index.png", badCrc),
        refused("PNG whose pixel data is no zlib stream", "index.png", badZlib),
        refused("PNG claiming a gigantic size", "index.png", hugePng),
        refused("JPEG cut in its headers", "lecture2.png", cut(jpeg, jpeg.size() / 4)),
        // The library itself would fill the missing rows with grey and call it a picture.
        refused("JPEG cut in its pixel data", "lecture2.png",
                cut(jpeg, jpeg.find("\xff\xda") + 20)),
        // The end marker met inside the scan data: the library fills the rest with grey.
        refused("JPEG whose pixel data is cut short before its end marker", "lecture2.png",
                cut(jpeg, jpeg.find("\xff\xda") + 20) + "\xff\xd9"),
        refused("JPEG start followed by garbage", "lecture2.png",
                Bytes("\xff\xd8\xff\xe0", 4) + randomBytes()),
        refused("BMP start followed by garbage", "Orvelia Logo.bmp", "BM" + randomBytes()),
        refused("BMP claiming a gigantic size", "Orvelia Logo.bmp", bmpHeader(10000, 10000)),
        refused("BMP whose pixels lie past its end", "Orvelia Logo.bmp", farPixels),
        // The loader would leave the rows it never got as whatever the memory held.
        refused("BMP cut in its rows", "Orvelia Logo.bmp", cut(bmp, bmp.size() - 100)),
        decoded("1-bit BMP", "Orvelia Logo.bmp", oneBitBmp(2), {9, 4}, {8, 3}, rgb(255, 255, 255)),
        refused("1-bit BMP naming more colours than two", "Orvelia Logo.bmp", oneBitBmp(3)),
        decoded("ICO holding a PNG", "OrveliaIcon.ICO", iconHolding(png), {16, 12}, {3, 4},
                rgba(255, 255, 0, 128)),
        refused("ICO holding a damaged PNG", "OrveliaIcon.ICO", iconHolding(badCrc)),
        refused("ICO start followed by garbage", "OrveliaIcon.ICO", icoStart + randomBytes()),
        refused("ICO cut short", "OrveliaIcon.ICO", cut(ico, ico.size() / 2)),
        refused("ICO bitmap with the lowest 32-bit width", "OrveliaIcon.ICO",
                widthWithoutOpposite),
        refused("ICO bitmap whose rows run past its entry", "OrveliaIcon.ICO", rowsPastEntry),
    };
}

bool closeColours(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    // Colour channels may differ by the tolerance; alpha must match exactly.
    return std::abs(redOf(actual) - redOf(expected)) <= tolerance &&
           std::abs(greenOf(actual) - greenOf(expected)) <= tolerance &&
           std::abs(blueOf(actual) - blueOf(expected)) <= tolerance &&
           alphaOf(actual) == alphaOf(expected);
}

class PictureFiles : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the Xs and creates the folder, so each test writes into a folder of its
        // own.
        char name[] = "/tmp/orvelia-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        // Clears numbers a test run before may have left loaded.
        platform::freeAllImages();
    }
    void TearDown() override {
        platform::freeAllImages();
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing in TearDown.
        std::filesystem::remove_all(folder, ignored);
    }

    // The file's path.
    std::string write(const char* name, const Bytes& bytes) {
        // trunc replaces what an earlier case wrote under the same name.
        std::ofstream file(pathOf(name), std::ios::binary | std::ios::trunc);
        file << bytes;
        EXPECT_TRUE(file.good()) << name;
        return pathOf(name);
    }
    std::string pathOf(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

TEST_F(PictureFiles, LoadsByContentAndRefusesWhatItCannotDecode) {
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.label);
        const std::string path = pathOf(c.fileName);
        // Several cases share a file name, so the last one is removed first; otherwise the
        // missing-file case would find it.
        std::filesystem::remove(path);
        if (c.present) write(c.fileName, c.bytes);
        const bool loads = !c.size.isEmpty();

        // Some libraries under the picture loaders complain straight to the standard error.
        testing::internal::CaptureStderr();
        // A fixed number first, then the same file again under an assigned number below.
        const int loaded = platform::loadImage(2, path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(loaded, loads ? 2 : NO_OBJECT);
        EXPECT_EQ(platform::imageExists(2), loads);
        EXPECT_EQ(platform::imageWidth(2), loads ? c.size.width : 0);
        EXPECT_EQ(platform::imageHeight(2), loads ? c.size.height : 0);
        if (loads) {
            // findImage is not null here, because loads means the load had to succeed.
            std::uint32_t colour = pixelAt(*platform::findImage(2), c.at.x, c.at.y);
            EXPECT_TRUE(closeColours(colour, c.colour, c.tolerance))
                << std::hex << "got " << colour << ", wanted " << c.colour;
        }

        int assigned = platform::loadImage(NEW_NUMBER, path);
        if (loads) {
            EXPECT_GE(assigned, FIRST_ASSIGNED_NUMBER);
            EXPECT_EQ(platform::imageWidth(assigned), c.size.width);
        } else {
            EXPECT_EQ(assigned, NO_OBJECT);
        }
        // Freed between cases, so each case starts with nothing under 2.
        platform::freeAllImages();
    }
}

// A pipe nobody writes to would keep a plain open waiting for ever.
TEST_F(PictureFiles, WhatIsNoRegularFileIsNoPictureAndNothingWaits) {
    // A named pipe with no writer, a folder and a device file, each named like a picture.
    ASSERT_EQ(mkfifo(pathOf("pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(pathOf("folder.png"));
    // A good picture under 2 first, so the failed pipe load must also clear it.
    platform::loadImage(2, write("good.png", pngOf(filled(4, 4, rgb(1, 2, 3)))));

    EXPECT_EQ(platform::loadImage(2, pathOf("pipe.png")), NO_OBJECT);
    EXPECT_EQ(platform::loadImage(NEW_NUMBER, pathOf("folder.png")), NO_OBJECT);
    EXPECT_EQ(platform::loadImage(NEW_NUMBER, "/dev/zero"), NO_OBJECT);
    // The failed load under 2 removed the picture loaded there before.
    EXPECT_FALSE(platform::imageExists(2));
}

TEST_F(PictureFiles, LoadingUnderAUsedNumberReplacesThePicture) {
    platform::loadImage(2, write("a.png", pngOf(filled(16, 16, rgb(255, 0, 0)))));
    platform::loadImage(21, write("b.bmp", bmpOf(filled(8, 8, rgb(0, 0, 255)))));

    // The same file may be loaded under two numbers; the picture under 2 is replaced, and the one
    // under 21 stays.
    EXPECT_EQ(platform::loadImage(2, pathOf("b.bmp")), 2);

    EXPECT_EQ(platform::imageWidth(2), 8);
    EXPECT_EQ(pixelAt(*platform::findImage(2), 0, 0), rgb(0, 0, 255));
    EXPECT_EQ(platform::imageWidth(21), 8);
}

TEST_F(PictureFiles, AFailedLoadLeavesNothingUnderTheNumberAndTouchesNoOther) {
    const std::string good = write("good.png", pngOf(filled(16, 16, rgb(255, 0, 0))));
    const std::string damaged = write("damaged.png", PNG_SIGNATURE + "garbage");
    platform::loadImage(2, good);
    platform::loadImage(21, good);
    int assigned = platform::loadImage(NEW_NUMBER, good);

    // A failing load under a used number removes the picture that had it, as the checks below
    // show.
    EXPECT_EQ(platform::loadImage(2, damaged), NO_OBJECT);
    EXPECT_EQ(platform::loadImage(NEW_NUMBER, pathOf("missing.png")), NO_OBJECT);

    EXPECT_FALSE(platform::imageExists(2));
    EXPECT_EQ(platform::findImage(2), nullptr);
    EXPECT_EQ(platform::imageWidth(2), 0);
    EXPECT_TRUE(platform::imageExists(21));
    EXPECT_TRUE(platform::imageExists(assigned));
}

TEST_F(PictureFiles, AssignedNumbersAreDistinctAndFreeingForgetsOnlyThatPicture) {
    const std::string path = write("index.png", pngOf(filled(4, 4, rgb(1, 2, 3))));
    int first = platform::loadImage(NEW_NUMBER, path);
    int second = platform::loadImage(NEW_NUMBER, path);
    // A fixed number returns itself.
    EXPECT_EQ(platform::loadImage(0, path), 0); // 0 is a number like any fixed one
    EXPECT_NE(first, second);
    EXPECT_GE(std::min(first, second), FIRST_ASSIGNED_NUMBER);

    platform::freeImage(first);
    platform::freeImage(12345); // names nothing: no effect
    EXPECT_FALSE(platform::imageExists(first));
    EXPECT_TRUE(platform::imageExists(second));
    EXPECT_TRUE(platform::imageExists(0));

    platform::freeAllImages();
    EXPECT_FALSE(platform::imageExists(second));
    EXPECT_FALSE(platform::imageExists(0));
}

// The picture files shipped beside the program, in assets/ of the source tree.
TEST_F(PictureFiles, TheProgramsOwnPictureFilesDecode) {
    // The folder comes from the support code for the browser session.
    const std::filesystem::path assets = picturesFolder();
    platform::prepareImageDecoders();
    struct Expected {
        int number;
        const char* name;
        Size size;
    };
    // A mix of an assigned number and fixed ones, 1 being the icon checked below.
    const Expected pictures[] = {{NEW_NUMBER, "index.png", {32, 32}},
                                 {2, "lecture2.png", {25, 25}},
                                 {21, "Orvelia Logo.bmp", {128, 172}},
                                 {1, "OrveliaIcon.ICO", {32, 32}}};
    for (const Expected& picture : pictures) {
        SCOPED_TRACE(picture.name);
        int number = platform::loadImage(picture.number, (assets / picture.name).string());
        ASSERT_NE(number, NO_OBJECT);
        EXPECT_EQ(platform::findImage(number)->width, picture.size.width);
        EXPECT_EQ(platform::findImage(number)->height, picture.size.height);
    }
    // The icon's corners are see-through, so it sits on any tray.
    EXPECT_EQ(alphaOf(pixelAt(*platform::findImage(1), 0, 0)), 0);
    // The middle of the icon is opaque.
    EXPECT_EQ(alphaOf(pixelAt(*platform::findImage(1), 16, 16)), 255);
}

} // namespace
