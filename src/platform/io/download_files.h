#pragma once

// The folder the web engine writes downloads into.

#include <string>

namespace platform {

// The folder as an absolute path, relative ones taken from the working folder; made with its
// parents when missing. Empty when it cannot be made or is no folder.
std::string makeFolder(const std::string& folder);

// Takes away the empty file a download holds its final name with while the data still go into
// the temporary file, so that the folder shows the final name only once the file is whole.
// Nothing else is ever removed: once the temporary file has gone, or when the file under the
// name is another one than the empty one found first (the finished download moved in
// meanwhile), it stays. True when the empty file was taken away.
bool dropNamePlaceholder(const std::string& path, const std::string& temporary);
} // namespace platform
