// The main of every test executable: one toolkit application for the whole process (the web
// engine cannot be started twice), and toolkit warnings turned into test failures.

#include "platform/gui/application.h"
#include "platform/gui/toolkit_warnings.h"
#include "webview/engine_rendering.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

// Messages from the toolkit or the engine that say nothing about our code.
bool isKnownNoise(const std::string& message) {
    static const char* const noise[] = {
        "QSystemTrayIcon::setVisible: No Icon set",
        "This plugin does not support", // offscreen: window positions, raise
        "Release of profile requested but WebEnginePage still not deleted",
        "QStandardPaths: XDG_RUNTIME_DIR not set",
        "QStandardPaths: wrong permissions on runtime directory",
        "QStandardPaths: runtime directory",
        "Sandboxing disabled by user",
        "propagateSizeHints",
        "systemTrayWindowChanged", // offscreen has no notification area
        "No suitable graphics backend found",
    };
    for (const char* text : noise)
        if (message.find(text) != std::string::npos) return true;
    return false;
}

void failOnWarnings(const std::string& message) {
    if (isKnownNoise(message)) return;
    fprintf(stderr, "toolkit warning: %s\n", message.c_str());
    ADD_FAILURE() << "toolkit warning: " << message;
}

// Set by run_unprivileged: the run fails unless exactly this many tests passed and none was
// skipped, so that cases run to see permission bits bind cannot pass by skipping or by being
// missed by the filter.
bool passedAsExpected() {
    const char* expected = std::getenv("ORVELIA_EXPECTED_PASSES");
    if (!expected) return true;
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (run.successful_test_count() == std::atoi(expected) && run.skipped_test_count() == 0)
        return true;
    fprintf(stderr, "%s tests were to pass; %d passed, %d skipped\n", expected,
            run.successful_test_count(), run.skipped_test_count());
    return false;
}

// A new folder "case-XXXXXX" in the folder given; empty when it cannot be made.
std::string makeCaseHome(const std::string& given) {
    std::error_code error;
    std::filesystem::create_directories(given, error);
    std::string pattern = given + "/case-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Each case runs in a process of its own, beside others: each process gets a home of its own
    // (the engine's profile and cache, the toolkit's settings), so that no case finds the profile
    // another holds, or shares an engine's cache with it. The browsers that process tests start
    // inherit it. It lies in the home ctest gives (the build tree's), where anything the engine
    // writes after the end of main() stays too.
    const char* given = std::getenv("XDG_DATA_HOME");
    std::error_code error;
    const std::string home =
        makeCaseHome(given ? given : std::filesystem::temp_directory_path(error).string());
    if (home.empty()) return 1;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        ::setenv(variable, (home + "/" + variable).c_str(), 1);
    prepareEngine();
    platform::startPlatform(argc, argv);
    platform::reportToolkitWarningsTo(failOnWarnings);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(home, error);
    return passedAsExpected() ? result : 1;
}
