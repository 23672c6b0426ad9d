// Starts of the built executable while a copy of it runs: a start with addresses hands them to
// the running copy and ends; the command line's options; the installed program's own folder.

#include "platform/net/hand_over.h"
#include "support/browser_session.h"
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
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int DEADLINE_MS = 30000;

// Processes whose parent is the process (the engine's helpers of a copy that started it).
int childrenOf(qint64 pid) {
    int found = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // pid (name) state ppid ...: the name may hold spaces, so read after its last ')'.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid) ++found;
    }
    return found;
}

class HandOverProcess : public testing::Test {
protected:
    HandOverProcess() {
        for (const char* path : {"/first", "/a", "/b", "/c"})
            server.route(path, HttpAnswer::html(std::string("<title>") + path + "</title>"));
    }

    std::unique_ptr<QProcess> start(const QString& folder, const QStringList& arguments,
                                    const QString& program = ORVELIA_EXECUTABLE) {
        auto browser = std::make_unique<QProcess>();
        browser->setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("XDG_DATA_HOME", data.path());
        browser->setProcessEnvironment(environment);
        browser->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        browser->start(program, arguments);
        EXPECT_TRUE(browser->waitForStarted(10000));
        return browser;
    }
    // A copy running in the folder with its page loaded.
    std::unique_ptr<QProcess> startFirst(const QString& folder,
                                         const QString& program = ORVELIA_EXECUTABLE) {
        auto first = start(folder, {qs(server.url("/first"))}, program);
        EXPECT_TRUE(waitUntil([&] { return server.requestCount("/first") > 0; }, DEADLINE_MS));
        return first;
    }
    // The start ended by itself at once, with 0, and never started the engine.
    static void endedAtOnce(QProcess& browser) {
        ASSERT_TRUE(browser.waitForFinished(10000)) << "the start did not end";
        EXPECT_EQ(browser.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(browser.exitCode(), 0);
    }
    static void end(QProcess& browser) {
        ASSERT_TRUE(signalProgram(browser.processId(), SIGTERM)) << "the copy had ended already";
        EXPECT_TRUE(browser.waitForFinished(15000));
        EXPECT_EQ(browser.exitCode(), 0);
    }
    bool requested(std::initializer_list<const char*> paths) {
        return waitUntil(
            [&] {
                for (const char* path : paths)
                    if (server.requestCount(path) == 0) return false;
                return true;
            },
            DEADLINE_MS);
    }

    HttpServer server;
    QTemporaryDir runtime, data, folder;
};

TEST_F(HandOverProcess, CommandLineOptionsEndAtOnce) {
    const struct {
        QStringList arguments;
        int exitCode;
        QByteArray output; // the start of standard output, or of standard error when refused
    } cases[] = {
        {{"--help"}, 0, "Utilisation : orvelia"},
        {{"--version"}, 0, "Orvelia 4.2.2\n"},
        {{"--nouveau", "http://127.0.0.1/"}, 2, "orvelia : option inconnue « --nouveau »"},
    };
    for (const auto& c : cases) {
        QProcess browser;
        browser.setWorkingDirectory(folder.path());
        browser.start(ORVELIA_EXECUTABLE, c.arguments);
        ASSERT_TRUE(browser.waitForFinished(10000));
        EXPECT_EQ(browser.exitCode(), c.exitCode);
        const QByteArray output =
            c.exitCode == 0 ? browser.readAllStandardOutput() : browser.readAllStandardError();
        EXPECT_TRUE(output.startsWith(c.output)) << output.toStdString();
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "nothing was built, nothing written";
}

TEST_F(HandOverProcess, StartWithAddressesHandsThemToTheRunningCopy) {
    auto first = startFirst(folder.path());
    auto second = start(folder.path(), {qs(server.url("/a")), qs(server.url("/b"))});
    endedAtOnce(*second);
    EXPECT_TRUE(requested({"/a", "/b"}));
    // The first copy shows the last of them in its current tab, and so logs it.
    const QByteArray b = qs(server.url("/b")).toUtf8() + "\r\n";
    EXPECT_TRUE(waitUntil([&] { return contentOf(folder.filePath("history.txt")).endsWith(b); },
                          DEADLINE_MS));
    end(*first);
}

TEST_F(HandOverProcess, StartWithoutAddressesRunsACopyOfItsOwn) {
    auto first = startFirst(folder.path());
    auto second = start(folder.path(), {});
    EXPECT_TRUE(waitUntil([&] { return childrenOf(second->processId()) > 0; }, DEADLINE_MS))
        << "the second start never started its engine";
    EXPECT_EQ(second->state(), QProcess::Running);
    // The first copy still takes the addresses.
    auto third = start(folder.path(), {qs(server.url("/c"))});
    endedAtOnce(*third);
    EXPECT_TRUE(requested({"/c"}));
    end(*second);
    end(*first);
}

TEST_F(HandOverProcess, SocketLeftByACrashedCopyIsTakenOver) {
    const QByteArray path = QByteArray::fromStdString(
        platform::handOverSocketPath(folder.path().toStdString(), runtime.path().toStdString()));
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);

    auto first = startFirst(folder.path());
    auto second = start(folder.path(), {qs(server.url("/a"))});
    endedAtOnce(*second);
    EXPECT_TRUE(requested({"/a"}));
    end(*first);
    EXPECT_FALSE(QFile::exists(path)) << "the copy removes its socket when it ends";
}

// The executable as installed under a prefix, with its pictures beside it.
class InstalledProcess : public HandOverProcess {
protected:
    InstalledProcess() {
        QDir(prefix.path()).mkpath("bin");
        QDir(prefix.path()).mkpath("libexec/orvelia");
        QDir(prefix.path()).mkpath("share/orvelia");
        place(ORVELIA_EXECUTABLE, program());
        place(ORVELIA_BROWSER, prefix.filePath("libexec/orvelia/orvelia-browser"));
        for (const QString& name : pictures())
            QFile::copy(qs(picturesFolder()) + '/' + name, prefix.filePath("share/orvelia/" + name));
    }
    // A hard link, so the running executable's own path is the one under the prefix.
    static void place(const QString& built, const QString& installed) {
        if (::link(QFile::encodeName(built).constData(), QFile::encodeName(installed).constData()))
            QFile::copy(built, installed);
    }
    QString program() const { return prefix.filePath("bin/orvelia"); }
    QString userFile(const QString& name) const { return data.filePath("orvelia/" + name); }
    static QStringList pictures() {
        return {"index.png", "lecture2.png", "Orvelia Logo.bmp", "OrveliaIcon.ICO"};
    }

