#pragma once

// Fonts under numbers, by face, size in points and weight.

#include "platform/numbers.h"

#include <string>

namespace platform {

// Returns the number (NEW_NUMBER: an assigned one).
int loadFont(int number, const std::string& face, int points, bool bold);
void freeAllFonts();
// What the font under the number was loaded as; empty, 0 and false for an unknown number.
std::string fontFace(int font);
int fontPoints(int font);
bool fontBold(int font);

} // namespace platform
