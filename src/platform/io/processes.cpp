#include "platform/io/processes.h"

#include <gio/gio.h>

#include <utility>

namespace platform {
namespace {
bool recording = false;
std::vector<StartRecord> records;

// The program and its arguments as GLib takes them; valid while the strings live.
std::vector<char*> commandLine(const std::string& program,
                               const std::vector<std::string>& arguments) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

const char* folderOrInherited(const std::string& workingFolder) {
    return workingFolder.empty() ? nullptr : workingFolder.c_str();
}

} // namespace

bool startProgram(const std::string& path, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
    if (recording) {
        records.push_back({"program", path, arguments, workingFolder});
        return true;
    }
    if (path.empty()) return false;
    // Without DO_NOT_REAP_CHILD the program is started through an intermediate process, so it
    // is never left as a zombie of ours; descriptors of ours beyond the standard three are closed.
    std::vector<char*> argv = commandLine(path, arguments);
    return g_spawn_async(folderOrInherited(workingFolder), argv.data(), nullptr,
                         G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
}

bool runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) {
    if (recording) {
        records.push_back({"waited program", program, arguments, workingFolder});
        return true;
    }
    if (program.empty()) return false;
    // Its output goes where ours goes; false only when it could not be started (a missing
    // program or working folder), whatever its exit status.
    std::vector<char*> argv = commandLine(program, arguments);
    return g_spawn_sync(folderOrInherited(workingFolder), argv.data(), nullptr, G_SPAWN_SEARCH_PATH,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool openWithDesktop(const std::string& address) {
    if (recording) {
        records.push_back({"desktop", address, {}, {}});
        return true;
    }
    if (address.empty()) return false;
    // The desktop's default application for the address (by its scheme, or a local file's type).
    if (g_app_info_launch_default_for_uri(address.c_str(), nullptr, nullptr)) return true;
    // Outside a desktop that registers one, the freedesktop opener chooses (a browser set for
    // the system, say).
    return startProgram("xdg-open", {address}, {});
}

void recordInsteadOfStarting(bool on) {
    recording = on;
    records.clear();
}

std::vector<StartRecord> takeStartRecords() {
    return std::exchange(records, {});
}

} // namespace platform
