// SIGKILL at the worst moment: while the browser saves "settings.con" and while it appends to
// "history.txt". Kills land at random moments; a failure names its round and the seed.

#include "process/driven/written_in_a_loop.h"
#include "settings/settings_text.h"
#include "support/child_process.h"
#include "support/working_folder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int ROUNDS = 20;
constexpr int DEADLINE_MS = 30000;

class KilledWhileWriting : public testing::Test {
protected:
    KilledWhileWriting() : seed(std::random_device()()), random(seed) {}

    // Starts the driven browser writing in the folder, waits until its first write is done,
    // lets it write on for a random while, then kills it. Returns the number of the last write
    // it reported done.
    int writeAndKill(const fs::path& folder, const char* mode) {
        ChildProcess browser({.program = DRIVEN_BROWSER,
                              .arguments = {mode},
                              .workingFolder = folder,
                              .captureOutput = true});
        EXPECT_TRUE(browser.started());
        EXPECT_TRUE(browser.waitForOutputLine(DEADLINE_MS));
        // The kill lands at a random moment of the writing: this pause is the test's dice.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        EXPECT_TRUE(browser.sendSignal(SIGKILL));
        EXPECT_TRUE(browser.waitForEnd(DEADLINE_MS));
        EXPECT_EQ(browser.endingSignal(), SIGKILL);
        // The last line may have been cut by the kill: the number before it.
        const std::string said = browser.output();
        const size_t lastEnd = said.rfind('\n');
        if (lastEnd == std::string::npos) return -1;
        const size_t lineEnd = lastEnd == 0 ? std::string::npos : said.rfind('\n', lastEnd - 1);
        return std::atoi(said.c_str() + (lineEnd == std::string::npos ? 0 : lineEnd + 1));
    }

    const unsigned seed;
    std::mt19937 random;
};

TEST_F(KilledWhileWriting, SettingsFileIsAlwaysTheOldOrTheNewOne) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const std::string first = settingsFileText(firstWrittenRecord());
    const std::string second = settingsFileText(secondWrittenRecord());
    TemporaryFolder folder;
    const fs::path settings = folder.filePath("settings.con");
    // One folder for every round: each copy writes over what the killed one left.
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(writeAndKill(folder.path(), "rewrite-settings"), 0);
        const std::string left = contentOf(settings);
        EXPECT_TRUE(left == first || left == second)
            << left.size() << " bytes, neither record: " << left.substr(0, 80);
    }
}

TEST_F(KilledWhileWriting, EveryHistoryLineWrittenBeforeTheKillIsWhole) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        TemporaryFolder folder;
        const fs::path log = folder.filePath("history.txt");
        const int lastAppended = writeAndKill(folder.path(), "append-history");
        ASSERT_GE(lastAppended, 0);

        // Whole entries in order, then at most the start of the entry being written.
        const std::string left = contentOf(log);
        size_t at = 0;
        int n = 0;
        for (;; ++n) {
            const std::string entry = appendedAddress(n) + "\r\n";
            if (left.compare(at, entry.size(), entry) != 0) {
                EXPECT_TRUE(entry.starts_with(left.substr(at)))
                    << "entry " << n << " is not whole, at byte " << at << " of " << left.size();
                break;
            }
            at += entry.size();
        }
        EXPECT_GT(n, lastAppended) << "entries appended before the kill are missing";
    }
}

} // namespace
