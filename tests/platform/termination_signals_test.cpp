// The termination signals: each becomes a close request of the window, seen by the loop whether
// or not it runs at that moment; their wake-up sockets stay in this process, as programs it
// starts (copies of the browser, the desktop opener) must not inherit them.

#include "platform/gui/events.h"
#include "platform/gui/windows.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Open descriptors that are sockets, each with its "socket:[inode]" name.
std::map<int, std::string> openSockets() {
    std::map<int, std::string> sockets;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
        char target[128] = {};
        if (::readlink(entry.path().c_str(), target, sizeof target - 1) <= 0) continue;
        if (std::string(target).starts_with("socket:"))
            sockets[std::stoi(entry.path().filename().string())] = target;
    }
    return sockets;
}

// Keeps the test process's own signal handling as it was.
class SavedSignalHandling {
public:
    SavedSignalHandling() {
        ::sigaction(SIGTERM, nullptr, &term_);
        ::sigaction(SIGINT, nullptr, &interrupt_);
    }
    ~SavedSignalHandling() {
        ::sigaction(SIGTERM, &term_, nullptr);
        ::sigaction(SIGINT, &interrupt_, nullptr);
    }

private:
    struct sigaction term_ = {};
    struct sigaction interrupt_ = {};
};

TEST(TerminationSignals, WakeUpSocketsAreClosedInStartedPrograms) {
    SavedSignalHandling saved;
    const std::map<int, std::string> before = openSockets();
    platform::closeWindowOnTerminationSignals(1);

    int made = 0;
    for (const auto& [descriptor, name] : openSockets()) {
        auto old = before.find(descriptor);
        if (old != before.end() && old->second == name) continue;
        ++made;
        EXPECT_TRUE(::fcntl(descriptor, F_GETFD) & FD_CLOEXEC)
            << "descriptor " << descriptor << " (" << name << ") is inherited by started programs";
    }
    EXPECT_EQ(made, 2) << "the signal handling was installed earlier in this process";
}

// The toolkit's loop takes the signal by itself: waiting for events is enough.
TEST(TerminationSignals, ASignalBecomesTheWindowsCloseRequestInTheLoop) {
    SavedSignalHandling saved;
    platform::clearEventQueue();
    platform::closeWindowOnTerminationSignals(7);
    ASSERT_EQ(::raise(SIGTERM), 0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    platform::Event event;
    while (event.kind != platform::EventKind::Close && std::chrono::steady_clock::now() < deadline)
        event = platform::waitEvent(100);
    EXPECT_EQ(event.kind, platform::EventKind::Close);
    EXPECT_EQ(event.object, 7);
    EXPECT_TRUE(platform::terminationRequested());
}

// Asked while the loop does not run (a save blocks it), the signal is seen all the same, once.
TEST(TerminationSignals, ASignalIsSeenWithoutTheLoop) {
    SavedSignalHandling saved;
    platform::clearEventQueue();
    platform::closeWindowOnTerminationSignals(7);
    EXPECT_FALSE(platform::terminationRequested());
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_TRUE(platform::terminationRequested());
    EXPECT_EQ(platform::queuedEventCount(), 1);
    // The loop, run afterwards, finds nothing more to take.
    EXPECT_EQ(platform::waitEvent(0).kind, platform::EventKind::Close);
    EXPECT_EQ(platform::queuedEventCount(), 0);
    EXPECT_TRUE(platform::terminationRequested());
}

} // namespace
