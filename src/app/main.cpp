#include "app/start_command.h"
#include "app/start_up.h"
#include "platform/gui/application.h"
#include "platform/net/hand_over.h"
#include "webview/engine_rendering.h"

int main(int argc, char** argv) {
    // Usually the launcher has done this already; a copy started directly does it here.
    std::vector<std::string> addresses;
    if (const int exitCode = prepareStart(argc, argv, addresses); exitCode >= 0) return exitCode;

    prepareEngine();
    // The toolkit sees no arguments: every one of them was an address.
    static int toolkitArgc = 1;
    platform::startPlatform(toolkitArgc, argv);
    platform::listenForHandOvers(platform::handOverSocketPath());
    // Addresses open in tabs, the way desktops hand links over.
    return runBrowser(addresses);
}
