#include "app/main_loop.h"

#include "app/actions.h"
#include "app/browser_state.h"
#include "browser/tabs.h"
#include "platform/io/clock.h"
#include "platform/gui/events.h"
#include "platform/net/hand_over.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tab_panel.h"
#include "platform/text/utf8_text.h"
#include "platform/gui/windows.h"
#include "tools/history_log.h"
#include "webview/web_view.h"

#include "orvelia_version.h"

using platform::Event;

namespace {
const std::string WINDOW_TITLE_PREFIX = std::string("Orvelia v") + ORVELIA_VERSION + " - ";
const std::string TITLE_FIELD_PREFIX = "Navigateur Orvelia. Connected to : ";
const std::string ADDRESS_FIELD_PREFIX = "     Adresse : ";
} // namespace

using platform::EventKind;

std::string tabLabel(const std::string& text) {
    std::string label = text::firstCodePoints(text, TAB_LABEL_LENGTH);
    label.append(TAB_LABEL_LENGTH - text::codePointCount(label), ' ');
    return label;
}

int progressBarValue(int p, int m) {
    return m == 0 ? 0 : int(std::int64_t(p) * 100 / m);
}

namespace {

int view() {
    return currentView(mainWindow);
}

// --- Per-pass steps ---------------------------------------------------------------------------

// Addresses another start handed over open in tabs of their own, and the window comes to the
// front. They wait while a nested window runs, and open once this loop runs again.
void openHandedOverAddresses() {
    const std::vector<std::string> addresses = platform::takeHandedOverAddresses();
    if (addresses.empty()) return;
    for (const std::string& address : addresses)
        addTabLoading(mainWindow, address);
    platform::bringWindowToFront(mainWindow.window);
    mainLoop.trayWindowShown = true;
}

void openTabWhenAddItemSelected() {
    int items = platform::tabCount(mainWindow.tabPanel);
    if (items > 0 && platform::selectedTab(mainWindow.tabPanel) == items - 1) addTab(mainWindow);
}

void renewTitleTabAndHistory() {
    const int current = view();
    const int tab = platform::selectedTab(mainWindow.tabPanel);
    if (webview::isBusy(current)) {
        platform::setWindowTitle(mainWindow.window, "Orvelia - Chargement...");
        if (!mainLoop.loadingTitleShown) {
            platform::setTabText(mainWindow.tabPanel, tab, tabLabel("Chargement..."));
            mainLoop.loadingTitleShown = true;
        }
        return;
    }
    const std::string title = webview::pageTitle(current);
    platform::setWindowTitle(mainWindow.window, WINDOW_TITLE_PREFIX + title);
    const std::string address = webview::currentAddress(current);
    if (address != mainLoop.lastSeenAddress) {
        platform::setTabText(mainWindow.tabPanel, tab, tabLabel(title));
        if (browserSettings.historyEnabled == 1) appendEntry(address);
        mainLoop.lastSeenAddress = address;
        // A move within the page raises no event of the view, yet the address changed.
        platform::setStatusText(MAIN_STATUS_BAR, 1, ADDRESS_FIELD_PREFIX + address);
    }
}

void showPageMenuOnRequest(const Event& event) {
    if (event.kind == EventKind::Control && event.type == webview::VIEW_MENU_REQUESTED)
        platform::showPopupMenu(PAGE_MENU, platform::pointerX() - 1, platform::pointerY() - 1);
}

void renewClock() {
    std::string clock = platform::localClockText();
    if (clock == mainLoop.lastClockText) return;
    platform::setStatusText(MAIN_STATUS_BAR, 2, clock);
    mainLoop.lastClockText = clock;
}

// --- Handling the event ------------------------------------------------------------------------

// After every control event, whatever it was, the status bar shows the current page.
void renewStatusFields() {
    platform::setStatusText(MAIN_STATUS_BAR, 0, TITLE_FIELD_PREFIX + webview::pageTitle(view()));
    platform::setStatusText(MAIN_STATUS_BAR, 1,
                            ADDRESS_FIELD_PREFIX + webview::currentAddress(view()));
}

// Runs the operation the event's action names; false when the loop ends with it.
bool handleEvent(const Event& event) {
    const Action* action = actionFor(event, mainWindow);
    if (action) action->run(mainWindow);
    if (event.kind == EventKind::Control) renewStatusFields();
    if (!action || action->after == AfterAction::GoOn) return true;
    mainLoop.restartAsked = action->after == AfterAction::EndLoopAndRestart;
    return false;
}

} // namespace

bool mainLoopPass() {
    const Event event = platform::waitEvent(PASS_WAIT_MS);
    openHandedOverAddresses();
    openTabWhenAddItemSelected();
    renewTitleTabAndHistory();
    showPageMenuOnRequest(event);
    renewClock();
    const bool goOn = handleEvent(event);
    // A logout or Ctrl+C while a nested window was open: that window took the close request.
    return goOn && !platform::terminationRequested();
}
