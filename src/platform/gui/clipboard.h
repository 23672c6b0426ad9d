#pragma once

// The system clipboard, for one Unicode text.

#include <string>

namespace platform {

// Empties the clipboard and puts the text on it as its only item.
void setClipboardText(const std::string& text);
// The text on the clipboard; empty when it holds none.
std::string clipboardText();

} // namespace platform
