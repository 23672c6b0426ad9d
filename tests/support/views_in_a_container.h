#pragma once

// Web views on their own, without the browser around them, for tests of the engine binding: each
// is placed in one shown window, and destroyed with its queued events after the test.

#include <gtest/gtest.h>
#include <string>
#include <vector>

class ViewsInAContainer : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new view of 800 x 600 loading the address (none: nothing).
    int openView(const std::string& address = {});

    // The window the views are placed in.
    int container = 0;
    std::vector<int> views;
};
