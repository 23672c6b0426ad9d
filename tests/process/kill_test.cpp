// SIGKILL at the worst moment: while the browser saves "settings.con" and while it appends to
// "history.txt". Kills land at random moments; a failure names its round and the seed.

#include "process/driven/written_in_a_loop.h"
#include "settings/settings_text.h"
#include "support/wait.h"
#include "support/working_folder.h"
#include "support/qt/qt_bridge.h"

#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <thread>

namespace {

constexpr int ROUNDS = 20;
constexpr int DEADLINE_MS = 30000;

class KilledWhileWriting : public testing::Test {
protected:
    KilledWhileWriting() : seed(std::random_device()()), random(seed) {}

    // Starts the driven browser writing in the folder, waits until its first write is done,
    // lets it write on for a random while, then kills it. Returns the number of the last write
    // it reported done.
    int writeAndKill(const QString& folder, const char* mode) {
        QProcess browser;
        browser.setWorkingDirectory(folder);
        browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        browser.start(QStringLiteral(DRIVEN_BROWSER), {QString::fromLatin1(mode)});
        EXPECT_TRUE(browser.waitForStarted(DEADLINE_MS));
        EXPECT_TRUE(waitUntil([&] { return browser.canReadLine(); }, DEADLINE_MS));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(static_cast<pid_t>(browser.processId()), SIGKILL);
        EXPECT_TRUE(browser.waitForFinished(DEADLINE_MS));
        EXPECT_EQ(browser.exitStatus(), QProcess::CrashExit);
        const QList<QByteArray> said = browser.readAllStandardOutput().split('\n');
        // The last line may have been cut by the kill.
        return said.size() < 2 ? -1 : said[said.size() - 2].toInt();
    }

    const unsigned seed;
    std::mt19937 random;
};

TEST_F(KilledWhileWriting, SettingsFileIsAlwaysTheOldOrTheNewOne) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const QByteArray first = QByteArray::fromStdString(settingsFileText(firstWrittenRecord()));
    const QByteArray second = QByteArray::fromStdString(settingsFileText(secondWrittenRecord()));
    QTemporaryDir folder;
    const QString settings = folder.filePath("settings.con");
    // One folder for every round: each copy writes over what the killed one left.
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(writeAndKill(folder.path(), "rewrite-settings"), 0);
        const QByteArray left = contentOf(settings);
        EXPECT_TRUE(left == first || left == second)
            << left.size() << " bytes, neither record: " << left.left(80).toStdString();
    }
}

TEST_F(KilledWhileWriting, EveryHistoryLineWrittenBeforeTheKillIsWhole) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QTemporaryDir folder;
        const QString log = folder.filePath("history.txt");
        const int lastAppended = writeAndKill(folder.path(), "append-history");
        ASSERT_GE(lastAppended, 0);

        // Whole entries in order, then at most the start of the entry being written.
        const QByteArray left = contentOf(log);
        qsizetype at = 0;
        int n = 0;
        for (;; ++n) {
            const QByteArray entry = QByteArray::fromStdString(appendedAddress(n) + "\r\n");
            if (left.mid(at, entry.size()) != entry) {
                EXPECT_TRUE(entry.startsWith(left.mid(at)))
                    << "entry " << n << " is not whole, at byte " << at << " of " << left.size();
                break;
            }
            at += entry.size();
        }
        EXPECT_GT(n, lastAppended) << "entries appended before the kill are missing";
    }
}

} // namespace
