/*
 * Works out the per-user, per-working-folder Unix socket path and sends a new start's addresses to
 * the copy listening there. handOverSocketPath picks a private folder (the runtime folder, or a
 * 0700 folder under /tmp), then names the socket from a filtered user name and a 16-digit SHA-256
 * prefix of the canonical working folder. A path too long for a socket address gives an empty
 * result. handOverAddresses encodes the addresses with handOverMessage, connects with send and
 * receive time-outs, sends every byte and waits for the acknowledgement. copyListensAt only tries
 * a one-second connect.
 */
#include "platform/net/hand_over_client.h"

#include "platform/net/hand_over_message.h"
#include "platform/text/utf8_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <glib.h>
#include <pwd.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// How long a new start waits for the running copy's answer.
constexpr int ANSWER_TIMEOUT_MS = 5000;

// lstat does not follow a link, so a link to a folder fails. The folder must be owned by this user
// and grant nothing to group or others: mode 0700 passes, 0755 fails because 0755 & 077 is 055.
bool privateFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The user's name in letters, digits, "_", "-" and "." only; the user id when none is left.
std::string userName() {
    const passwd* entry = ::getpwuid(::getuid());
    std::string kept;
    if (entry)
        for (const char32_t c : text::codePoints(entry->pw_name))
            if (g_unichar_isalnum(c) || c == '_' || c == '-' || c == '.') text::appendUtf8(kept, c);
    // With no passwd entry, or every character filtered out, the numeric id stands in, such as
    // "1000".
    return kept.empty() ? std::to_string(::getuid()) : kept;
}

std::string socketFolder(const std::string& runtimeFolder) {
    if (!runtimeFolder.empty() && privateFolder(runtimeFolder)) return runtimeFolder;
    const std::string fallback = "/tmp/orvelia-" + std::to_string(::getuid());
    ::mkdir(fallback.c_str(), 0700); // it may exist already; checked next
    // Empty when the fallback exists but is not private, such as another user's folder or a link.
    return privateFolder(fallback) ? fallback : std::string();
}

// The folder with its links resolved; a folder that does not exist, made absolute and clean.
std::string canonicalFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // An empty folder means the current one.
    const fs::path path = folder.empty() ? fs::path(".") : fs::path(folder);
    std::error_code error;
    const fs::path canonical = fs::canonical(path, error);
    if (!error) return canonical.string();
    // Reached when canonical fails, such as for a folder that does not exist. Trailing slashes are
    // dropped so "/a/b/" and "/a/b" hash alike, and the size check keeps "/" itself.
    std::string absolute = fs::absolute(path, error).lexically_normal().string();
    while (absolute.size() > 1 && absolute.ends_with('/'))
        absolute.pop_back();
    return absolute;
}

// The first 16 hexadecimal digits of the SHA-256 of the text.
std::string shortHash(const std::string& text) {
    gchar* digest = g_compute_checksum_for_data(
        G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()), text.size());
    // The digest is a hex string; it is copied before g_free releases it.
    const std::string hash = std::string(digest).substr(0, 16);
    g_free(digest);
    return hash;
}

bool fillAddress(sockaddr_un& address, const std::string& path) {
    address = {};
    address.sun_family = AF_UNIX;
    // The zeroing above leaves the terminating NUL, so a path exactly as long as sun_path is
    // refused too.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    return true;
}

// A connected socket with send and receive time-outs, or -1 (errno tells why).
int connectTo(const std::string& path, int timeoutMs) {
    sockaddr_un address;
    if (!fillAddress(address, path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may change errno, so the connect error is saved and put back for the caller.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE. EINTR retries; zero or
        // any other error gives false.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

bool receivedAck(int fd) {
    const std::string_view ack = HAND_OVER_ACK;
    std::string received;
    char buffer[16];
    // Reads until at least as many bytes as the acknowledgement have come. A close before that
    // gives false.
    while (received.size() < ack.size()) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        received.append(buffer, n);
    }
    return received.starts_with(ack);
}

} // namespace

bool copyListensAt(const std::string& socketPath) {
    const int fd = connectTo(socketPath, 1000);
    // Only a refusal (a stale socket file) or a missing file means no copy. Any other failure, a
    // time-out included, counts as a copy listening.
    if (fd < 0) return errno != ECONNREFUSED && errno != ENOENT;
    ::close(fd);
    return true;
}

std::string handOverSocketPath(const std::string& workingFolder, const std::string& runtimeFolder) {
    const std::string folder = socketFolder(runtimeFolder);
    if (folder.empty()) return {};
    // For example "<folder>/orvelia-<user>-<16 hex digits>.sock".
    const std::string path = folder + "/orvelia-" + userName() + '-' +
                             shortHash(canonicalFolder(workingFolder)) + ".sock";
    sockaddr_un address;
    // The address is filled only to check that the path fits.
    return fillAddress(address, path) ? path : std::string();
}

std::string handOverSocketPath() {
    std::error_code error;
    // On failure the path is empty, which canonicalFolder reads as ".".
    const std::string workingFolder = std::filesystem::current_path(error).string();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return handOverSocketPath(workingFolder, runtime ? runtime : "");
}

bool handOverAddresses(const std::string& socketPath, const std::vector<std::string>& addresses) {
    const std::string message = handOverMessage(addresses);
    // An empty message covers no addresses, too many or a bad one. An empty path means no safe
    // place for the socket.
    if (message.empty() || socketPath.empty()) return false;
    const int fd = connectTo(socketPath, ANSWER_TIMEOUT_MS);
    if (fd < 0) return false;
    // The addresses count as taken only when the whole message went out and the acknowledgement
    // came back, each within the 5-second time-out.
    const bool taken = sendAll(fd, message) && receivedAck(fd);
    ::close(fd);
    return taken;
}

} // namespace platform
