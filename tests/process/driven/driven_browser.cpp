// The browser as its executable runs it, with things added for process tests. Once the current
// page's title reads "ready", the user ends the run one way or another:
//
//   driven_browser quit|close|restart|term ADDRESS
//
// Or it writes one of its files over and over, until it is killed:
//
//   driven_browser rewrite-settings     saves two records in turn into "settings.con"
//   driven_browser append-history       appends entry after entry to "history.txt"
//
// Started without arguments (as "Redémarrer le navigateur" starts a new copy) it is the plain
// browser.

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/main_window_menus.h"
#include "app/start_up.h"
#include "platform/gui/application.h"
#include "platform/gui/events.h"
#include "settings/settings_file.h"
#include "tools/history_log.h"
#include "webview/engine_rendering.h"
#include "webview/web_view.h"
#include "written_in_a_loop.h"

#include <csignal>
#include <cstdio>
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

// Tells the test, on the standard output, what has been written so far.
void say(int number) {
    std::printf("%d\n", number);
    std::fflush(stdout);
}

// Says "0" once the first record is in the file.
[[noreturn]] void rewriteSettings() {
    const BrowserSettings records[] = {firstWrittenRecord(), secondWrittenRecord()};
    writeSettings(records[0]);
    say(0);
    for (int n = 1;; n = 1 - n)
        writeSettings(records[n]);
}

// Says the number of every entry appended, once appendEntry has returned.
[[noreturn]] void appendHistory() {
    openHistoryLog();
    for (int n = 0;; ++n) {
        appendEntry(appendedAddress(n));
        say(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    prepareEngine();
    platform::startPlatform(argc, argv);
    if (argc == 2 && !std::strcmp(argv[1], "rewrite-settings")) rewriteSettings();
    if (argc == 2 && !std::strcmp(argv[1], "append-history")) appendHistory();
    if (argc < 3) return runBrowser({});
    const char* how = argv[1];
    startUp({argv[2]});
    bool ended = false;
    while (mainLoopPass()) {
        const int view = currentView(mainWindow);
        if (!ended && !webview::isBusy(view) && webview::pageTitle(view) == "ready") {
            endTheRun(how);
            ended = true;
        }
    }
    return endRun();
}
