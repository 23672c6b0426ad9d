#include "platform/files.h"

#include "platform/line_reader.h"
#include "platform/objects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif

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
#ifdef Q_OS_UNIX
    // Advisory: only other writers that ask for the lock are kept out; readers are not.
    return flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
#else
    // Windows needs the handle made with FILE_SHARE_READ only (CreateFileW, then QFile::open on
    // the descriptor): QFile shares reading and writing there, and LockFileEx would also keep
    // readers out.
    Q_UNUSED(file);
    return true;
#endif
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

int openFile(int number, const QString& path, FileMode mode) {
    if (number != NEW_NUMBER) closeFile(number);
    auto file = std::make_unique<QFile>(path);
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

QByteArray readRest(int file) {
    QFile* open = findFile(file);
    return open ? open->readAll() : QByteArray();
}

QString readLine(int file) {
    QFile* open = findFile(file);
    return open ? readLineFrom(*open) : QString();
}

// An unknown number counts as being at the end, so that reading loops over it end.
bool atEndOfFile(int file) {
    QFile* open = findFile(file);
    return open ? open->atEnd() : true;
}

qint64 fileLength(int file) {
    QFile* open = findFile(file);
    return open ? open->size() : 0;
}

void seekFile(int file, qint64 position) {
    if (QFile* open = findFile(file)) open->seek(position);
}

void writeText(int file, const QString& text, bool withLineEnd) {
    QFile* open = findFile(file);
    if (!open) return;
    QByteArray bytes = text.toUtf8();
    if (withLineEnd) bytes.append("\r\n");
    open->write(bytes);
    open->flush();
}

bool replaceFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile refuses an existing file that may not be written and a folder where its
    // temporary file cannot be made, and removes the temporary file when it fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

namespace {
std::map<QString, std::unique_ptr<QFile>>& heldLocks() {
    static std::map<QString, std::unique_ptr<QFile>> locks;
    return locks;
}
} // namespace

bool takeLock(const QString& path) {
    if (heldLocks().count(path)) return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The toolkit opens files close-on-exec, so a started copy does not inherit the lock.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite) || !holdForWriting(*file)) return false;
    heldLocks()[path] = std::move(file);
    return true;
}

void releaseLock(const QString& path) {
    heldLocks().erase(path);
}

bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

bool deleteFile(const QString& path) {
    return QFile::remove(path);
}

QString temporaryFolder() {
    // On Windows the toolkit gives the long form of the path already.
    QString folder = QDir::toNativeSeparators(QDir::tempPath());
    if (!folder.endsWith(QDir::separator())) folder.append(QDir::separator());
    return folder;
}

QString userDownloadFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\");
#else
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder.append(QLatin1Char('/'));
    return folder;
#endif
}

} // namespace platform
