/*
 * Walks two laid-out lines position by position, skipping each position whose character and
 * columns match on both sides, and widens one column span with the cells of every other position
 * on either side. Example: "12" becoming "13" with cells [0,7] and [7,14] differs only at the
 * second position, giving {7,14}.
 */
#include "platform/gui/text_cells.h"

#include <algorithm>
#include <climits>

namespace platform {

std::pair<int, int> changedColumns(const std::vector<TextCell>& before,
                                   const std::vector<TextCell>& after) {
    int from = INT_MAX;
    int to = INT_MIN;
    const auto take = [&](const TextCell& cell) {
        from = std::min(from, cell.from);
        to = std::max(to, cell.to);
    };
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i < before.size() && i < after.size() && before[i].character == after[i].character &&
            before[i].from == after[i].from && before[i].to == after[i].to)
            continue;
        if (i < before.size()) take(before[i]);
        if (i < after.size()) take(after[i]);
    }
    // With nothing taken, from stays INT_MAX above to, so the result is {0, 0}.
    return from < to ? std::pair{from, to} : std::pair{0, 0};
}

} // namespace platform
