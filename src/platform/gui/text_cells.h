#pragma once

// What changes on screen when a line of text gets a new text: the status bar's fields repaint
// only that (the clock's, once a second, a digit or two). Plain data, for every toolkit. Inside
// platform/ only.

#include <string>
#include <utility>
#include <vector>

namespace platform {

// One character of a laid-out line and the columns it takes, in pixels from the line's start.
struct TextCell {
    std::string character;
    int from = 0;
    int to = 0;
};

// The columns that differ between two laid-out lines: a character that keeps its cell is left
// alone, the cells of every other one (before and after) are taken. {from, to}; from == to when
// nothing differs.
std::pair<int, int> changedColumns(const std::vector<TextCell>& before,
                                   const std::vector<TextCell>& after);

} // namespace platform
