// The hand-over of addresses from a new start to the running copy: the message, the socket's
// place, and the listener against real and hostile peers.

#include "platform/gui/events.h"
#include "platform/net/hand_over.h"
#include "platform/net/hand_over_message.h"
#include "support/temporary_folder.h"
#include "support/wait.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::handOverMessage;
using platform::HandOverRead;
using platform::readHandOverMessage;

TEST(HandOverMessage, CarriesTheAddressesThroughEveryPartialArrival) {
    const std::vector<std::string> addresses = {
        "http://127.0.0.1/a", "https://exemple.fr/été?q=1#x", "file:///tmp/page.html"};
    const std::string message = handOverMessage(addresses);
    for (std::size_t n = 0; n < message.size(); ++n)
        ASSERT_EQ(readHandOverMessage(message.substr(0, n)).state, HandOverRead::Incomplete) << n;
    const auto reading = readHandOverMessage(message);
    EXPECT_EQ(reading.state, HandOverRead::Complete);
    EXPECT_EQ(reading.addresses, addresses);
}

TEST(HandOverMessage, IsNotMadeOfWhatCannotBeSent) {
    using Addresses = std::vector<std::string>;
    EXPECT_TRUE(handOverMessage({}).empty());
    EXPECT_TRUE(handOverMessage({"a\nb"}).empty());
    EXPECT_TRUE(handOverMessage({"a\rb"}).empty());
    EXPECT_TRUE(handOverMessage({""}).empty());
    EXPECT_TRUE(handOverMessage(Addresses(platform::HAND_OVER_MAX_ADDRESSES + 1, "x")).empty());
    EXPECT_TRUE(handOverMessage({std::string(platform::HAND_OVER_MAX_BYTES, 'x')}).empty());
    EXPECT_FALSE(handOverMessage(Addresses(platform::HAND_OVER_MAX_ADDRESSES, "x")).empty());
}

TEST(HandOverMessage, RefusesHostileBytes) {
    const std::string header = "orvelia-open 1\n";
    const std::string tooLarge = header + std::string(platform::HAND_OVER_MAX_BYTES, 'a');
    std::string tooMany = header;
    for (std::size_t i = 0; i <= platform::HAND_OVER_MAX_ADDRESSES; ++i)
        tooMany += "x\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another header", "GET / HTTP/1.1\r\n\r\n"},
        {"another version", "orvelia-open 2\nhttp://a\n\n"},
        {"no address", header + "\n"},
        {"bytes after the end", header + "http://a\n\nhttp://b\n\n"},
        {"a CR inside", header + "http://a\r\n\n"},
        {"a NUL inside", header + std::string("http://\0a\n\n", 11)},
        {"bad UTF-8", header + "http://\xff\xfe\n\n"},
        {"too large, unended", tooLarge},
        {"too many addresses", tooMany},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readHandOverMessage(c.bytes).state, HandOverRead::Invalid) << c.what;
}

