// The picture decoders on any bytes: the format is sniffed and the bytes decoded as PNG, JPEG,
// BMP or ICO. A picture comes out whole and within the size limit, or not at all; no decoder
// may print a warning, through the toolkit or straight to the standard error.

#include "fail_on_qt_messages.h"
#include "platform/pictures/picture_decoders.h"
#include "silent_stderr.h"

#include <cstdint>
#include <cstdlib>

namespace {

using platform::PictureFormat;

void require(bool condition) {
    if (!condition) std::abort();
}

constexpr qint64 MAX_PIXELS = 16 * 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    failOnQtMessages();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PictureFormat format = platform::sniffPictureFormat(bytes);
    QImage picture;
    requireSilence([&] { picture = platform::decodePicture(bytes); });

    require(picture.isNull() || format != PictureFormat::Unknown);
    require(picture.isNull() || qint64(picture.width()) * picture.height() <= MAX_PIXELS);
    // The format decoders refuse what is not theirs.
    require(format == PictureFormat::Png || platform::decodePng(bytes).isNull());
    require(format == PictureFormat::Jpeg || platform::decodeJpeg(bytes).isNull());
    return 0;
}
