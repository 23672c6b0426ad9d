// The filter list of the file dialogs: "Description | patterns | ...", read the same for every
// toolkit.

#include "platform/dialogs/file_filters.h"

#include <gtest/gtest.h>

namespace {

using platform::FileFilter;

// Fields alternate between a description and its patterns, are divided at '|' and are trimmed.
// Patterns are divided at ';', and empty ones are dropped. Each description is shown with its
// patterns after it in parentheses. A last description without patterns is dropped, and an empty
// description leaves the patterns alone as the text.
TEST(FileFilters, ReadsDescriptionsAndPatternsInPairs) {
    const struct {
        const char* what;
        std::string list;
        std::vector<FileFilter> filters;
    } cases[] = {
        {"the browser's own list",
         "Pages Web | *.htm;*html;*php;*css | Tous les fichiers | *.*",
         {{"Pages Web (*.htm *html *php *css)", {"*.htm", "*html", "*php", "*css"}},
          {"Tous les fichiers (*.*)", {"*.*"}}}},
        {"no spaces", "A|*.a|B|*.b", {{"A (*.a)", {"*.a"}}, {"B (*.b)", {"*.b"}}}},
        {"empty", "", {}},
        {"a description alone", "Textes", {}},
        {"a last description without patterns", "A | *.a | B", {{"A (*.a)", {"*.a"}}}},
        {"empty patterns dropped", "A | ; *.a ;; *.b; | B |  ", {{"A (*.a *.b)", {"*.a", "*.b"}}}},
        {"no description", " | *.a", {{"*.a", {"*.a"}}}},
        {"a lone divider", "|", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::parseFileFilters(c.list), c.filters);
    }
}

// Matching ignores case and must cover the whole name, so "page.htm.gz" fails "*.htm". "*.*" also
// takes names without a dot, "?" stands for exactly one character, and non-ASCII pattern text
// matches as written. An empty pattern list matches nothing.
TEST(FileFilters, MatchNamesInEitherCaseAndAllFilesWithoutADot) {
    const struct {
        std::vector<std::string> patterns;
        std::string name;
        bool matches;
    } cases[] = {
        {{"*.htm"}, "page.htm", true},
        {{"*.htm"}, "PAGE.HTM", true},
        {{"*.htm"}, "page.html", false},
        {{"*.htm"}, "page.htm.gz", false},
        {{"*html"}, "pagehtml", true},
        {{"*.htm", "*.css"}, "style.Css", true},
        {{"*.*"}, "LISEZMOI", true},
        {{"*.*"}, ".cache", true},
        {{"*"}, "LISEZMOI", true},
        {{"?.txt"}, "a.txt", true},
        {{"?.txt"}, "ab.txt", false},
        {{"été*.txt"}, "été 2026.txt", true},
        {{}, "a.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The description is left empty, since only the patterns are under test.
        EXPECT_EQ(platform::fileFilterMatches({"", c.patterns}, c.name), c.matches);
    }
}

} // namespace
