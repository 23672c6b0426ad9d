#pragma once

// The system's colour chooser and folder chooser. Both answer through the dialog seam of
// dialogs.h when tests switch it on: the colour as its decimal value, the folder as its path.

#include <string>

namespace platform {

// Colour values as red + 256 * green + 65536 * blue. Opens on the given colour; -1 when the
// user cancels. Recorded as kind "colour" with the preset colour in decimal as its text.
int chooseColour(int presetColour);
// The chosen folder's full path in the platform's own spelling, without a separator at its end
// unless it is a root; empty when cancelled. It opens at startFolder. Recorded as kind "folder"
// with its title, and the start folder as its text.
std::string chooseFolder(const std::string& title, const std::string& startFolder);

} // namespace platform
