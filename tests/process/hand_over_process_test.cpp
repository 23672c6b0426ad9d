// Starts of the built executable while a copy of it runs: a start with addresses hands them to
// the running copy and ends; the command line's options; the installed program's own folder.

#include "platform/net/hand_over.h"
#include "support/browser_session.h"
#include "support/child_process.h"
#include "support/http_server.h"
#include "support/wait.h"
#include "support/working_folder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int DEADLINE_MS = 30000;

// Processes whose parent is the process (the engine's helpers of a copy that started it).
int childrenOf(pid_t pid) {
    int found = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string line = contentOf(entry.path() / "stat");
        // pid (name) state ppid ...: the name may hold spaces, so read after its last ')'.
        const size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos) continue;
        std::istringstream fields(line.substr(nameEnd + 1));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == pid) ++found;
    }
    return found;
}

class HandOverProcess : public testing::Test {
protected:
    HandOverProcess() {
        for (const std::string path : {"/first", "/a", "/b", "/c"})
            server.route(path, HttpAnswer::html("<title>" + path + "</title>"));
    }

    std::unique_ptr<ChildProcess> start(const fs::path& folder,
                                        const std::vector<std::string>& arguments,
                                        const std::string& program = ORVELIA_EXECUTABLE) {
        auto browser = std::make_unique<ChildProcess>(ChildStart{
            .program = program,
            .arguments = arguments,
            .workingFolder = folder,
            .environment = {{"XDG_RUNTIME_DIR", runtime.path()}, {"XDG_DATA_HOME", data.path()}},
        });
        EXPECT_TRUE(browser->started());
        return browser;
    }
    // A copy running in the folder with its page loaded.
    std::unique_ptr<ChildProcess> startFirst(const fs::path& folder,
                                             const std::string& program = ORVELIA_EXECUTABLE) {
        auto first = start(folder, {server.url("/first")}, program);
        EXPECT_TRUE(waitUntil([&] { return server.requestCount("/first") > 0; }, DEADLINE_MS));
        return first;
    }
    // The start ended by itself at once, with 0, and never started the engine.
    static void endedAtOnce(ChildProcess& browser) {
        ASSERT_TRUE(browser.waitForEnd(10000)) << "the start did not end";
        EXPECT_FALSE(browser.endedBySignal());
        EXPECT_EQ(browser.exitCode(), 0);
    }
    static void end(ChildProcess& browser) {
        ASSERT_TRUE(browser.sendSignal(SIGTERM)) << "the copy had ended already";
        EXPECT_TRUE(browser.waitForEnd(15000));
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
    TemporaryFolder runtime, data, folder;
};

TEST_F(HandOverProcess, CommandLineOptionsEndAtOnce) {
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string output; // the start of standard output, or of standard error when refused
    } cases[] = {
        {{"--help"}, 0, "Utilisation : orvelia"},
        {{"--version"}, 0, "Orvelia 4.2.2\n"},
        {{"--nouveau", "http://127.0.0.1/"}, 2, "orvelia : option inconnue « --nouveau »"},
    };
    for (const auto& c : cases) {
        ChildProcess browser({.program = ORVELIA_EXECUTABLE,
                              .arguments = c.arguments,
                              .workingFolder = folder.path(),
                              .captureOutput = true,
                              .captureErrors = true});
        ASSERT_TRUE(browser.waitForEnd(10000));
        EXPECT_EQ(browser.exitCode(), c.exitCode);
        const std::string output = c.exitCode == 0 ? browser.output() : browser.errors();
        EXPECT_TRUE(output.starts_with(c.output)) << output;
    }
    EXPECT_TRUE(fs::is_empty(folder.path())) << "nothing was built, nothing written";
}

TEST_F(HandOverProcess, StartWithAddressesHandsThemToTheRunningCopy) {
    auto first = startFirst(folder.path());
    auto second = start(folder.path(), {server.url("/a"), server.url("/b")});
    endedAtOnce(*second);
    EXPECT_TRUE(requested({"/a", "/b"}));
    // The first copy shows the last of them in its current tab, and so logs it.
    const std::string b = server.url("/b") + "\r\n";
    EXPECT_TRUE(waitUntil([&] { return contentOf(folder.filePath("history.txt")).ends_with(b); },
                          DEADLINE_MS));
    end(*first);
}

