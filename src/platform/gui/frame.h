#pragma once

// A frame with a title that groups the controls lying on it.

#include "platform/numbers.h"

#include <string>

namespace platform {

// The frame only draws: the mouse reaches the controls on it wherever they were made.
int createFrame(int number, int x, int y, int width, int height, const std::string& title);

} // namespace platform
