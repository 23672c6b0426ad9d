// The steps behind the zoom keys and the tab keys, at their ends.

#include "browser/tab_keys.h"
#include "browser/zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomSteps, GoToTheNeighbouringStepAndStopAtTheEnds) {
    struct Case {
        double factor;
        int direction;
        double expected;
    };
    for (Case c : {Case{1.0, 1, 1.1}, Case{1.0, -1, 0.9}, Case{5.0, 1, 5.0}, Case{0.25, -1, 0.25},
                   // A factor between steps (the engine rounds) goes to the nearer step beyond it.
                   Case{1.05, 1, 1.1}, Case{1.05, -1, 1.0}, Case{1.1001, 1, 1.25},
                   Case{9.0, -1, 5.0}, Case{0.1, 1, 0.25}})
        EXPECT_DOUBLE_EQ(nextZoomStep(c.factor, c.direction), c.expected)
            << c.factor << " " << c.direction;
}

TEST(TabKeys, GoRoundThePageTabsOnly) {
    struct Case {
        int selected, pageTabs, step, expected;
    };
    for (Case c : {Case{0, 3, 1, 1}, Case{2, 3, 1, 0}, Case{0, 3, -1, 2}, Case{0, 1, 1, 0},
                   Case{0, 1, -1, 0},
                   // The add-tab item selected (before the loop opens its tab): onto a page tab.
                   Case{3, 3, 1, 1}, Case{3, 3, -1, 2}})
        EXPECT_EQ(pageTabAfter(c.selected, c.pageTabs, c.step), c.expected)
            << c.selected << " of " << c.pageTabs << " step " << c.step;
}

} // namespace
