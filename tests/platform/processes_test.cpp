// Started programs: where they run, whether they were waited for, and a start that fails.

#include "platform/io/processes.h"
#include "scratch_files.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// Resolves symbolic links so the expected folder can match what pwd -P prints, which is the
// physical path with every link resolved.
std::string realPath(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

TEST(Processes, AWaitedProgramHasEndedOnReturnAndRanInItsFolder) {
    const scratch::Folder folder;
    ASSERT_TRUE(folder.isValid());
    // In the script's arguments, "sh" becomes $0 and "a b" becomes $1, so an echo of "a b" with
    // its space shows that each argument reaches the program whole rather than split.
    EXPECT_TRUE(platform::runProgramAndWait(
        "sh", {"-c", "pwd -P > where.txt; echo \"$1\" >> where.txt", "sh", "a b"}, folder.path()));
    // Both lines must already be in the file when the call returns, because the program was waited
    // for.
    EXPECT_EQ(scratch::contentOf(folder.filePath("where.txt")),
              realPath(folder.path()) + "\na b\n");
    // Its exit status is its own affair.
    EXPECT_TRUE(platform::runProgramAndWait("sh", {"-c", "exit 3"}, folder.path()));
}

TEST(Processes, AStartedProgramRunsOnItsOwnInItsFolder) {
    const scratch::Folder folder;
    ASSERT_TRUE(folder.isValid());
    // The script writes where.tmp and then renames it, so where.txt only ever appears complete and
    // the polling below never reads a half-written line.
    ASSERT_TRUE(platform::startProgram("sh", {"-c", "pwd -P > where.tmp && mv where.tmp where.txt"},
                                       folder.path()));
    const std::string written = folder.filePath("where.txt");
    // Polls every 10 ms for at most 20 seconds; past the deadline, contentOf gives "<unreadable>"
    // and the comparison fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(written) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(scratch::contentOf(written), realPath(folder.path()) + "\n");
}

TEST(Processes, AProgramThatCannotStartIsReported) {
    const scratch::Folder folder;
    ASSERT_TRUE(folder.isValid());
    // Each case pairs a label for failure messages with a program and a working folder that cannot
    // be started from.
    const struct {
        const char* what;
        std::string program;
        std::string workingFolder;
    } cases[] = {
        {"missing program", "orvelia-no-such-program", folder.path()},
        {"missing path", folder.filePath("missing"), folder.path()},
        {"a folder", folder.path(), folder.path()},
        {"missing working folder", "sh", folder.filePath("missing")},
        {"no program", "", folder.path()},
    };
    for (const auto& c : cases) {
        // The waiting start and the detached start must both report false for every case.
        EXPECT_FALSE(platform::runProgramAndWait(c.program, {"-c", "true"}, c.workingFolder))
            << c.what;
        EXPECT_FALSE(platform::startProgram(c.program, {"-c", "true"}, c.workingFolder)) << c.what;
    }
}

} // namespace
