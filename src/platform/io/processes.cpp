#include "platform/io/processes.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "platform/text/qt/qt_text.h"

namespace platform {
namespace {
bool recording = false;
std::vector<StartRecord> records;

} // namespace

bool startProgram(const std::string& path, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
    if (recording) {
        records.push_back({"program", path, arguments, workingFolder});
        return true;
    }
    return QProcess::startDetached(qt(path), qt(arguments), qt(workingFolder));
}

bool runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) {
    if (recording) {
        records.push_back({"waited program", program, arguments, workingFolder});
        return true;
    }
    QProcess process;
    process.setProgram(qt(program));
    process.setArguments(qt(arguments));
    process.setWorkingDirectory(qt(workingFolder));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) return false;
    process.waitForFinished(-1);
    return true;
}

bool openWithDesktop(const std::string& address) {
    if (recording) {
        records.push_back({"desktop", address, {}, {}});
        return true;
    }
    return QDesktopServices::openUrl(QUrl(qt(address)));
}

void recordInsteadOfStarting(bool on) {
    recording = on;
    records.clear();
}

std::vector<StartRecord> takeStartRecords() {
    return std::exchange(records, {});
}

} // namespace platform
