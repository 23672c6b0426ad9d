// The program users start: a small executable that needs only Qt Core, so that handing
// addresses to a running copy costs little. When no copy takes them, it becomes the browser
// (same process, same folder) by executing it.

#include "app/start_command.h"
#include "platform/io/replace_process.h"
#include "platform/io/run_folder.h"

int main(int argc, char** argv) {
    std::vector<std::string> addresses;
    if (const int exitCode = prepareStart(argc, argv, addresses); exitCode >= 0) return exitCode;
    // "--": whatever an address looks like, the browser takes it as one.
    addresses.insert(addresses.begin(), "--");
    platform::replaceProcessWith(platform::browserExecutable(platform::runningExecutablePath()),
                                 addresses);
    return 1;
}
