#pragma once

// Fonts under numbers, by face, size in points and weight.

#include "platform/numbers.h"

#include <string>

namespace platform {

// Returns the number (NEW_NUMBER: an assigned one).
int loadFont(int number, const std::string& face, int points, bool bold);
void freeAllFonts();

} // namespace platform
