#include "platform/processes.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {
namespace {
bool recording = false;
QList<StartRecord> records;
} // namespace

bool startProgram(const QString& path, const QStringList& arguments, const QString& workingFolder) {
    if (recording) {
        records.push_back({QStringLiteral("program"), path, arguments, workingFolder});
        return true;
    }
    return QProcess::startDetached(path, arguments, workingFolder);
}

bool openWithDesktop(const QString& address) {
    if (recording) {
        records.push_back({QStringLiteral("desktop"), address, {}, {}});
        return true;
    }
    return QDesktopServices::openUrl(QUrl(address));
}

void recordInsteadOfStarting(bool on) {
    recording = on;
    records.clear();
}

QList<StartRecord> takeStartRecords() {
    return std::exchange(records, {});
}

} // namespace platform
