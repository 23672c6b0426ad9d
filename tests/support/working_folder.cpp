/*
 * Makes a uniquely named temporary folder and makes it the process's working folder while the
 * object lives. On destruction, the object returns to the earlier working folder and then deletes
 * the temporary one, first giving owner permissions back so that removal can descend. Free helpers
 * write a whole file and list a folder's entry names in sorted order.
 */
#include "support/working_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string makeTemporaryFolder() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    // When the system's temporary path cannot be found, /tmp is used instead.
    if (error) base = "/tmp";
    std::string pattern = (base / "orvelia-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so pattern then holds the created path; on
    // failure, the empty string makes isValid false.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// A test may have taken permissions away from the folder or what it holds: give them back first.
void removeFolder(const std::string& path) {
    if (path.empty()) return;
    std::error_code error;
    // Added, not set, so the bits the folder still has stay as they are.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        // Symlinks to folders are skipped, so permissions change only inside the tree and never on
        // a link's target.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, error);
}

} // namespace

TemporaryWorkingFolder::TemporaryWorkingFolder() : path_(makeTemporaryFolder()) {
    std::error_code error;
    previous_ = fs::current_path(error).string();
    // When no folder could be made, the working folder stays where it was.
    if (isValid()) fs::current_path(path_, error);
}

TemporaryWorkingFolder::~TemporaryWorkingFolder() {
    std::error_code error;
    // The previous folder comes back first, so the folder being removed is no longer the current
    // one.
    if (!previous_.empty()) fs::current_path(previous_, error);
    removeFolder(path_);
}

std::vector<std::string> TemporaryWorkingFolder::entries() const {
    return entriesOf(path_);
}

bool putFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    // Checked after close, so a failure while flushing the last bytes also yields false.
    return static_cast<bool>(file);
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error))
        names.push_back(it->path().filename().string());
    // directory_iterator gives no particular order, which is why the names are sorted.
    std::sort(names.begin(), names.end());
    return names;
}
