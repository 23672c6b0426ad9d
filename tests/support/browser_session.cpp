/*
 * Drives the real browser inside the test process. The constructor copies the picture files into
 * the session's folder, routes dialogs to the test's queue and starts the browser; the destructor
 * shuts it down once. Tests step the main loop with pass or passUntil, which stop for good after a
 * pass ends the loop.
 */
#include "support/browser_session.h"

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/start_up.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/user_input.h"
#include "webview/web_view.h"

#include <chrono>
#include <filesystem>

bool loaded(int view, const std::string& address) {
    return webview::currentAddress(view) == address && !webview::isBusy(view);
}

std::string picturesFolder() {
    return ORVELIA_ASSETS_DIR;
}

BrowserSession::BrowserSession(const std::vector<std::string>& addresses, bool withPictures) {
    if (withPictures) {
        namespace fs = std::filesystem;
        // With an error code, a missing pictures folder or a failed copy is passed over rather
        // than thrown.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(picturesFolder(), error))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), path(entry.path().filename().string()), error);
    }
    platform::answerDialogsFromQueue(true);
    startUp(addresses);
}

BrowserSession::~BrowserSession() {
    shutDown();
    platform::answerDialogsFromQueue(false);
}

bool BrowserSession::pass() {
    if (ended_) return false;
    ended_ = !mainLoopPass();
    return !ended_;
}

bool BrowserSession::passUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before each pass, so one that already holds returns true without
    // any pass.
    while (!condition()) {
        if (ended_ || std::chrono::steady_clock::now() > deadline) return false;
        pass();
    }
    return true;
}

int BrowserSession::shutDown() {
    // Called by tests and by the destructor; only the first call reaches the program's shutDown,
    // and later calls give 0.
    if (shutDown_) return 0;
    shutDown_ = true;
    return ::shutDown();
}

void BrowserSession::chooseTab(int index) {
    platform::clickTab(mainWindow.tabPanel, index);
}

void BrowserSession::resizeClientArea(int width, int height) {
    platform::resizeClientArea(mainWindow.window, width, height);
}

std::string BrowserSession::path(const std::string& name) const {
    return folder_.filePath(name);
}
