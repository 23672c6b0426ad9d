// The browser as its executable runs it, with one thing added for process tests: once the current
// page's title reads "ready", the user ends the run one way or another.
//
//   driven_browser quit|close|restart|term ADDRESS
//
// Started without arguments (as "Redémarrer le navigateur" starts a new copy) it is the plain
// browser.

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/main_window_menus.h"
#include "app/start_up.h"
#include "platform/application.h"
#include "platform/events.h"
#include "webview/engine_rendering.h"
#include "webview/web_view.h"

#include <QCoreApplication>
#include <csignal>
#include <cstring>

namespace {

// What the user does to end the run.
void endTheRun(const char* how) {
    using platform::EventKind;
    if (!std::strcmp(how, "quit")) platform::postEvent({EventKind::Menu, CMD_QUIT, 0});
    if (!std::strcmp(how, "restart")) platform::postEvent({EventKind::Menu, CMD_RESTART, 0});
    if (!std::strcmp(how, "close")) platform::postEvent({EventKind::Close, mainWindow.window, 0});
    if (!std::strcmp(how, "term")) std::raise(SIGTERM);
}

} // namespace

int main(int argc, char** argv) {
    chooseEngineRendering();
    platform::startPlatform(argc, argv);
    if (argc < 3) return runBrowser({});
    const char* how = argv[1];
    startUp({QString::fromLocal8Bit(argv[2])});
    bool ended = false;
    while (mainLoopPass()) {
        const int view = currentView(mainWindow);
        if (!ended && !isBusy(view) && pageTitle(view) == QLatin1String("ready")) {
            endTheRun(how);
            ended = true;
        }
    }
    return endRun();
}
