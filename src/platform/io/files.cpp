#include "platform/io/files.h"

#include "platform/io/line_reader.h"
#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

std::map<int, std::unique_ptr<QFile>>& openFiles() {
    static std::map<int, std::unique_ptr<QFile>> files;
    return files;
}

int nextAssignedFile = FIRST_ASSIGNED_NUMBER;

QFile* findFile(int number) {
    auto it = openFiles().find(number);
    return it == openFiles().end() ? nullptr : it->second.get();
}

// An appended file is written by one program at a time, while others may still read it.
bool holdForWriting(QFile& file) {
    // Advisory: only other writers that ask for the lock are kept out; readers are not.
    return flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
}

QIODevice::OpenMode openModeFor(FileMode mode) {
    switch (mode) {
    case FileMode::ReadWrite:
        return QIODevice::ReadWrite;
    case FileMode::ReadOnly:
        return QIODevice::ReadOnly;
    case FileMode::Append:
        return QIODevice::ReadWrite | QIODevice::Append;
    }
    return QIODevice::ReadOnly;
}

} // namespace

int openFile(int number, const std::string& path, FileMode mode) {
    if (number != NEW_NUMBER) closeFile(number);
    auto file = std::make_unique<QFile>(qt(path));
    if (!file->open(openModeFor(mode))) return NO_OBJECT;
    if (mode == FileMode::Append && !holdForWriting(*file)) return NO_OBJECT;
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
    QFile* open = findFile(file);
    return open ? bytes(open->readAll()) : std::string();
}

std::string readLine(int file) {
    QFile* open = findFile(file);
    return open ? readLineFrom(*open) : std::string();
}

// An unknown number counts as being at the end, so that reading loops over it end.
bool atEndOfFile(int file) {
    QFile* open = findFile(file);
    return open ? open->atEnd() : true;
}

std::int64_t fileLength(int file) {
    QFile* open = findFile(file);
    return open ? open->size() : 0;
}

void seekFile(int file, std::int64_t position) {
    if (QFile* open = findFile(file)) open->seek(position);
}

void writeText(int file, const std::string& text, bool withLineEnd) {
    QFile* open = findFile(file);
    if (!open) return;
    std::string line = text;
    if (withLineEnd) line += "\r\n";
    open->write(line.data(), static_cast<qint64>(line.size()));
    open->flush();
}

bool replaceFile(const std::string& path, const std::string& bytes) {
    // QSaveFile refuses an existing file that may not be written and a folder where its
    // temporary file cannot be made, and removes the temporary file when it fails.
    QSaveFile file(qt(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return file.commit();
}

namespace {
std::map<std::string, std::unique_ptr<QFile>>& heldLocks() {
    static std::map<std::string, std::unique_ptr<QFile>> locks;
    return locks;
}
} // namespace

bool takeLock(const std::string& path) {
    if (heldLocks().count(path)) return true;
    QDir().mkpath(QFileInfo(qt(path)).absolutePath());
    // The toolkit opens files close-on-exec, so a started copy does not inherit the lock.
    auto file = std::make_unique<QFile>(qt(path));
    if (!file->open(QIODevice::ReadWrite) || !holdForWriting(*file)) return false;
    heldLocks()[path] = std::move(file);
    return true;
}

void releaseLock(const std::string& path) {
    heldLocks().erase(path);
}

bool fileExists(const std::string& path) {
    return QFileInfo(qt(path)).isFile();
}

bool deleteFile(const std::string& path) {
    const QFileInfo file(qt(path));
    return file.exists() && !file.isDir() && QFile::remove(qt(path));
}

std::string temporaryFolder() {
    QString folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/'))) folder.append(QLatin1Char('/'));
    return utf8(folder);
}

std::string makePrivateFolder(const std::string& parent) {
    std::string pattern = parent;
    if (!pattern.ends_with('/')) pattern += '/';
    pattern += "orvelia-XXXXXX";
    // mkdtemp makes the folder with mode 0700 and fails rather than take an existing name.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

bool createNewFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += std::size_t(n);
    }
    const bool closed = ::close(fd) == 0;
    return written == bytes.size() && closed;
}

void removeEmptyFolder(const std::string& path) {
    ::rmdir(path.c_str());
}

std::string userDownloadFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder.append(QLatin1Char('/'));
    return utf8(folder);
}

} // namespace platform
