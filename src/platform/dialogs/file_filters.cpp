/*
 * Turns a filter list of alternating descriptions and patterns into FileFilter entries, and tests
 * file names against them. parseFileFilters splits the list on "|" into pairs, then splits each
 * pattern part on ";", trimming and dropping empty pieces. fileFilterMatches then checks a name
 * against each pattern in turn with shell-style wildcards, ignoring letter case.
 */
#include "platform/dialogs/file_filters.h"

#include <fnmatch.h>

namespace platform {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Both ends are found in the same text, so the length runs from the first to the last
    // non-blank character: "  *.htm " gives "*.htm".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> split(const std::string& text, char divider) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(divider, start);
        // Two dividers side by side yield an empty part, so "a||b" gives "a", "", "b" and every
        // pair keeps its position.
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

} // namespace

std::vector<FileFilter> parseFileFilters(const std::string& filterList) {
    const std::vector<std::string> parts = split(filterList, '|');
    std::vector<FileFilter> filters;
    // Steps two at a time; the i + 1 bound skips a last description with no pattern part after it.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter filter;
        for (const std::string& part : split(parts[i + 1], ';'))
            if (std::string pattern = trimmed(part); !pattern.empty())
                filter.patterns.push_back(pattern);
        if (filter.patterns.empty()) continue;
        std::string shown;
        for (const std::string& pattern : filter.patterns)
            shown += (shown.empty() ? "" : " ") + pattern;
        const std::string description = trimmed(parts[i]);
        // "Pages Web" with *.htm and *.html gives "Pages Web (*.htm *.html)"; an empty description
        // leaves just "*.htm *.html".
        filter.name = description.empty() ? shown : description + " (" + shown + ")";
        filters.push_back(filter);
    }
    return filters;
}

bool fileFilterMatches(const FileFilter& filter, const std::string& fileName) {
    for (const std::string& pattern : filter.patterns) {
        // fnmatch would need a literal dot in the name for "*.*", so the pattern is taken as every
        // name before any matching.
        if (pattern == "*.*") return true;
        if (::fnmatch(pattern.c_str(), fileName.c_str(), FNM_CASEFOLD) == 0) return true;
    }
    return false;
}

} // namespace platform
