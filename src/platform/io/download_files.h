#pragma once

// The folder the web engine writes downloads into.

#include <string>

namespace platform {

// The folder as an absolute path, relative ones taken from the working folder; made with its
// parents when missing. Empty when it cannot be made or is no folder.
std::string makeFolder(const std::string& folder);
} // namespace platform
