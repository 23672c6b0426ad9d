/*
 * Turns a folder into an absolute path and creates it, and deletes a plain file by path while
 * leaving a folder untouched.
 */
#include "platform/download_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

QString makeFolder(const QString& folder) {
    const QString path = QDir(folder).absolutePath();
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) return {};
    return path;
}

void removeFile(const QString& path) {
    QFileInfo file(path);
    if (file.exists() && !file.isDir()) QFile::remove(path);
}

} // namespace platform
