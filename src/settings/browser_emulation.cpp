#include "settings/browser_emulation.h"

#include "platform/application.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace {

// The engine's value for its newest mode (11001).
const std::string NEWEST_MODE = "2AF9";

// The last component of the path, whichever separator the system used.
std::string fileNameOf(const std::string& path) {
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

} // namespace

std::string browserEmulationScript(const std::string& executableFileName) {
    return "Windows Registry Editor Version 5.00\r\n"
           "\r\n"
           "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
           "FeatureControl\\FEATURE_BROWSER_EMULATION]\r\n\"" +
           executableFileName + "\"=dword:" + NEWEST_MODE + "\r\n";
}

bool registerBrowserEmulation() {
    return registerBrowserEmulationFor(fileNameOf(platform::executablePath()));
}

bool registerBrowserEmulationFor(const std::string& executableFileName) {
    const std::string script = platform::temporaryFolder() + BROWSER_EMULATION_SCRIPT_NAME;
    if (!platform::replaceFile(script, browserEmulationScript(executableFileName))) return false;
    // Neither a missing editor nor a failed import is noticed.
    platform::runProgramAndWait("regedit", {"/s", script}, platform::workingFolder());
    platform::deleteFile(script);
    return true;
}
