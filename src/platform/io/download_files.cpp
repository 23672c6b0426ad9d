#include "platform/io/download_files.h"

#include "platform/io/paths.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string makeFolder(const std::string& folder) {
    const std::string path = absoluteCleanPath(folder);
    std::error_code failed;
    std::filesystem::create_directories(path, failed);
    return std::filesystem::is_directory(path, failed) ? path : std::string();
}

bool dropNamePlaceholder(const std::string& path, const std::string& temporary) {
    const int held = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0) return false;
    struct stat found {};
    const bool empty = fstat(held, &found) == 0 && S_ISREG(found.st_mode) && found.st_size == 0;
    close(held);
    // Looked at after the file was opened: while the temporary file is there, the file opened is
    // the placeholder, as the engine replaces it only by moving the temporary one.
    struct stat written {};
    if (!empty || lstat(temporary.c_str(), &written) != 0) return false;
    // Set aside in one step, then looked at: a finished file that moved in meanwhile goes back.
    const std::filesystem::path name(path);
    const std::string aside =
        (name.parent_path() / ("." + name.filename().string() + ".held")).string();
    if (rename(path.c_str(), aside.c_str()) != 0) return false;
    struct stat moved {};
    if (lstat(aside.c_str(), &moved) == 0 && moved.st_ino == found.st_ino &&
        moved.st_dev == found.st_dev && moved.st_size == 0) {
        unlink(aside.c_str());
        return true;
    }
    if (link(aside.c_str(), path.c_str()) == 0) unlink(aside.c_str());
    return false;
}

} // namespace platform
