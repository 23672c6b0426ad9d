#include "platform/gui/qt/qt_picture.h"

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_registry.h"

#include <algorithm>
#include <cstring>

namespace platform {

QImage qtImage(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return {};
    const bool opaque = std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                    [](std::uint32_t pixel) { return pixel >> 24 == 0xff; });
    // Both formats hold 0xAARRGGBB words, as the picture does; the rows are copied one by one
    // because QImage pads each to its own length.
    QImage image(picture.width, picture.height,
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (image.isNull()) return {};
    const std::size_t rowBytes = std::size_t(picture.width) * sizeof(std::uint32_t);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.data() + std::size_t(y) * picture.width,
                    rowBytes);
    return image;
}

QPixmap qtPixmap(int image) {
    const Picture* picture = findImage(image);
    return picture ? QPixmap::fromImage(qtImage(*picture)) : QPixmap();
}

} // namespace platform
