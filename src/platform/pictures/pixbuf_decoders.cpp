// BMP and ICO through gdk-pixbuf's loaders. Those loaders trust their headers more than we do:
// given a file cut short, they hand back a picture whose missing rows are whatever the memory
// held, and the icon loader reads palette colours the file does not hold. So every header is
// checked here first, and the loader only ever sees a file that holds all the bytes it reads.

#include "platform/pictures/header_reading.h"
#include "platform/pictures/picture_decoders.h"

#include <algorithm>
#include <cstdlib>
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace platform {

namespace {

// The bytes of the rows of a bitmap, each padded to four bytes.
std::uint64_t rowsLength(std::uint64_t width, std::uint64_t height, std::uint64_t bitsAPixel) {
    return (width * bitsAPixel + 31) / 32 * 4 * height;
}

// --- BMP -------------------------------------------------------------------------------------

// The ways of storing rows that the loader reads without decompressing.
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

bool bmpHeaderFits(const std::string& bytes) {
    const std::uint64_t size = bytes.size();
    if (size < 26) return false;
    const std::uint64_t pixelsAt = littleEndian32(bytes, 10);
    const std::uint64_t infoSize = littleEndian32(bytes, 14);
    if (pixelsAt > size || 14 + infoSize > size) return false;
    // Headers of 12 bytes hold 16-bit sizes; all later ones 32-bit sizes. Rows may run upwards.
    const bool oldHeader = infoSize == 12;
    const std::int64_t width = oldHeader ? std::int16_t(littleEndian16(bytes, 18))
                                         : std::int32_t(littleEndian32(bytes, 18));
    const std::int64_t height = oldHeader ? std::int16_t(littleEndian16(bytes, 20))
                                          : std::int32_t(littleEndian32(bytes, 22));
    if (!acceptablePictureSize(std::llabs(width), std::llabs(height))) return false;
    const std::uint64_t bits = oldHeader ? littleEndian16(bytes, 24) : littleEndian16(bytes, 28);
    const std::uint64_t compression = oldHeader ? BI_RGB : littleEndian32(bytes, 30);
    // A palette holds at most as many colours as the pixels' bits can name. No count means the
    // full table. Only headers of 40 bytes and more name the count.
    if (infoSize >= 40 && bits >= 1 && bits <= 8 && littleEndian32(bytes, 46) > (1u << bits))
        return false;
    // Rows the file does not hold would come out as whatever the memory held. Compressed rows
    // have no length to check: the loader clears the picture before it reads them.
    if (compression == BI_RGB || compression == BI_BITFIELDS)
        return pixelsAt + rowsLength(std::llabs(width), std::llabs(height), bits) <= size;
    return true;
}

// --- ICO -------------------------------------------------------------------------------------

constexpr std::uint64_t ICON_DIRECTORY_AT = 6;
constexpr std::uint64_t ICON_ENTRY_LENGTH = 16;

// A directory pointing outside the file is damage, refused before reading.
bool iconDirectoryFits(const std::string& bytes) {
    const std::uint64_t size = bytes.size();
    const std::uint64_t count = littleEndian16(bytes, 4);
    const std::uint64_t directoryEnd = ICON_DIRECTORY_AT + ICON_ENTRY_LENGTH * count;
    if (size < ICON_DIRECTORY_AT || count == 0 || directoryEnd > size) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t entry = ICON_DIRECTORY_AT + ICON_ENTRY_LENGTH * i;
        const std::uint64_t length = littleEndian32(bytes, entry + 8);
        const std::uint64_t offset = littleEndian32(bytes, entry + 12);
        if (offset < directoryEnd || offset + length > size) return false;
    }
    return true;
}

// The bytes of the directory's first picture; call only once the directory fits.
std::string firstIconEntry(const std::string& bytes) {
    const std::uint64_t length = littleEndian32(bytes, ICON_DIRECTORY_AT + 8);
    const std::uint64_t offset = littleEndian32(bytes, ICON_DIRECTORY_AT + 12);
    return bytes.substr(offset, length);
}

constexpr std::uint64_t ICON_BITMAP_HEADER = 40;

std::string littleEndianBytes32(std::uint64_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(value >> (8 * i));
    return out;
}

// The icon's first picture, a bitmap (a BITMAPINFOHEADER, its palette, the colour rows, the mask
// rows), as an icon of that picture alone, which the loader reads whole: its sizes checked, its
// palette filled out to every colour the pixels can name (black past the file's own), so nothing
// is read from where the file holds nothing. Empty when damaged. Call only once the directory
// fits.
std::string iconOfFirstBitmap(const std::string& icon, const std::string& bitmap) {
    if (bitmap.size() < ICON_BITMAP_HEADER || littleEndian32(bitmap, 0) != ICON_BITMAP_HEADER ||
        littleEndian32(bitmap, 16) != BI_RGB)
        return {};
    // The height counts the colour rows and the mask rows; zero means 256, as in the directory.
    const std::int64_t width = std::int32_t(littleEndian32(bitmap, 4));
    const std::int64_t height = std::int32_t(littleEndian32(bitmap, 8)) / 2;
    const std::uint64_t shownWidth = width == 0 ? 256 : std::llabs(width);
    const std::uint64_t shownHeight = height == 0 ? 256 : std::llabs(height);
    if (!acceptablePictureSize(shownWidth, shownHeight)) return {};
    const std::uint64_t bits = littleEndian16(bitmap, 14);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
    const std::uint64_t paletteSize = bits <= 8 ? std::uint64_t(1) << bits : 0;
    const std::uint64_t colours = littleEndian32(bitmap, 32);
    if (colours > paletteSize) return {};
    const std::uint64_t stored = colours == 0 ? paletteSize : colours;
    const std::uint64_t rowsAt = ICON_BITMAP_HEADER + 4 * stored;
    // 32-bit pictures carry their own alpha; the loader reads no mask for them.
    const std::uint64_t rows = rowsLength(shownWidth, shownHeight, bits) +
                               (bits == 32 ? 0 : rowsLength(shownWidth, shownHeight, 1));
    if (rowsAt + rows > bitmap.size()) return {};

    std::string header = bitmap.substr(0, ICON_BITMAP_HEADER);
    header.replace(32, 4, 4, '\0'); // no count: the full table follows
    const std::string body = header + bitmap.substr(ICON_BITMAP_HEADER, 4 * stored) +
                             std::string(4 * (paletteSize - stored), '\0') +
                             bitmap.substr(rowsAt, rows);
    const std::uint64_t directoryEnd = ICON_DIRECTORY_AT + ICON_ENTRY_LENGTH;
    std::string entry = icon.substr(ICON_DIRECTORY_AT, ICON_ENTRY_LENGTH);
    entry.replace(8, 4, littleEndianBytes32(body.size()));
    entry.replace(12, 4, littleEndianBytes32(directoryEnd));
    return std::string("\0\0\1\0\1\0", 6) + entry + body;
}

// --- the loader --------------------------------------------------------------------------------

// The loader names the size before it takes memory for the pixels; a size of zero asked back
// makes it stop there.
void refuseHugeSizes(GdkPixbufLoader* loader, int width, int height, gpointer refused) {
    if (acceptablePictureSize(std::max(width, 0), std::max(height, 0))) return;
    *static_cast<bool*>(refused) = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
}

std::optional<Picture> pictureOf(const GdkPixbuf* pixbuf) {
    if (!pixbuf || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
        return {};
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    if (!acceptablePictureSize(std::max(width, 0), std::max(height, 0)) ||
        channels != (alpha ? 4 : 3))
        return {};
    const std::size_t stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* bytes = gdk_pixbuf_read_pixels(pixbuf);
    Picture picture{width, height, {}};
    picture.pixels.reserve(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const guint8* pixel = bytes + y * stride;
        for (int x = 0; x < width; ++x, pixel += channels)
            picture.pixels.push_back(argb(alpha ? pixel[3] : 255, pixel[0], pixel[1], pixel[2]));
    }
    return picture;
}

// The loader for the type (a name gdk-pixbuf knows it by), given all the bytes at once.
std::optional<Picture> loadThroughPixbuf(const char* type, const std::string& bytes) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, nullptr);
    if (!loader) return {};
    bool refused = false;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(refuseHugeSizes), &refused);
    const bool written = gdk_pixbuf_loader_write(
        loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    // A failed write closes the loader itself; closing it again would be a programming error
    // the library reports aloud. A loader left open complains when it is freed.
    const bool closed = written && gdk_pixbuf_loader_close(loader, nullptr);
    std::optional<Picture> picture;
    if (closed && !refused) picture = pictureOf(gdk_pixbuf_loader_get_pixbuf(loader));
    g_object_unref(loader);
    return picture;
}

} // namespace

std::optional<Picture> decodeBmp(const std::string& bytes) {
    if (sniffPictureFormat(bytes) != PictureFormat::Bmp || !bmpHeaderFits(bytes)) return {};
    return loadThroughPixbuf("bmp", bytes);
}

std::optional<Picture> decodeIcon(const std::string& bytes) {
    if (sniffPictureFormat(bytes) != PictureFormat::Ico || !iconDirectoryFits(bytes)) return {};
    // Icons may hold PNG pictures, which go through our own reader.
    const std::string first = firstIconEntry(bytes);
    if (sniffPictureFormat(first) == PictureFormat::Png) return decodePng(first);
    const std::string icon = iconOfFirstBitmap(bytes, first);
    if (icon.empty()) return {};
    return loadThroughPixbuf("ico", icon);
}

} // namespace platform
