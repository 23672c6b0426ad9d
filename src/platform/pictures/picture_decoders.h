#pragma once

// Picture decoding from bytes in memory: functions of the bytes alone, so a fuzzer can drive
// them. Each gives a whole picture within MAX_PICTURE_PIXELS, or none when the bytes are damaged,
// cut short or of another format; none prints anything. Inside platform/ only.

#include "platform/pictures/picture.h"

#include <optional>
#include <string>

namespace platform {

enum class PictureFormat { Unknown, Png, Jpeg, Bmp, Ico };

// Told by the first bytes, whatever the file's name says.
PictureFormat sniffPictureFormat(const std::string& bytes);

// Our own readers on libpng and libjpeg.
std::optional<Picture> decodePng(const std::string& bytes);
std::optional<Picture> decodeJpeg(const std::string& bytes);
// gdk-pixbuf's readers, behind checks of the headers they would trust. An icon gives the first
// picture of its directory; one stored as PNG goes through decodePng.
std::optional<Picture> decodeBmp(const std::string& bytes);
std::optional<Picture> decodeIcon(const std::string& bytes);

// The decoder the first bytes name.
std::optional<Picture> decodePicture(const std::string& bytes);

} // namespace platform
