#pragma once

// The real browser started in-process in an empty temporary working folder, driven pass by pass.

#include "support/printers.h"
#include "support/working_folder.h"

#include <functional>
#include <string>
#include <vector>

class BrowserSession {
public:
    // Starts the browser with the program's picture files beside it (unless told otherwise) and
    // every system dialog answered by the test.
    explicit BrowserSession(const std::vector<std::string>& addresses = {},
                            bool withPictures = true);
    ~BrowserSession();
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;

    // Runs main-loop passes until the condition holds (true), the loop ends or the deadline
    // passes (false).
    bool passUntil(const std::function<bool()>& condition, int timeoutMs = 15000);
    // One pass; false when the loop ended with it.
    bool pass();
    bool loopEnded() const { return ended_; }
    // Runs shutDown once and gives its exit code.
    int shutDown();

    // The path of a file in the session's working folder ("": the folder itself, with a "/").
    std::string path(const std::string& name) const;

    // The user clicks the tab at the index.
    void chooseTab(int index);
    // The user resizes the main window so that its client area gets the size.
    void resizeClientArea(int width, int height);

private:
    TemporaryWorkingFolder folder_;
    bool ended_ = false;
    bool shutDown_ = false;
};

// The view shows the address and is done loading it.
bool loaded(int view, const std::string& address);

// The folder holding the program's four picture files.
std::string picturesFolder();
