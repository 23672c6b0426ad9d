#pragma once

// Texts handed to GTK, which takes valid UTF-8 only (anything else is refused with a warning).
// Inside platform/ only.

#include "platform/text/utf8_text.h"

#include <string>
#include <string_view>

namespace platform {

// The text as GTK may take it: invalid parts as U+FFFD.
inline std::string gtkText(std::string_view text) {
    return text::validUtf8(text);
}

// A text GTK returns (nullptr: empty).
inline std::string fromGtk(const char* text) {
    return text ? std::string(text) : std::string();
}

} // namespace platform
