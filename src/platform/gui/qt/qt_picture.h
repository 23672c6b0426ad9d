#pragma once

// The decoded pictures as Qt shows them. Private to platform/gui/qt.

#include <QImage>
#include <QPixmap>

namespace platform {

struct Picture;

// A picture whose every pixel is opaque comes as Format_RGB32, as the toolkit's own readers gave
// BMP and JPEG files, and is drawn the same; others as Format_ARGB32.
QImage qtImage(const Picture& picture);
// The picture under the number; a null pixmap when none is there.
QPixmap qtPixmap(int image);

} // namespace platform
