#pragma once

// Pictures loaded from files under numbers. The format is told by the file's first bytes, not
// its name: PNG (libpng), JPEG (libjpeg), BMP and ICO (gdk-pixbuf's loaders).

#include "platform/numbers.h"

#include <string>

namespace platform {

// Makes the PNG and JPEG decoders ready; loading works without it, this only does the set-up
// work early.
void prepareImageDecoders();
// Loads the file under the number (NEW_NUMBER: an assigned one) and returns the number; a
// missing or damaged file gives NO_OBJECT and no picture.
int loadImage(int number, const std::string& path);
bool imageExists(int image);
int imageWidth(int image);
int imageHeight(int image);
void freeImage(int image);
void freeAllImages();

} // namespace platform
