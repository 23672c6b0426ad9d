#pragma once

// What kind of document a local file is, judged as the desktop judges it.

#include <string>

namespace platform {

// The file's type name ("text/html", "application/x-shellscript"), from its name and, where the
// name leaves it open, its content. "inode/directory" for a folder; empty when nothing is there.
std::string localFileType(const std::string& path);
// The path a "file:" address names, its escapes decoded; empty for any other address.
std::string localFileOfAddress(const std::string& address);
// The "file:" address of an absolute path, its bytes escaped where an address would read them
// otherwise ("#", "?", "%", spaces, non-ASCII); "file://" followed by the path as it is for any
// other path (an empty one among them).
std::string fileAddressOf(const std::string& path);

} // namespace platform
