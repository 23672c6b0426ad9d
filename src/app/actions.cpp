#include "app/actions.h"

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/main_window_menus.h"
#include "browser/find_bar.h"
#include "browser/layout.h"
#include "browser/navigation.h"
#include "browser/split_view.h"
#include "browser/tab_keys.h"
#include "browser/tabs.h"
#include "browser/zoom.h"
#include "platform/gui/controls.h"
#include "platform/gui/windows.h"
#include "settings/options_window.h"
#include "settings/settings_file.h"
#include "tools/history_window.h"
#include "tools/offline_archive.h"
#include "tools/source_viewer.h"
#include "webview/web_view.h"

#include <iterator>

namespace {

// --- Operations of the main window itself -----------------------------------------------------

// Commands that are shown in the menus and may be chosen, but do nothing.
void doNothing(const MainWindowControls&) {}

void renewProgressBar(const MainWindowControls& window) {
    const int view = currentView(window);
    platform::setControlValue(
        window.loadProgressBar,
        progressBarValue(webview::loadProgress(view), webview::loadProgressMax(view)));
}

// The page shown goes into the download folder of the run's settings.
void saveCurrentPageForOffline(const MainWindowControls& window) {
    archiveCurrentPage(currentView(window), browserSettings.downloadFolder);
}

// Any click on the tray icon hides the window, or shows it again as it was.
void toggleWindowFromTray(const MainWindowControls& window) {
    if (mainLoop.trayWindowShown)
        platform::hideWindow(window.window);
    else
        platform::showWindow(window.window);
    mainLoop.trayWindowShown = !mainLoop.trayWindowShown;
}

// The record is read again at once (downloads read their folder from it); the window keeps the
// background the options gave it.
void showOptionsWindow(const MainWindowControls& window) {
    openOptionsWindow(window, browserSettings, 0, 0, 530, 400);
    readSettings(browserSettings);
}

// --- The table --------------------------------------------------------------------------------

constexpr Action command(int number, Operation run, AfterAction after = AfterAction::GoOn) {
    return {ActionSource::Command, number, nullptr, ANY_EVENT_TYPE, run, after};
}

constexpr Action control(int MainWindowControls::*which, Operation run,
                         int eventType = ANY_EVENT_TYPE) {
    return {ActionSource::Control, 0, which, eventType, run, AfterAction::GoOn};
}

// A control the main window keeps under a fixed number.
constexpr Action fixedControl(int number, Operation run) {
    return {ActionSource::Control, number, nullptr, ANY_EVENT_TYPE, run, AfterAction::GoOn};
}

// A key that stands for no menu command or button.
constexpr Action key(int command, Operation run) {
    return Action{ActionSource::Key, 0, nullptr, ANY_EVENT_TYPE, run}.orKey(command);
}

constexpr Action anyWebView(int eventType, Operation run) {
    return {ActionSource::AnyWebView, 0, nullptr, eventType, run, AfterAction::GoOn};
}

constexpr Action ACTIONS[] = {
    // The toolbar
    control(&MainWindowControls::backButton, goBack),
    control(&MainWindowControls::forwardButton, goForward),
    control(&MainWindowControls::searchButton, goToTypedText),
    control(&MainWindowControls::refreshButton, reload).orKey(KEY_RELOAD),
    control(&MainWindowControls::externalBrowserButton, openInExternalBrowser),
    control(&MainWindowControls::offlineSaveImage, saveCurrentPageForOffline,
            platform::CLICK_LEFT_DOUBLE),
    // What the pages report
    anyWebView(webview::VIEW_PROGRESS, renewProgressBar),
    anyWebView(webview::VIEW_WINDOW_REQUESTED, openRequestedWindows),
    anyWebView(webview::VIEW_FIND_RESULT, showFindResult),
    // The menu bar and the page menu
    command(CMD_NEW_SPLIT_WINDOW, openSplitView),
    command(CMD_OPEN_FILE, openLocalFile).orKey(KEY_OPEN_FILE),
    command(CMD_QUIT, doNothing, AfterAction::EndLoop).orKey(KEY_QUIT),
    command(CMD_OPTIONS, showOptionsWindow),
    command(CMD_BACK, goBack).orKey(KEY_BACK),
    command(CMD_FORWARD, goForward).orKey(KEY_FORWARD),
    command(CMD_OPEN_SPLIT_VIEW, openSplitView),
    command(CMD_SAVE, doNothing),
    command(CMD_SAVE_AS, doNothing),
    command(CMD_SHOW_SOURCE, showPageSource).orKey(KEY_SHOW_SOURCE),
    command(CMD_OPEN_EXTERNAL, openInExternalBrowser),
    command(CMD_OFFLINE_READING, doNothing),
    command(CMD_SHOW_HISTORY, showHistoryWindow).orKey(KEY_SHOW_HISTORY),
    command(CMD_NEW_TAB, addTab).orKey(KEY_NEW_TAB),
    command(CMD_CLOSE_TAB, closeCurrentTab).orKey(KEY_CLOSE_TAB),
    command(CMD_RESTART, doNothing, AfterAction::EndLoopAndRestart),
    command(CMD_NEW_WINDOW, startInstalledCopy),
    // Keys of their own, and the find field
    key(KEY_NEXT_TAB, selectNextTab),
    key(KEY_PREVIOUS_TAB, selectPreviousTab),
    key(KEY_ZOOM_IN, zoomIn),
    key(KEY_ZOOM_OUT, zoomOut),
    key(KEY_ZOOM_RESET, resetZoom),
    key(KEY_FIND, openFindBar),
    key(KEY_FIND_NEXT, findNext),
    key(KEY_FIND_PREVIOUS, findPrevious),
    key(KEY_CLOSE_FIND, closeFindBar),
    fixedControl(FIND_FIELD, findAsTyped),
    // The window
    {ActionSource::TrayIcon, TRAY_ICON, nullptr, ANY_EVENT_TYPE, toggleWindowFromTray},
    {ActionSource::WindowSize, 0, nullptr, ANY_EVENT_TYPE, layoutMainWindow},
    {ActionSource::WindowClose, 0, nullptr, ANY_EVENT_TYPE, doNothing, AfterAction::EndLoop},
};

bool takesType(const Action& action, int type) {
    return action.eventType == ANY_EVENT_TYPE || action.eventType == type;
}

bool takes(const Action& action, const platform::Event& event, const MainWindowControls& window) {
    using platform::EventKind;
    if (event.kind == EventKind::Key) return action.key != 0 && action.key == event.object;
    switch (action.source) {
    case ActionSource::Command:
        return event.kind == EventKind::Menu && event.object == action.number;
    case ActionSource::Control:
        return event.kind == EventKind::Control &&
               event.object == (action.control ? window.*action.control : action.number) &&
               takesType(action, event.type);
    case ActionSource::AnyWebView:
        return event.kind == EventKind::Control && takesType(action, event.type) &&
               webview::isWebView(event.object);
    case ActionSource::TrayIcon:
        return event.kind == EventKind::Tray && event.object == action.number;
    case ActionSource::WindowSize:
        return event.kind == EventKind::Size && event.object == window.window;
    case ActionSource::WindowClose:
        // Nested windows take their own close requests; any that reaches this loop ends it.
        return event.kind == EventKind::Close;
    case ActionSource::Key:
        return false; // Key events are matched above, by the row's key.
    }
    return false;
}

} // namespace

const Action* actionFor(const platform::Event& event, const MainWindowControls& window) {
    for (const Action& action : ACTIONS)
        if (takes(action, event, window)) return &action;
    return nullptr;
}
