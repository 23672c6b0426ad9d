#include "support/working_folder.h"

#include <QDir>
#include <QFile>

TemporaryWorkingFolder::TemporaryWorkingFolder() : previous_(QDir::currentPath()) {
    if (folder_.isValid()) QDir::setCurrent(folder_.path());
}

TemporaryWorkingFolder::~TemporaryWorkingFolder() {
    // A test may have taken the folder's write permission away.
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(previous_);
}

QStringList TemporaryWorkingFolder::entries() const {
    return QDir(folder_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
