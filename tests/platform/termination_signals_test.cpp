// The termination signals' wake-up sockets stay in this process: programs it starts (copies of
// the browser, the desktop opener) must not inherit them.

#include "platform/gui/windows.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Open descriptors that are sockets, each with its "socket:[inode]" name.
std::map<int, std::string> openSockets() {
    std::map<int, std::string> sockets;
    for (const QString& entry :
         QDir("/proc/self/fd").entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[128] = {};
        const QByteArray link = QFile::encodeName("/proc/self/fd/" + entry);
        if (::readlink(link.constData(), target, sizeof target - 1) <= 0) continue;
        if (std::string(target).starts_with("socket:")) sockets[entry.toInt()] = target;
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

} // namespace
