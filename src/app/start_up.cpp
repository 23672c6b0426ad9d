/*
 * Holds the run's shared state and builds, runs and tears down the main window. runBrowser calls
 * startUp, which resets the globals, loads pictures and fonts, opens the window, reads the
 * settings, and creates the status bar, menus, keys, toolbar and the tab panel with its first
 * view. mainLoopPass then repeats until it returns false. endRun stops hand-overs, calls shutDown,
 * stops the platform and, when a restart was asked, starts the installed program again.
 */
#include "app/start_up.h"

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/main_window_keys.h"
#include "app/main_window_menus.h"
#include "browser/navigation.h"
#include "browser/tabs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/io/files.h"
#include "platform/gui/fonts.h"
#include "platform/net/hand_over.h"
#include "platform/gui/menus.h"
#include "platform/pictures/pictures.h"
#include "platform/io/processes.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/tray_icon.h"
#include "platform/gui/windows.h"
#include "settings/settings_file.h"
#include "tools/history_log.h"
#include "webview/downloads.h"
#include "webview/web_view.h"

// These are the globals declared extern in browser_state.h; startUp resets each of them at every
// start.
MainWindowControls mainWindow;
BrowserSettings browserSettings;
MainLoopState mainLoop;

namespace {

void createStatusBar() {
    platform::createStatusBar(MAIN_STATUS_BAR, mainWindow.window);
    for (int width : STATUS_FIELD_WIDTHS)
        platform::addStatusField(MAIN_STATUS_BAR, width);
    // Only field 0 gets text here; the main loop later writes the address into field 1 and the
    // clock into field 2.
    platform::setStatusText(MAIN_STATUS_BAR, 0, "Label");
}

// Passes NEW_NUMBER and returns the number the call gives back, which the caller keeps in
// mainWindow so that operations can find the button later.
int createButton(const platform::Rect& place, const std::string& text, const std::string& toolTip) {
    const int button = platform::createButton(platform::NEW_NUMBER, place.x, place.y, place.width,
                                              place.height, text);
    platform::setControlToolTip(button, toolTip);
    return button;
}

void createToolbar() {
    MainWindowControls& c = mainWindow;
    c.backButton = createButton(BACK_BUTTON_PLACE, "Précédent", "Revient a la page web précédente");
    c.forwardButton = createButton(FORWARD_BUTTON_PLACE, "Suivant", "Va a la page web suivante");
    const platform::Rect& field = ADDRESS_FIELD_PLACE;
    c.addressField = platform::createTextField(platform::NEW_NUMBER, field.x, field.y, field.width,
                                               field.height, "Orvelia");
    platform::setControlToolTip(c.addressField, "Recherche");
    platform::setControlColours(c.addressField, ADDRESS_TEXT_COLOUR, ADDRESS_BACK_COLOUR);
    platform::setControlFont(c.addressField, ADDRESS_FONT);
    const platform::Rect& bar = LOAD_PROGRESS_BAR_PLACE;
    c.loadProgressBar = platform::createProgressBar(platform::NEW_NUMBER, bar.x, bar.y, bar.width,
                                                    bar.height, 0, 100);
    platform::setControlColours(c.loadProgressBar, PROGRESS_BAR_COLOUR, PROGRESS_BACK_COLOUR);
    c.searchButton =
        createButton(SEARCH_BUTTON_PLACE, "Rechercher",
                     "Rechercher sur Google le texte écrit dans la barre ci contre. "
                     "L'autodétection d'URLs est supportée Vous devez pour cela commencer par "
                     "'www' si vous voulez afficher directement une page.");
    c.refreshButton = createButton(REFRESH_BUTTON_PLACE, "Actualiser",
                                   "Recharge la page web dans le navigateur.");
    const platform::Rect& picture = OFFLINE_SAVE_IMAGE_PLACE;
    c.offlineSaveImage =
        platform::createImageControl(platform::NEW_NUMBER, picture.x, picture.y, picture.width,
                                     picture.height, OFFLINE_SAVE_PICTURE, true);
    const platform::Rect& external = EXTERNAL_BROWSER_BUTTON_PLACE;
    c.externalBrowserButton =
        platform::createImageButton(platform::NEW_NUMBER, external.x, external.y, external.width,
                                    external.height, c.indexImage);
    platform::setControlToolTip(c.externalBrowserButton,
                                "Charge la page dans un navigateur externe.");
}

void createTabsWithFirstView(const std::string& firstAddress) {
    MainWindowControls& c = mainWindow;
    const platform::Rect& panel = TAB_PANEL_PLACE;
    c.tabPanel =
        platform::createTabPanel(platform::NEW_NUMBER, panel.x, panel.y, panel.width, panel.height);
    // Tab 1 holds the first view. The last tab, "+", is the add item: whenever it is the selected
    // tab, the main loop opens a new tab.
    platform::insertTabItem(c.tabPanel, -1, "Tab 1");
    const platform::Rect& view = TAB_VIEW_PLACE;
    // The first view takes the fixed number WEB_VIEW_BASE rather than a new one, and
    // setContextMenuBlocked in startUp reaches it by that number.
    webview::createWebView(WEB_VIEW_BASE, view.x, view.y, view.width, view.height, firstAddress);
    platform::insertTabItem(c.tabPanel, -1, "   +");
    // With tab 0 selected, the first pass of the loop does not find the "+" item selected, so it
    // adds no tab.
    platform::selectTab(c.tabPanel, 0);
    platform::endTabPanelFilling();
}

} // namespace

