// What a field repaints when its line gets a new text: the cells that changed, no more, and never
// less than what differs on screen.

#include "platform/gui/text_cells.h"

#include <gtest/gtest.h>

namespace {

using platform::TextCell;

// Cells laid out from the line's start: digits 8 pixels wide, ':' 4, other letters 6; `kerned`
// moves every cell after the first by one pixel, as a font's kerning would.
std::vector<TextCell> laidOut(const std::string& text, bool kerned = false) {
    std::vector<TextCell> cells;
    int x = 0;
    for (char c : text) {
        const int width = c == ':' ? 4 : (c >= '0' && c <= '9') ? 8 : 6;
        const int shift = kerned && !cells.empty() ? 1 : 0;
        cells.push_back({std::string(1, c), x + shift, x + shift + width});
        x += width;
    }
    return cells;
}

TEST(TextCells, ChangedColumnsCoverWhatDiffersAndNothingElse) {
    const struct {
        const char* what;
        std::vector<TextCell> before;
        std::vector<TextCell> after;
        std::pair<int, int> changed;
    } cases[] = {
        {"the same text", laidOut("12:34:56"), laidOut("12:34:56"), {0, 0}},
        {"the clock's next second", laidOut("12:34:56"), laidOut("12:34:57"), {48, 56}},
        {"the clock's next minute", laidOut("12:34:59"), laidOut("12:35:00"), {28, 56}},
        {"every character moved", laidOut("9:00:00"), laidOut("12:35:00"), {0, 56}},
        {"one letter in the middle", laidOut("abcdef"), laidOut("abXdef"), {12, 18}},
        {"a wider one moves the rest", laidOut("abcdef"), laidOut("ab1def"), {12, 38}},
        {"shorter", laidOut("abc"), laidOut("ab"), {12, 18}},
        {"longer", laidOut("ab"), laidOut("abcd"), {12, 24}},
        {"from nothing", {}, laidOut("ab"), {0, 12}},
        {"to nothing", laidOut("ab"), {}, {0, 12}},
        {"both empty", {}, {}, {0, 0}},
        {"the same letters placed otherwise", laidOut("ab"), laidOut("ab", true), {6, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::changedColumns(c.before, c.after), c.changed);
    }
}

} // namespace
