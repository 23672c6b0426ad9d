// Replays a fuzz target's corpus with the normal compiler: every file under the folders (or the
// files) given is run through the target once, in the order of their names. A fault crashes the
// run, or a GLib warning fails it.

#include "fail_on_glib_messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool replay(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return false;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

// The files under the folder and its subfolders; empty when it cannot be read.
std::vector<fs::path> filesUnder(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    failOnGlibMessages();
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code error;
        if (fs::is_directory(path, error)) {
            const std::vector<fs::path> files = filesUnder(path, error);
            if (error) return 1;
            for (const fs::path& file : files) {
                std::fprintf(stderr, "%s\n", file.c_str());
                if (!replay(file)) return 1;
                ++replayed;
            }
        } else if (replay(path)) {
            ++replayed;
        } else {
            return 1;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
