#pragma once

// The filter list of the file dialogs (dialogs.h), read once for every toolkit. Inside platform/
// only.

#include <string>
#include <vector>

namespace platform {

struct FileFilter {
    std::string name;                  // "Pages Web (*.htm *.html)", as a chooser lists it
    std::vector<std::string> patterns; // "*.htm", "*.html"

    bool operator==(const FileFilter&) const = default;
};

// "Pages Web | *.htm;*.html | Tous | *.*": descriptions and patterns alternating, divided by "|",
// patterns within one entry by ";". Spaces around each part do not count, empty patterns are
// dropped, and so is a description with no pattern after it.
std::vector<FileFilter> parseFileFilters(const std::string& filterList);
// Whether a file name matches one of the filter's patterns ("*" and "?" wildcards), letters of
// either case alike. "*.*" takes every name, with a dot or without, as "all files" means.
bool fileFilterMatches(const FileFilter& filter, const std::string& fileName);

} // namespace platform