void startUp(const std::vector<std::string>& addresses) {
    // Every start begins from default state: the three globals are reset and any queued events are
    // dropped.
    mainWindow = {};
    browserSettings = {};
    mainLoop = {};
    platform::clearEventQueue();

    platform::prepareImageDecoders();
    mainWindow.indexImage = platform::loadImage(platform::NEW_NUMBER, "index.png");
    platform::loadImage(OFFLINE_SAVE_PICTURE, "lecture2.png");
    platform::loadImage(LOGO_IMAGE, "Orvelia Logo.bmp");
    platform::loadImage(ICON_IMAGE, "OrveliaIcon.ICO");
    platform::loadFont(ADDRESS_FONT, "Arial", 15, false);
    platform::loadFont(TITLE_FONT, "Arial", 16, true);

    mainWindow.window = platform::openWindow(
        platform::NEW_NUMBER, WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT,
        "Orvelia - Tiny Powerful Web Browser",
        platform::WINDOW_TITLE_BAR | platform::WINDOW_SYSTEM_MENU | platform::WINDOW_MINIMISE_BOX |
            platform::WINDOW_MAXIMISE_BOX | platform::WINDOW_SIZABLE | platform::WINDOW_CENTRED |
            platform::WINDOW_MAXIMISED | platform::WINDOW_MENU_BAR);
    // A logout or Ctrl+C asks the window to close, so the run ends through shutDown.
    platform::closeWindowOnTerminationSignals(mainWindow.window);

    // Read after the window exists and before anything uses the record: the window colour, the
    // download folder and historyEnabled all come from it.
    readSettings(browserSettings);
    webview::readDownloadFolderFrom(&browserSettings.downloadFolder);
    platform::setWindowColour(mainWindow.window, backgroundColour(browserSettings));
    platform::addTrayIcon(TRAY_ICON, mainWindow.window, ICON_IMAGE, "Orvelia");
    createStatusBar();
    createPageMenu();
    createMainMenuBar(mainWindow.window);
    createMainWindowKeys(mainWindow.window);
    createToolbar();
    // With no addresses, the first tab loads START_PAGE. Otherwise it loads the first address, and
    // the rest open in tabs of their own once the window is shown.
    createTabsWithFirstView(addresses.empty() ? START_PAGE : addresses.front());
    // Blocks the view's own context menu; the main loop shows PAGE_MENU in its place when a view
    // asks for a menu.
    webview::setContextMenuBlocked(WEB_VIEW_BASE, true);
    // Opened before the loop starts, because each pass may append the current address to the
    // history.
    openHistoryLog();

    platform::showWindow(mainWindow.window);
    mainLoop.trayWindowShown = true;
    // The offline save opens its own sockets; there is no network layer to start beforehand.

    for (std::size_t i = 1; i < addresses.size(); ++i)
        addTabLoading(mainWindow, addresses[i]);
}

int shutDown() {
    platform::removeAllTrayIcons();
    platform::freeAllControls();
    platform::freeAllStatusBars();
    platform::freeAllMenus();
    platform::closeAllWindows();
    // With every view gone, the engine writes out what the pages stored.
    webview::releaseWebEngine();
    platform::freeAllFonts();
    platform::closeAllFiles();
    platform::freeAllImages();
    platform::clearEventQueue();
    return 0;
}

int endRun() {
    // Taken before the teardown. The new copy gets no addresses and starts in this copy's working
    // folder.
    const bool restart = mainLoop.restartAsked;
    const std::string program = INSTALLED_EXECUTABLE_PATH;
    const std::string folder = platform::workingFolder();
    // From now on a start with addresses runs a copy of its own instead of handing them here.
    platform::stopListeningForHandOvers();
    shutDown();
    platform::stopPlatform();
    // Only now, with the history log closed and the engine's profile released, may a new copy
    // take them.
    if (restart) platform::startProgram(program, {}, folder);
    return 0;
}

// The loop ends when mainLoopPass returns false, either because an action ends the loop or because
// termination was requested. endRun's 0 becomes main's exit code.
int runBrowser(const std::vector<std::string>& addresses) {
    startUp(addresses);
    // Each pass waits at most PASS_WAIT_MS for an event, so the clock and title stay current even
    // when no event comes.
    while (mainLoopPass()) {
    }
    return endRun();
}
