#pragma once

// Starting programs and handing addresses to the desktop. Tests switch on recording, and then
// nothing is started or opened: each request is only recorded.

#include <QString>
#include <QStringList>

namespace platform {

// Starts the program as a process of its own without waiting for it. False when it could not
// be started.
bool startProgram(const QString& path, const QStringList& arguments, const QString& workingFolder);
// Starts the program in the working folder and waits for its end, however long it takes; when
// it cannot be started as a process, hands it to the system shell where there is one, and waits
// for that. False when it could not be started at all. Recorded as kind "waited program".
bool runProgramAndWait(const QString& program, const QStringList& arguments,
                       const QString& workingFolder);
// Opens the address with the desktop's default handler for its scheme (a web address in the
// default browser). False when the desktop could not open it.
bool openWithDesktop(const QString& address);

struct StartRecord {
    QString kind; // "program", "waited program" or "desktop"
    QString target;
    QStringList arguments;
    QString workingFolder;
};
void recordInsteadOfStarting(bool on);
QList<StartRecord> takeStartRecords();

} // namespace platform
