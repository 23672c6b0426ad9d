#pragma once

// One line of static text. The text is shown as it is: "&" is a character, not the marker of a
// keyboard shortcut, and nothing in it is taken as markup.

#include "platform/numbers.h"

#include <string>

namespace platform {

struct TextLook {
    bool centred = false; // otherwise left-aligned
    bool sunkenBorder = false;
};

// Read and changed with controlText and setControlText; coloured with setControlColours.
int createStaticText(int number, int x, int y, int width, int height, const std::string& text,
                     TextLook look = {});

} // namespace platform
