#pragma once

// A check box that ticks and unticks itself on each click and reports the click.

#include "platform/numbers.h"

#include <string>

namespace platform {

// Made unticked.
int createCheckBox(int number, int x, int y, int width, int height, const std::string& text);
// Ticking from the program raises no event.
void setControlChecked(int control, bool ticked);
// False for a number that names no check box.
bool controlChecked(int control);

} // namespace platform
