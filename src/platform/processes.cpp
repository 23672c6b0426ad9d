/*
 * Starts programs, waits for them, or hands addresses to the desktop's default handler. Each of
 * the three entry points first checks the shared recording flag. When it is on, the entry point
 * appends a StartRecord to the shared list and reports success without starting anything.
 * recordInsteadOfStarting switches the flag and empties the list, and takeStartRecords hands the
 * list over. When a process cannot be started, runProgramAndWait falls back to the Windows shell;
 * on other systems that fallback always fails.
 */
#include "platform/processes.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace platform {
namespace {
// Set only by recordInsteadOfStarting; while true, every entry point returns true after appending
// to records.
bool recording = false;
QList<StartRecord> records;

#ifdef Q_OS_WIN
// The shell's default action for the program, as a user's double-click would start it.
bool runThroughShellAndWait(const QString& program, const QStringList& arguments,
                            const QString& workingFolder) {
    // Arguments holding a space are wrapped in double quotes, so the single parameter string still
    // splits them apart: ["a b", "c"] becomes "a b" c with the first one quoted.
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << (argument.contains(QLatin1Char(' '))
                       ? QLatin1Char('"') + argument + QLatin1Char('"')
                       : argument);
    const std::wstring file = program.toStdWString();
    const std::wstring parameters = quoted.join(QLatin1Char(' ')).toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(workingFolder).toStdWString();
    // The structure keeps raw pointers into file, parameters and folder, so those strings must
    // outlive the call. NOCLOSEPROCESS asks the shell for the process handle that the wait below
    // needs.
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) return false;
    // The handle can be null when the shell started no new process; there is then nothing to wait
    // for, and the call still counts as success.
    if (info.hProcess) {
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hProcess);
    }
    return true;
}
#else
// No shell here starts a program that could not be started as a process.
bool runThroughShellAndWait(const QString&, const QStringList&, const QString&) {
    return false;
}
#endif
} // namespace

bool startProgram(const QString& path, const QStringList& arguments, const QString& workingFolder) {
    if (recording) {
        records.push_back({QStringLiteral("program"), path, arguments, workingFolder});
        return true;
    }
    return QProcess::startDetached(path, arguments, workingFolder);
}

bool runProgramAndWait(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) {
    if (recording) {
        records.push_back({QStringLiteral("waited program"), program, arguments, workingFolder});
        return true;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // Both waits have no timeout. The exit status is ignored: true only means the program ran.
    if (process.waitForStarted(-1)) {
        process.waitForFinished(-1);
        return true;
    }
    // Reached only when the process never started, for example when the path is not directly
    // executable.
    return runThroughShellAndWait(program, arguments, workingFolder);
}

bool openWithDesktop(const QString& address) {
    if (recording) {
        records.push_back({QStringLiteral("desktop"), address, {}, {}});
        return true;
    }
    return QDesktopServices::openUrl(QUrl(address));
}

// Switching either way discards any records gathered so far.
void recordInsteadOfStarting(bool on) {
    recording = on;
    records.clear();
}

QList<StartRecord> takeStartRecords() {
    // exchange leaves an empty list behind, so the next call returns only newer requests.
    return std::exchange(records, {});
}

} // namespace platform
