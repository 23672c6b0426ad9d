// The user's temporary and download folders (files.h), read anew on each call: the environment
// and the desktop's list of folders may change while the program runs.

#include "platform/io/files.h"

#include "platform/io/paths.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform {
namespace {

// The name inside the folder, with one separator between them.
std::string inFolder(std::string folder, std::string_view name) {
    while (name.starts_with('/'))
        name.remove_prefix(1);
    if (name.empty()) return folder;
    if (!folder.ends_with('/')) folder += '/';
    return folder + std::string(name);
}

std::string withEndingSeparator(std::string folder) {
    if (!folder.ends_with('/')) folder += '/';
    return folder;
}

// $XDG_CONFIG_HOME, ~/.config when it is unset or not absolute.
std::string configurationFolder() {
    const char* given = std::getenv("XDG_CONFIG_HOME");
    return given && *given == '/' ? std::string(given) : inFolder(homeFolder(), ".config");
}

// The folder the desktop's list of the user's folders (user-dirs.dirs, lines such as
// XDG_DOWNLOAD_DIR="$HOME/Downloads") gives under the key; empty when it names none. The last
// line of the key counts; a value that is neither absolute nor under $HOME names none.
std::string desktopUserFolder(std::string_view key) {
    std::ifstream list(inFolder(configurationFolder(), "user-dirs.dirs"));
    const std::string prefix = "XDG_" + std::string(key) + "_DIR=";
    std::string line, folder;
    while (std::getline(list, line)) {
        if (!line.starts_with(prefix)) continue;
        std::string_view value = std::string_view(line).substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/'))
            folder = inFolder(homeFolder(), value.substr(5));
        else
            folder = value.starts_with('/') ? std::string(value) : std::string();
        while (folder.size() > 1 && folder.ends_with('/'))
            folder.pop_back();
    }
    return folder;
}

} // namespace

std::string temporaryFolder() {
    const char* given = std::getenv("TMPDIR");
    std::string folder = given && *given ? std::string(given) : std::string("/tmp");
    std::error_code missing;
    const std::filesystem::path real = std::filesystem::canonical(folder, missing);
    // A folder that is not there stays as named, so that nothing is made elsewhere instead.
    return withEndingSeparator(missing ? absoluteCleanPath(folder) : real.string());
}

std::string userDownloadFolder() {
    std::string folder = desktopUserFolder("DOWNLOAD");
    if (folder.empty()) folder = inFolder(homeFolder(), "Downloads");
    return withEndingSeparator(folder);
}

} // namespace platform
