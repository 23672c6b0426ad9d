#include "platform/io/run_folder.h"

#include "platform/io/paths.h"
#include "platform/text/utf8_text.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool isFolder(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// The path as a file address, as the program shows addresses: letters of any language and spaces
// as they are, and escaped only what would end the path or is no printable character.
std::string fileAddressOf(const std::string& absolutePath) {
    static constexpr std::string_view escaped = "%#?{}|^`\\\"<>";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || escaped.find(c) != std::string_view::npos) {
            address += '%';
            address += hex[byte >> 4];
            address += hex[byte & 15];
        } else {
            address += c;
        }
    }
    return address;
}

} // namespace

std::vector<std::string> pictureFileNames() {
    return {"index.png", "lecture2.png", "Orvelia Logo.bmp", "OrveliaIcon.ICO"};
}

std::string installedDataFolder(const std::string& executablePath) {
    if (executablePath.empty()) return {};
    const std::string bin = parentPath(absoluteCleanPath(executablePath));
    if (!bin.ends_with("/bin")) return {};
    const std::string data = absoluteCleanPath(bin + "/../share/orvelia");
    return isFolder(data) ? data : std::string();
}

std::string browserExecutable(const std::string& launcherPath) {
    const std::string folder = parentPath(absoluteCleanPath(launcherPath));
    if (!installedDataFolder(launcherPath).empty())
        return absoluteCleanPath(folder + "/../libexec/orvelia/orvelia-browser");
    return (folder == "/" ? "" : folder) + "/orvelia-browser";
}

std::string runningExecutablePath() {
    std::error_code failed;
    const std::filesystem::path target = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : target.string();
}

std::string userFolder() {
    const char* given = std::getenv("XDG_DATA_HOME");
    std::string data = given && *given == '/' ? std::string(given) : std::string();
    if (data.empty()) data = (homeFolder() == "/" ? "" : homeFolder()) + "/.local/share";
    return data + "/orvelia";
}

bool prepareUserFolder(const std::string& folder, const std::string& dataFolder) {
    if (isFolder(folder)) return true;
    std::error_code failed;
    std::filesystem::create_directories(parentPath(absoluteCleanPath(folder)), failed);
    if (failed) return false;
    // Made here, so an existing folder of the user (or a race with another start) is never
    // seeded over: mkdir fails on anything already there.
    if (::mkdir(folder.c_str(), 0700) != 0) return isFolder(folder);
    for (const std::string& name : pictureFileNames()) { // never replaces a file
        std::error_code ignored;
        std::filesystem::copy_file(dataFolder + '/' + name, folder + '/' + name,
                                   std::filesystem::copy_options::none, ignored);
    }
    return true;
}

std::vector<std::string> withLocalFilesAsAddresses(const std::vector<std::string>& arguments) {
    std::vector<std::string> addresses;
    for (const std::string& argument : arguments) {
        std::error_code ignored;
        // A name that is not UTF-8 cannot be written into an address; it stays as it was.
        const bool localFile = argument.find("://") == std::string::npos &&
                               text::isValidUtf8(argument) && !argument.empty() &&
                               std::filesystem::is_regular_file(argument, ignored);
        addresses.push_back(localFile ? fileAddressOf(absoluteCleanPath(argument)) : argument);
    }
    return addresses;
}

bool enterRunFolder() {
    const std::string data = installedDataFolder(runningExecutablePath());
    if (data.empty()) return true;
    const std::string folder = userFolder();
    return prepareUserFolder(folder, data) && ::chdir(folder.c_str()) == 0;
}

} // namespace platform
