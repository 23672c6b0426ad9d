#include "platform/io/posix_files.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int openRegularFile(const std::string& path, int flags) {
    if (path.empty()) return -1;
    // Opening a pipe for reading would wait for a writer: nothing waits, and what is not a
    // regular file goes back at once.
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (descriptor < 0) return -1;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

ssize_t readSome(int descriptor, char* into, std::size_t most) {
    for (;;) {
        const ssize_t count = ::read(descriptor, into, most);
        if (count >= 0 || errno != EINTR) return count;
    }
}

std::string readToEnd(int descriptor) {
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t count = readSome(descriptor, block, sizeof block);
        if (count <= 0) break;
        bytes.append(block, std::size_t(count));
    }
    return bytes;
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        bytes.remove_prefix(std::size_t(count));
    }
    return true;
}

namespace {

// The file a path names once its links are followed; the path itself when it is no link. Empty
// for a loop of links.
std::string finalTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) return path;
        std::string next(target, std::size_t(length));
        if (!next.starts_with('/')) {
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        }
        path = next;
    }
    return {};
}

// A new file beside the target, with the mode asked (less the umask): its descriptor and name.
int makeTemporaryBeside(const std::string& target, mode_t mode, std::string& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".";
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        const int descriptor =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

} // namespace

bool replaceFileContents(const std::string& path, std::string_view bytes) {
    // Written where a link leads, so the link stays; a file that may not be written is refused
    // even where its folder would let it be replaced.
    const std::string target = finalTarget(path);
    if (target.empty()) return false;
    struct stat existing = {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;
    std::string temporary;
    const int descriptor = makeTemporaryBeside(target, exists ? 0600 : 0666, temporary);
    if (descriptor < 0) return false;
    // The replaced file keeps its permissions.
    bool done = !exists || ::fchmod(descriptor, existing.st_mode & 07777) == 0;
    done = done && writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    done = ::close(descriptor) == 0 && done;
    done = done && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!done) ::unlink(temporary.c_str());
    return done;
}

} // namespace platform
