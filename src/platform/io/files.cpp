/*
 * Keeps files open under numbers in a process-wide map whose OpenFile entries own their
 * descriptors and close them when erased. readLine reads through a read-ahead buffer, and every
 * operation that depends on the position first calls settledDescriptor, so the descriptor's offset
 * again matches what readLine has consumed. Advisory locks are held apart from that map, by path,
 * until released. The remaining functions cover whole-file replacement, private folders, exclusive
 * creation and removal.
 */
#include "platform/io/files.h"

#include "platform/io/line_reader.h"
#include "platform/io/paths.h"
#include "platform/io/posix_files.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An open file and the bytes read ahead of its position for readLine. Every other operation
// first gives the read-ahead back, so the descriptor's offset is the file's position.
class OpenFile final : public ByteSource {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() override { ::close(descriptor_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Refills only once the block has been skipped entirely; a read error or the end leaves an
    // empty view, which stops readLineFrom.
    std::string_view peek() override {
        if (taken_ == ahead_.size()) {
            ahead_.resize(READ_AHEAD);
            const ssize_t count = readSome(descriptor_, ahead_.data(), ahead_.size());
            ahead_.resize(count > 0 ? std::size_t(count) : 0);
            taken_ = 0;
        }
        return std::string_view(ahead_).substr(taken_);
    }
    void skip(std::size_t count) override { taken_ = std::min(ahead_.size(), taken_ + count); }

    int settledDescriptor() {
        // Seeks back over the bytes read but not taken: 16384 read and 10 taken moves the offset
        // back 16374, just after the line.
        if (const std::size_t unread = ahead_.size() - taken_)
            ::lseek(descriptor_, -static_cast<off_t>(unread), SEEK_CUR);
        ahead_.clear();
        taken_ = 0;
        return descriptor_;
    }
    bool aheadLeft() const { return taken_ < ahead_.size(); }
    int descriptor() const { return descriptor_; }

private:
    static constexpr std::size_t READ_AHEAD = 16384;
    int descriptor_;
    std::string ahead_;
    std::size_t taken_ = 0;
};

std::map<int, std::unique_ptr<OpenFile>>& openFiles() {
    static std::map<int, std::unique_ptr<OpenFile>> files;
    return files;
}

// Assigned numbers only rise; the loop in openFile skips any already taken by an explicit open.
int nextAssignedFile = FIRST_ASSIGNED_NUMBER;

OpenFile* findFile(int number) {
    auto it = openFiles().find(number);
    return it == openFiles().end() ? nullptr : it->second.get();
}

// An appended file is written by one program at a time, while others may still read it.
bool holdForWriting(int descriptor) {
    // Advisory: only other writers that ask for the lock are kept out; readers are not.
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

int openFlagsFor(FileMode mode) {
    switch (mode) {
    case FileMode::ReadWrite:
        return O_RDWR | O_CREAT;
    case FileMode::ReadOnly:
        return O_RDONLY;
    case FileMode::Append:
        return O_RDWR | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

} // namespace

int openFile(int number, const std::string& path, FileMode mode) {
    // The old file under the number is closed even when the new open then fails, leaving the
    // number free.
    if (number != NEW_NUMBER) closeFile(number);
    const int descriptor = openRegularFile(path, openFlagsFor(mode));
    if (descriptor < 0) return NO_OBJECT;
    auto file = std::make_unique<OpenFile>(descriptor);
    if (mode == FileMode::Append) {
        // The descriptor is already owned by file, so this return closes it.
        if (!holdForWriting(descriptor)) return NO_OBJECT;
        // Reading starts where writing goes: at the end.
        ::lseek(descriptor, 0, SEEK_END);
    }
    if (number == NEW_NUMBER) {
        while (openFiles().count(nextAssignedFile))
            ++nextAssignedFile;
        number = nextAssignedFile++;
    }
    openFiles()[number] = std::move(file);
    return number;
}

void closeFile(int file) {
    openFiles().erase(file);
}

void closeAllFiles() {
    openFiles().clear();
}

bool fileIsOpen(int file) {
    return findFile(file) != nullptr;
}

std::string readRest(int file) {
    OpenFile* open = findFile(file);
    return open ? readToEnd(open->settledDescriptor()) : std::string();
}

std::string readLine(int file) {
    OpenFile* open = findFile(file);
    return open ? readLineFrom(*open) : std::string();
}

// An unknown number counts as being at the end, so that reading loops over it end.
bool atEndOfFile(int file) {
    OpenFile* open = findFile(file);
    if (!open) return true;
    if (open->aheadLeft()) return false;
    struct stat status = {};
    if (::fstat(open->descriptor(), &status) != 0) return true;
    // Compared with the size as it is now, so a file another writer has grown is no longer at its
    // end.
    return ::lseek(open->descriptor(), 0, SEEK_CUR) >= status.st_size;
}

std::int64_t fileLength(int file) {
    OpenFile* open = findFile(file);
    struct stat status = {};
    // An unknown number gives 0, the same as an empty file.
    return open && ::fstat(open->descriptor(), &status) == 0 ? status.st_size : 0;
}

void seekFile(int file, std::int64_t position) {
    OpenFile* open = findFile(file);
    if (open && position >= 0) ::lseek(open->settledDescriptor(), off_t(position), SEEK_SET);
}

void writeText(int file, const std::string& text, bool withLineEnd) {
    OpenFile* open = findFile(file);
    if (!open) return;
    std::string line = text;
    // CR LF is written on every platform.
    if (withLineEnd) line += "\r\n";
    writeAll(open->settledDescriptor(), line);
}

bool replaceFile(const std::string& path, const std::string& bytes) {
    return replaceFileContents(path, bytes);
}

namespace {
// Paths to the descriptors holding their locks.
std::map<std::string, int>& heldLocks() {
    static std::map<std::string, int> locks;
    return locks;
}
} // namespace

bool takeLock(const std::string& path) {
    // Held locks are keyed by the path string: a second spelling of the same file opens another
    // descriptor, whose flock conflicts with the first.
    if (heldLocks().count(path)) return true;
    std::error_code ignored;
    // Errors are ignored here; a folder that could not be made makes the open below fail.
    std::filesystem::create_directories(parentPath(absoluteCleanPath(path)), ignored);
    // Close-on-exec, so a started copy does not inherit the lock.
    const int descriptor = openRegularFile(path, O_RDWR | O_CREAT);
    if (descriptor < 0) return false;
    if (!holdForWriting(descriptor)) {
        ::close(descriptor);
        return false;
    }
    heldLocks()[path] = descriptor;
    return true;
}

void releaseLock(const std::string& path) {
    auto held = heldLocks().find(path);
    if (held == heldLocks().end()) return;
    ::close(held->second);
    heldLocks().erase(held);
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

bool deleteFile(const std::string& path) {
    std::error_code ignored;
    const auto status = std::filesystem::status(path, ignored);
    // status follows links, so a link to a file counts as a file and unlink removes the link
    // itself.
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
           ::unlink(path.c_str()) == 0;
}

std::string makePrivateFolder(const std::string& parent) {
    std::string pattern = parent;
    if (!pattern.ends_with('/')) pattern += '/';
    // mkdtemp replaces the six X in place, so pattern then holds the folder's path.
    pattern += "orvelia-XXXXXX";
    // mkdtemp makes the folder with mode 0700 and fails rather than take an existing name.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

bool createNewFile(const std::string& path, const std::string& bytes) {
    // O_EXCL with O_NOFOLLOW fails on any existing name, a dangling link included; the file gets
    // mode 0600.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = writeAll(fd, bytes);
    // The close result counts too, since some write errors are reported only when the file is
    // closed.
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

// rmdir refuses a folder that is not empty, and its result is ignored.
void removeEmptyFolder(const std::string& path) {
    ::rmdir(path.c_str());
}

} // namespace platform
