#pragma once

// Paths made absolute as the program names them, inside io/ only (header-only: the launcher's
// start library uses it too).

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {

// The path made absolute from the working folder (the empty path is that folder), with "." and
// ".." steps and doubled or trailing separators taken out, links left as they are.
inline std::string absoluteCleanPath(const std::string& path) {
    std::error_code ignored;
    std::string clean = std::filesystem::absolute(path.empty() ? std::string(".") : path, ignored)
                            .lexically_normal()
                            .string();
    if (clean.size() > 1 && clean.ends_with('/')) clean.pop_back();
    return clean;
}

// The folder part of a path ("/a/b" of "/a/b/c"), "/" for a file at the root.
inline std::string parentPath(const std::string& absolutePath) {
    const std::size_t slash = absolutePath.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/")
                                                    : absolutePath.substr(0, slash);
}

// The user's home folder: $HOME, the root folder when it is unset, read anew on each call.
inline std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? absoluteCleanPath(home) : std::string("/");
}

} // namespace platform
