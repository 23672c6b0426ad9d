// How a run ends, seen from outside: what pages stored survives every way of ending, and
// "Redémarrer le navigateur" hands the history log and the engine's profile to the new copy.

#include "support/http_server.h"
#include "support/printers.h"
#include "support/signals.h"
#include "support/wait.h"
#include "support/working_folder.h"
#include "support/qt/qt_bridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int DEADLINE_MS = 30000;

// A browser process in the folder, with a data folder (engine profile) of the test's own.
std::unique_ptr<QProcess> startIn(const QString& folder, const QString& dataFolder,
                                  const QString& program, const QStringList& arguments) {
    auto browser = std::make_unique<QProcess>();
    browser->setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataFolder);
    browser->setProcessEnvironment(environment);
    browser->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    browser->start(program, arguments);
    return browser;
}

// The processes of the program running in the folder (a copy started by another is no child of
// ours; the engine's own processes run another program).
std::vector<pid_t> processesIn(const QString& folder, const QString& program) {
    std::vector<pid_t> found;
    const QString wantedFolder = QDir(folder).canonicalPath();
    const QString wantedProgram = QFileInfo(program).canonicalFilePath();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        const QString process = "/proc/" + entry;
        if (number && QFile::symLinkTarget(process + "/cwd") == wantedFolder &&
            QFile::symLinkTarget(process + "/exe") == wantedProgram)
            found.push_back(pid);
    }
    return found;
}

// The process's parent, from /proc; 0 when it is gone.
pid_t parentOf(pid_t pid) {
    QFile status("/proc/" + QString::number(pid) + "/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("PPid:")) return line.mid(5).trimmed().toInt();
    return 0;
}

class RunEnd : public testing::Test {
protected:
    RunEnd() {
        // The page stores a cookie that lasts and an item of local storage, then says it is ready;
        // the browser is ended at once.
        server.route("/store",
                     HttpAnswer::html("<script>document.cookie = 'kept=cookie; max-age=3600';"
                                      "localStorage.setItem('kept', 'storage');"
                                      "document.title = 'ready'</script>"));
        // The next run's page reports what it finds.
        server.route("/read", HttpAnswer::html("<script>location = '/report?storage=' + "
                                               "localStorage.getItem('kept')</script>"));
        server.route("/report", HttpAnswer::html("<title>Report</title>"));
    }
    QString data() const { return dataFolder.path(); }

    HttpServer server;
    QTemporaryDir folder;
    QTemporaryDir dataFolder;
};

class SiteDataAtExit : public RunEnd, public testing::WithParamInterface<const char*> {};

TEST_P(SiteDataAtExit, IsThereForTheNextRun) {
    auto first =
        startIn(folder.path(), data(), DRIVEN_BROWSER, {GetParam(), qs(server.url("/store"))});
    ASSERT_TRUE(first->waitForFinished(DEADLINE_MS)) << "the run did not end";
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);

    auto second = startIn(folder.path(), data(), ORVELIA_EXECUTABLE, {qs(server.url("/read"))});
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/report") > 0; }, DEADLINE_MS));
    EXPECT_TRUE(signalProgram(second->processId(), SIGTERM));
    EXPECT_TRUE(second->waitForFinished(DEADLINE_MS));
    const QByteArray report = qb(server.requests().back());
    EXPECT_TRUE(report.startsWith("GET /report?storage=storage ")) << report.toStdString();
    EXPECT_TRUE(report.contains("\r\nCookie: kept=cookie\r\n")) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EndedBy, SiteDataAtExit, testing::Values("quit", "close", "term"));

TEST_F(RunEnd, RestartHandsTheHistoryLogToTheNewCopy) {
    server.route("/first", HttpAnswer::html("<title>ready</title>first"));
    // Under load a new copy started early reaches its log before this one has let it go.
    std::atomic<bool> loaded = true;
    std::vector<std::thread> hogs;
    for (int i = 0; i < 2; ++i)
        hogs.emplace_back([&] {
            while (loaded) {
            }
        });
    auto first =
        startIn(folder.path(), data(), DRIVEN_BROWSER, {"restart", qs(server.url("/first"))});
    EXPECT_TRUE(first->waitForFinished(DEADLINE_MS));
    EXPECT_EQ(first->exitCode(), 0);
    loaded = false;
    for (std::thread& hog : hogs)
        hog.join();

    // The new copy, without addresses, shows the start page (unreachable here: an error page) and
    // logs it after the first copy's entry.
    const QString log = folder.filePath("history.txt");
    EXPECT_TRUE(waitUntil([&] { return contentOf(log).count("\r\n") >= 2; }, DEADLINE_MS))
        << "the log holds: " << contentOf(log).toStdString();
    EXPECT_TRUE(contentOf(log).startsWith(qs(server.url("/first")).toUtf8() + "\r\n"));
    // A copy's own child caught between its fork and its exec shows the same program: it is no
    // copy of its own.
    std::vector<pid_t> copies = processesIn(folder.path(), DRIVEN_BROWSER);
    std::erase_if(copies, [&](pid_t pid) {
        return std::find(copies.begin(), copies.end(), parentOf(pid)) != copies.end();
    });
    EXPECT_EQ(copies.size(), 1u) << "the new copy runs in the same folder";
    for (pid_t copy : copies) {
        ::kill(copy, SIGTERM);
        EXPECT_TRUE(waitUntil([&] { return !QFile::exists("/proc/" + QString::number(copy)); },
                              DEADLINE_MS));
    }
}

} // namespace
