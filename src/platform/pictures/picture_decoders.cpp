/*
 * Picks the picture format from the leading signature bytes and hands the bytes to the matching
 * decoder. Bytes that match no signature give no picture.
 */
#include "platform/pictures/picture_decoders.h"

#include <string_view>

namespace platform {

PictureFormat sniffPictureFormat(const std::string& bytes) {
    const std::string_view start(bytes);
    if (start.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8))) return PictureFormat::Png;
    if (start.starts_with("\xff\xd8\xff")) return PictureFormat::Jpeg;
    if (start.starts_with("BM")) return PictureFormat::Bmp;
    // The length is given explicitly because the signature begins with zero bytes, which would
    // otherwise end the literal at once.
    if (start.starts_with(std::string_view("\0\0\1\0", 4))) return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

std::optional<Picture> decodePicture(const std::string& bytes) {
    switch (sniffPictureFormat(bytes)) {
    case PictureFormat::Png:
        return decodePng(bytes);
    case PictureFormat::Jpeg:
        return decodeJpeg(bytes);
    case PictureFormat::Bmp:
        return decodeBmp(bytes);
    case PictureFormat::Ico:
        return decodeIcon(bytes);
    case PictureFormat::Unknown:
        break;
    }
    return {};
}

} // namespace platform