TEST(HandOverSocketPath, OnePerFolderInAPrivateRuntimeFolder) {
    TemporaryFolder runtime, a, b;
    const std::string pathA = platform::handOverSocketPath(a.path(), runtime.path());
    EXPECT_TRUE(pathA.starts_with(runtime.path() + "/orvelia-")) << pathA;
    EXPECT_NE(pathA, platform::handOverSocketPath(b.path(), runtime.path()));
    // The same folder reached through a link is the same folder.
    const std::string link = b.filePath("link");
    std::error_code error;
    fs::create_directory_symlink(a.path(), link, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(platform::handOverSocketPath(link, runtime.path()), pathA);

    // A runtime folder others can enter is not used: the fallback is ours alone.
    ::chmod(runtime.path().c_str(), 0755);
    const std::string fallback = platform::handOverSocketPath(a.path(), runtime.path());
    EXPECT_TRUE(fallback.starts_with("/tmp/orvelia-" + std::to_string(::getuid()) + "/"))
        << fallback;
    struct stat info {};
    ASSERT_EQ(::lstat(fs::path(fallback).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A path too long for a socket: no hand-over at all rather than a cut name.
    TemporaryFolder deep;
    const std::string longFolder = deep.filePath(std::string(120, 'r'));
    ASSERT_TRUE(fs::create_directory(longFolder));
    ::chmod(longFolder.c_str(), 0700);
    EXPECT_EQ(platform::handOverSocketPath(a.path(), longFolder), std::string());
}

class HandOverListener : public testing::Test {
protected:
    HandOverListener() : socket(platform::handOverSocketPath(folder.path(), runtime.path())) {
        platform::takeHandedOverAddresses();
        platform::clearEventQueue();
    }
    ~HandOverListener() override { platform::stopListeningForHandOvers(); }

    // A new start handing the addresses over, on a thread of its own as it would be in its
    // own process, while this thread runs the listener.
    bool handOver(const std::vector<std::string>& addresses) {
        auto result = std::async(std::launch::async,
                                 [&] { return platform::handOverAddresses(socket, addresses); });
        waitUntil(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            15000);
        return result.get();
    }

    // A peer that sends the bytes and waits for the listener to close the connection. It sends
    // without blocking, as the listener runs on this thread.
    void hostilePeer(const std::string& bytes) {
        const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(peer, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(socket.begin(), socket.end(), address.sun_path);
        ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        std::size_t sent = 0;
        std::string answer;
        const bool closed = waitUntil(
            [&] {
                if (sent < bytes.size()) {
                    const ssize_t n =
                        ::send(peer, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                    if (n > 0) sent += std::size_t(n);
                }
                char buffer[64];
                const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
                if (n > 0) answer.append(buffer, std::size_t(n));
                return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            },
            10000);
        ::close(peer);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(answer.starts_with("ok"));
    }

    TemporaryFolder runtime, folder;
    std::string socket;
};

TEST_F(HandOverListener, TakesTheAddressesOfANewStartAndWakesTheLoop) {
    ASSERT_TRUE(platform::listenForHandOvers(socket));
    EXPECT_FALSE(platform::listenForHandOvers(socket)) << "one listener per copy";
    EXPECT_TRUE(handOver({"http://127.0.0.1/a", "http://127.0.0.1/b"}));
    EXPECT_EQ(platform::takeHandedOverAddresses(),
              std::vector<std::string>({"http://127.0.0.1/a", "http://127.0.0.1/b"}));
    EXPECT_EQ(platform::waitEvent(0).kind, platform::EventKind::HandOver);
    EXPECT_FALSE(handOver({"bad\naddress"}));

    platform::stopListeningForHandOvers();
    EXPECT_FALSE(fs::exists(socket)) << "the socket goes with the listener";
    EXPECT_FALSE(handOver({"http://127.0.0.1/c"})) << "nobody listens any more";
}

TEST_F(HandOverListener, IgnoresHostilePeersAndStaysUsable) {
    ASSERT_TRUE(platform::listenForHandOvers(socket));
    hostilePeer("garbage\n\n");
    hostilePeer("orvelia-open 1\n" + std::string(4 * platform::HAND_OVER_MAX_BYTES, 'x'));
    hostilePeer("orvelia-open 1\nhttp://127.0.0.1/slow\n"); // never ends: cut off in time
    EXPECT_EQ(platform::takeHandedOverAddresses(), std::vector<std::string>());
    EXPECT_TRUE(handOver({"http://127.0.0.1/after"}));
    EXPECT_EQ(platform::takeHandedOverAddresses(),
              std::vector<std::string>({"http://127.0.0.1/after"}));
}

TEST_F(HandOverListener, ReplacesAStaleSocketButNeverALiveOneOrAnotherFile) {
    // A copy that crashed left its socket file behind: bound once, nobody listening.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(socket.begin(), socket.end(), address.sun_path);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    EXPECT_FALSE(handOver({"http://127.0.0.1/a"}));
    ASSERT_TRUE(platform::listenForHandOvers(socket));
    EXPECT_TRUE(handOver({"http://127.0.0.1/a"}));
    platform::stopListeningForHandOvers();

    // Something else under that name is not ours to remove.
    ASSERT_TRUE(std::ofstream(socket).good());
    EXPECT_FALSE(platform::listenForHandOvers(socket));
    EXPECT_TRUE(fs::exists(socket));
}

} // namespace