    QTemporaryDir prefix, elsewhere;
};

TEST_F(InstalledProcess, RunsInTheUsersFolderSeededOnceAndLeftToTheUser) {
    auto first = startFirst(folder.path(), program());
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(userFile("history.txt")); }, DEADLINE_MS));
    for (const QString& name : pictures())
        EXPECT_EQ(contentOf(userFile(name)), contentOf(qs(picturesFolder()) + '/' + name))
            << name.toStdString();
    EXPECT_TRUE(QFile::exists(userFile("settings.con")));
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "nothing is written where it was started";

    // A start from anywhere else finds the same copy.
    auto second = start(elsewhere.path(), {qs(server.url("/a"))}, program());
    endedAtOnce(*second);
    EXPECT_TRUE(requested({"/a"}));
    end(*first);

    // The user's own changes stay through the next start.
    QFile mine(userFile("index.png"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    ASSERT_TRUE(QFile::remove(userFile("lecture2.png")));
    auto third = start(elsewhere.path(), {qs(server.url("/b"))}, program());
    EXPECT_TRUE(requested({"/b"}));
    end(*third);
    EXPECT_EQ(contentOf(userFile("index.png")), "mine");
    EXPECT_FALSE(QFile::exists(userFile("lecture2.png")));
}

} // namespace
