#include "settings/browser_emulation.h"

#include "platform/application.h"
#include "platform/files.h"
#include "platform/processes.h"

#include <algorithm>

namespace {

// The engine's value for its newest mode (11001).
const QLatin1String NEWEST_MODE("2AF9");

// The last component of the path, whichever separator the system used.
QString fileNameOf(const QString& path) {
    const qsizetype at =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(at + 1);
}

} // namespace

QByteArray browserEmulationScript(const QString& executableFileName) {
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
                       "FeatureControl\\FEATURE_BROWSER_EMULATION]\r\n") +
        QLatin1Char('"') + executableFileName + QStringLiteral("\"=dword:") + NEWEST_MODE +
        QStringLiteral("\r\n");
    return text.toUtf8();
}

bool registerBrowserEmulation() {
    return registerBrowserEmulationFor(fileNameOf(platform::executablePath()));
}

bool registerBrowserEmulationFor(const QString& executableFileName) {
    const QString script = platform::temporaryFolder() + BROWSER_EMULATION_SCRIPT_NAME;
    if (!platform::replaceFile(script, browserEmulationScript(executableFileName))) return false;
    // Neither a missing editor nor a failed import is noticed.
    platform::runProgramAndWait(QStringLiteral("regedit"), {QStringLiteral("/s"), script},
                                platform::workingFolder());
    platform::deleteFile(script);
    return true;
}
