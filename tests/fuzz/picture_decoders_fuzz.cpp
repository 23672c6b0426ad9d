// The picture decoders on any bytes: the format is sniffed and the bytes decoded as PNG, JPEG,
// BMP or ICO. A picture comes out whole and within the size limit, or not at all; no decoder
// may print anything, through GLib's log or straight to the standard error.

#include "platform/pictures/picture_decoders.h"
#include "silent_stderr.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using platform::PictureFormat;

void require(bool condition) {
    if (!condition) std::abort();
}

bool whole(const std::optional<platform::Picture>& picture) {
    return picture->width > 0 && picture->height > 0 &&
           std::int64_t(picture->width) * picture->height <= platform::MAX_PICTURE_PIXELS &&
           picture->pixels.size() == std::size_t(picture->width) * std::size_t(picture->height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const PictureFormat format = platform::sniffPictureFormat(bytes);
    std::optional<platform::Picture> picture;
    requireSilence([&] { picture = platform::decodePicture(bytes); });

    require(!picture || format != PictureFormat::Unknown);
    require(!picture || whole(picture));
    // The format decoders refuse what is not theirs.
    bool othersRefuse = true;
    requireSilence([&] {
        othersRefuse = (format == PictureFormat::Png || !platform::decodePng(bytes)) &&
                       (format == PictureFormat::Jpeg || !platform::decodeJpeg(bytes)) &&
                       (format == PictureFormat::Bmp || !platform::decodeBmp(bytes)) &&
                       (format == PictureFormat::Ico || !platform::decodeIcon(bytes));
    });
    require(othersRefuse);
    return 0;
}
