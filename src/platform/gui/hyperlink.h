#pragma once

// A line of underlined text that reports a left click, with a hand cursor, drawn in another
// colour while the mouse is over it.

#include "platform/numbers.h"

#include <string>

namespace platform {

// Colour values as red + 256 * green + 65536 * blue. Read the text with controlText.
int createHyperlink(int number, int x, int y, int width, int height, const std::string& text,
                    int colour, int hoverColour);
// The colour it is drawn in now; 0 for a number that names no hyperlink.
int hyperlinkColour(int control);

} // namespace platform
