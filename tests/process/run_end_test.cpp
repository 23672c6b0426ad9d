// How a run ends, seen from outside: what pages stored survives every way of ending, and
// "Redémarrer le navigateur" hands the history log and the engine's profile to the new copy.

#include "support/child_process.h"
#include "support/http_server.h"
#include "support/wait.h"
#include "support/working_folder.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int DEADLINE_MS = 30000;

// A browser process in the folder, with a data folder (engine profile) of the test's own.
std::unique_ptr<ChildProcess> startIn(const fs::path& folder, const fs::path& dataFolder,
                                      const std::string& program,
                                      const std::vector<std::string>& arguments) {
    return std::make_unique<ChildProcess>(
        ChildStart{.program = program,
                   .arguments = arguments,
                   .workingFolder = folder,
                   .environment = {{"XDG_DATA_HOME", dataFolder}}});
}

// The processes of the program running in the folder (a copy started by another is no child of
// ours; the engine's own processes run another program).
std::vector<pid_t> processesIn(const fs::path& folder, const fs::path& program) {
    std::vector<pid_t> found;
    std::error_code error;
    const fs::path wantedFolder = fs::canonical(folder, error);
    const fs::path wantedProgram = fs::canonical(program, error);
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code gone;
        if (fs::read_symlink(entry.path() / "cwd", gone) == wantedFolder &&
            fs::read_symlink(entry.path() / "exe", gone) == wantedProgram)
            found.push_back(std::stoi(name));
    }
    return found;
}

// The process's parent, from /proc; 0 when it is gone.
pid_t parentOf(pid_t pid) {
    std::istringstream status(contentOf("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("PPid:")) return std::atoi(line.c_str() + 5);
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
    fs::path data() const { return dataFolder.path(); }

    HttpServer server;
    TemporaryFolder folder;
    TemporaryFolder dataFolder;
};

class SiteDataAtExit : public RunEnd, public testing::WithParamInterface<const char*> {};

TEST_P(SiteDataAtExit, IsThereForTheNextRun) {
    auto first = startIn(folder.path(), data(), DRIVEN_BROWSER, {GetParam(), server.url("/store")});
    ASSERT_TRUE(first->waitForEnd(DEADLINE_MS)) << "the run did not end";
    EXPECT_FALSE(first->endedBySignal());
    EXPECT_EQ(first->exitCode(), 0);

    auto second = startIn(folder.path(), data(), ORVELIA_EXECUTABLE, {server.url("/read")});
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/report") > 0; }, DEADLINE_MS));
    EXPECT_TRUE(second->sendSignal(SIGTERM));
    EXPECT_TRUE(second->waitForEnd(DEADLINE_MS));
    const std::string report = server.requests().back();
    EXPECT_TRUE(report.starts_with("GET /report?storage=storage ")) << report;
    EXPECT_NE(report.find("\r\nCookie: kept=cookie\r\n"), std::string::npos) << report;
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
    auto first = startIn(folder.path(), data(), DRIVEN_BROWSER, {"restart", server.url("/first")});
    EXPECT_TRUE(first->waitForEnd(DEADLINE_MS));
    EXPECT_EQ(first->exitCode(), 0);
    loaded = false;
    for (std::thread& hog : hogs)
        hog.join();

    // The new copy, without addresses, shows the start page (unreachable here: an error page) and
    // logs it after the first copy's entry.
    const fs::path log = folder.filePath("history.txt");
    const auto lineEnds = [&] {
        const std::string text = contentOf(log);
        int count = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++count;
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return lineEnds() >= 2; }, DEADLINE_MS))
        << "the log holds: " << contentOf(log);
    EXPECT_TRUE(contentOf(log).starts_with(server.url("/first") + "\r\n"));
    // A copy's own child caught between its fork and its exec shows the same program: it is no
    // copy of its own.
    std::vector<pid_t> copies = processesIn(folder.path(), DRIVEN_BROWSER);
    std::erase_if(copies, [&](pid_t pid) {
        return std::find(copies.begin(), copies.end(), parentOf(pid)) != copies.end();
    });
    EXPECT_EQ(copies.size(), 1u) << "the new copy runs in the same folder";
    for (pid_t copy : copies) {
        ::kill(copy, SIGTERM);
        EXPECT_TRUE(
            waitUntil([&] { return !fs::exists("/proc/" + std::to_string(copy)); }, DEADLINE_MS));
    }
}

} // namespace
