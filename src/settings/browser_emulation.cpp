#include "settings/browser_emulation.h"

#include "platform/gui/application.h"
#include "platform/io/files.h"
#include "platform/io/processes.h"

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
    // The temporary folder is shared with every user: the script goes into a folder of this
    // user's own, made for it, so that no one can put a link where it is written.
    const std::string folder = platform::makePrivateFolder(platform::temporaryFolder());
    if (folder.empty()) return false;
    const std::string script = folder + "/" + BROWSER_EMULATION_SCRIPT_NAME;
    const bool written =
        platform::createNewFile(script, browserEmulationScript(executableFileName));
    // Neither a missing editor nor a failed import is noticed.
    if (written) platform::runProgramAndWait("regedit", {"/s", script}, platform::workingFolder());
    platform::deleteFile(script);
    platform::removeEmptyFolder(folder);
    return written;
}
