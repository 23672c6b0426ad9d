#pragma once

// Files a test works with.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh, empty temporary folder that is the process's working folder while this lives; the
// previous working folder comes back afterwards.
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder();
    ~TemporaryWorkingFolder();
    TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
    TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    // Every entry of the folder, hidden ones included.
    QStringList entries() const;

private:
    QTemporaryDir folder_;
    QString previous_;
};

// The whole content of a file; "<unreadable>" when it cannot be read, so that a missing file is
// never taken for an empty one.
QByteArray contentOf(const QString& path);
