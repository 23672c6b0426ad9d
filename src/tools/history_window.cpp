/*
 * Lists the navigation log in a nested window and lets the user open one of its pages. The log is
 * opened read-only under a new number, its lines become list rows, and the file is closed before
 * the window's loop starts, so it is not held while the window is open. The loop runs on the
 * program's queue until a close; opening a row navigates the main window's current tab.
 */
#include "tools/history_window.h"

#include "platform/gui/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/events.h"
#include "platform/io/files.h"
#include "platform/gui/nested_window.h"
#include "platform/gui/report_list.h"
#include "tools/history_log.h"
#include "webview/web_view.h"

namespace {

// One byte per component, the first term in the lowest byte.
inline constexpr int WINDOW_COLOUR = 52 + 256 * 90 + 65536 * 163;
inline constexpr int GRID_COLOUR = 63 + 256 * 105 + 65536 * 153;

int openWindowAndControls() {
    const int window =
        platform::openNestedWindow(600, 400, "Orvelia - Historique de navigation", WINDOW_COLOUR);
    platform::createReportList(HISTORY_LIST, 10, 10, 580, 350, "Pages Web consultées", 500,
                               GRID_COLOUR);
    platform::createButton(HISTORY_CLOSE_BUTTON, 490, 370, 100, 25, "Fermer");
    platform::createButton(HISTORY_OPEN_BUTTON, 10, 370, 140, 25, "Ouvrir cette page");
    return window;
}

// One row per line; the line end after the last entry gives no row of its own.
void listEntries(int log) {
    std::vector<std::string> entries;
    // Reads until the end of the file, so every line becomes a row in file order.
    while (!platform::atEndOfFile(log))
        entries.push_back(platform::readLine(log));
    platform::addReportRows(HISTORY_LIST, entries);
}

void openSelectedPage(const MainWindowControls& controls) {
    const int row = platform::selectedReportRow(HISTORY_LIST);
    // A negative row is skipped; otherwise the row's text is the address navigated to.
    if (row >= 0)
        webview::navigate(currentView(controls), platform::reportRowText(HISTORY_LIST, row));
}

void runWindowLoop(const MainWindowControls& controls) {
    for (;;) {
        const platform::Event event = platform::waitEvent(-1);
        // A close request of any window, the main window's included, ends this window only.
        if (event.kind == platform::EventKind::Close) return;
        // Only control events matter here; other kinds are dropped, and a control other than the
        // two buttons does nothing.
        if (event.kind != platform::EventKind::Control) continue;
        if (event.object == HISTORY_CLOSE_BUTTON) return;
        if (event.object == HISTORY_OPEN_BUTTON) openSelectedPage(controls);
    }
}

} // namespace

void showHistoryWindow(const MainWindowControls& controls) {
    // Entries are written through as they are appended: the file already holds them all.
    const int log =
        platform::openFile(platform::NEW_NUMBER, HISTORY_FILE_NAME, platform::FileMode::ReadOnly);
    if (log == platform::NO_OBJECT) {
        platform::messageBox("Orvelia",
                             "Impossible d'ouvrir l'historique.\n\nVérifiez que vous vous être "
                             "déja connecté a Internet et que l'option 'Activer l'Historique de "
                             "navigation' est activée.");
        return;
    }
    // The list must exist before rows are added to it, so the window comes first.
    const int window = openWindowAndControls();
    listEntries(log);
    platform::closeFile(log);
    runWindowLoop(controls);
    platform::closeNestedWindow(window);
}