TEST_F(HandOverProcess, StartWithoutAddressesRunsACopyOfItsOwn) {
    auto first = startFirst(folder.path());
    auto second = start(folder.path(), {});
    const pid_t secondId = second->id();
    EXPECT_TRUE(waitUntil([&] { return childrenOf(secondId) > 0; }, DEADLINE_MS))
        << "the second start never started its engine";
    EXPECT_TRUE(second->running());
    // The first copy still takes the addresses.
    auto third = start(folder.path(), {server.url("/c")});
    endedAtOnce(*third);
    EXPECT_TRUE(requested({"/c"}));
    end(*second);
    end(*first);
}

TEST_F(HandOverProcess, SocketLeftByACrashedCopyIsTakenOver) {
    const std::string path = platform::handOverSocketPath(folder.path(), runtime.path());
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);

    auto first = startFirst(folder.path());
    auto second = start(folder.path(), {server.url("/a")});
    endedAtOnce(*second);
    EXPECT_TRUE(requested({"/a"}));
    end(*first);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)))
        << "the copy removes its socket when it ends";
}

// The executable as installed under a prefix, with its pictures beside it.
class InstalledProcess : public HandOverProcess {
protected:
    InstalledProcess() {
        fs::create_directories(prefix.filePath("bin"));
        fs::create_directories(prefix.filePath("libexec/orvelia"));
        fs::create_directories(prefix.filePath("share/orvelia"));
        place(ORVELIA_EXECUTABLE, program());
        place(ORVELIA_BROWSER, prefix.filePath("libexec/orvelia/orvelia-browser"));
        for (const std::string& name : pictures())
            fs::copy_file(fs::path(picturesFolder()) / name,
                          prefix.filePath("share/orvelia/" + name));
    }
    // A hard link, so the running executable's own path is the one under the prefix.
    static void place(const fs::path& built, const fs::path& installed) {
        std::error_code linked;
        fs::create_hard_link(built, installed, linked);
        if (linked) fs::copy_file(built, installed);
    }
    fs::path program() const { return prefix.filePath("bin/orvelia"); }
    fs::path userFile(const std::string& name) const { return data.filePath("orvelia/" + name); }
    static std::vector<std::string> pictures() {
        return {"index.png", "lecture2.png", "Orvelia Logo.bmp", "OrveliaIcon.ICO"};
    }

    TemporaryFolder prefix, elsewhere;
};

TEST_F(InstalledProcess, RunsInTheUsersFolderSeededOnceAndLeftToTheUser) {
    auto first = startFirst(folder.path(), program());
    EXPECT_TRUE(waitUntil([&] { return fs::exists(userFile("history.txt")); }, DEADLINE_MS));
    for (const std::string& name : pictures())
        EXPECT_EQ(contentOf(userFile(name)), contentOf(fs::path(picturesFolder()) / name)) << name;
    EXPECT_TRUE(fs::exists(userFile("settings.con")));
    EXPECT_TRUE(fs::is_empty(folder.path())) << "nothing is written where it was started";

    // A start from anywhere else finds the same copy.
    auto second = start(elsewhere.path(), {server.url("/a")}, program());
    endedAtOnce(*second);
    EXPECT_TRUE(requested({"/a"}));
    end(*first);

    // The user's own changes stay through the next start.
    ASSERT_TRUE(putFile(userFile("index.png"), "mine"));
    ASSERT_TRUE(fs::remove(userFile("lecture2.png")));
    auto third = start(elsewhere.path(), {server.url("/b")}, program());
    EXPECT_TRUE(requested({"/b"}));
    end(*third);
    EXPECT_EQ(contentOf(userFile("index.png")), "mine");
    EXPECT_FALSE(fs::exists(userFile("lecture2.png")));
}

} // namespace
