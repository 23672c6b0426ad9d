#include "platform/io/download_files.h"

#include "platform/io/paths.h"

#include <filesystem>

namespace platform {

std::string makeFolder(const std::string& folder) {
    const std::string path = absoluteCleanPath(folder);
    std::error_code failed;
    std::filesystem::create_directories(path, failed);
    return std::filesystem::is_directory(path, failed) ? path : std::string();
}

} // namespace platform
