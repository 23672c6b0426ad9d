#pragma once

// The main window as data: the numbers it and its objects live under, where start-up places its
// controls, and the constants every part of the browser shares. Every fixed number of the main
// window stands here, once.

#include "platform/gui/controls.h"

#include <string>

// Page tab i of the tab panel holds the web view numbered WEB_VIEW_BASE + i.
inline constexpr int WEB_VIEW_BASE = 42;
inline constexpr int SPLIT_VIEW = 5555;
inline constexpr int MAIN_MENU_BAR = 25;
inline constexpr int PAGE_MENU = 31;
inline constexpr int TRAY_ICON = 45;
inline constexpr int MAIN_STATUS_BAR = 0;
inline constexpr int ICON_IMAGE = 1;
inline constexpr int OFFLINE_SAVE_PICTURE = 2;
inline constexpr int LOGO_IMAGE = 21;
inline constexpr int ADDRESS_FONT = 0;
inline constexpr int TITLE_FONT = 1;
inline constexpr int HISTORY_LOG_FILE = 1;

// Every new web view loads this first: the search engine's home, without scheme.
inline const std::string START_PAGE = "www.google.fr";

// The find field, shown over the top right of the page while the user searches in it.
inline constexpr int FIND_FIELD = 5556;

// Keys of the main window: each key sequence reports its number (a Key event); the action table
// takes it to the operation it stands for.
enum KeyCommand {
    KEY_NEW_TAB = 1,
    KEY_CLOSE_TAB,
    KEY_RELOAD,
    KEY_BACK,
    KEY_FORWARD,
    KEY_SHOW_SOURCE,
    KEY_SHOW_HISTORY,
    KEY_OPEN_FILE,
    KEY_QUIT,
    KEY_NEXT_TAB,
    KEY_PREVIOUS_TAB,
    KEY_ZOOM_IN,
    KEY_ZOOM_OUT,
    KEY_ZOOM_RESET,
    KEY_FIND,
    KEY_FIND_NEXT,
    KEY_FIND_PREVIOUS,
    // In the find field only.
    KEY_CLOSE_FIND,
};

struct KeySequence {
    const char* sequence;
    KeyCommand command;
};

inline constexpr KeySequence MAIN_WINDOW_KEYS[] = {
    {"Ctrl+T", KEY_NEW_TAB},
    {"Ctrl+W", KEY_CLOSE_TAB},
    {"F5", KEY_RELOAD},
    {"Ctrl+R", KEY_RELOAD},
    {"Alt+Left", KEY_BACK},
    {"Alt+Right", KEY_FORWARD},
    {"Ctrl+U", KEY_SHOW_SOURCE},
    {"Ctrl+H", KEY_SHOW_HISTORY},
    {"Ctrl+O", KEY_OPEN_FILE},
    {"Ctrl+Q", KEY_QUIT},
    {"Ctrl+Tab", KEY_NEXT_TAB},
    {"Ctrl+Shift+Tab", KEY_PREVIOUS_TAB},
    {"Ctrl+Shift+Backtab", KEY_PREVIOUS_TAB},
    // "+" wants Shift on many keyboards; "=" is the same key without it.
    {"Ctrl++", KEY_ZOOM_IN},
    {"Ctrl+=", KEY_ZOOM_IN},
    {"Ctrl+-", KEY_ZOOM_OUT},
    {"Ctrl+0", KEY_ZOOM_RESET},
    {"Ctrl+F", KEY_FIND},
    {"F3", KEY_FIND_NEXT},
    {"Shift+F3", KEY_FIND_PREVIOUS},
};

inline constexpr KeySequence FIND_FIELD_KEYS[] = {
    {"Escape", KEY_CLOSE_FIND},
    {"Return", KEY_FIND_NEXT},
    {"Enter", KEY_FIND_NEXT},
    {"Shift+Return", KEY_FIND_PREVIOUS},
};

// Geometry the main window is opened with; the width also fixes the status bar's fields.
inline constexpr int WINDOW_X = 0;
inline constexpr int WINDOW_Y = 0;
inline constexpr int WINDOW_WIDTH = 1270;
inline constexpr int WINDOW_HEIGHT = 740;
inline constexpr int STATUS_FIELD_WIDTHS[] = {WINDOW_WIDTH / 2, WINDOW_WIDTH / 2 - 100, 100};

// Where start-up places the controls, in the client area; the layout moves them on every size
// change of the window.
inline constexpr platform::Rect BACK_BUTTON_PLACE{10, 20, 80, 25};
inline constexpr platform::Rect FORWARD_BUTTON_PLACE{100, 20, 80, 25};
inline constexpr platform::Rect ADDRESS_FIELD_PLACE{190, 20, 810, 25};
inline constexpr platform::Rect LOAD_PROGRESS_BAR_PLACE{0, 0, WINDOW_WIDTH, 10};
inline constexpr platform::Rect SEARCH_BUTTON_PLACE{1010, 20, 100, 25};
inline constexpr platform::Rect REFRESH_BUTTON_PLACE{1120, 20, 75, 25};
inline constexpr platform::Rect OFFLINE_SAVE_IMAGE_PLACE{1205, 20, 25, 25};
inline constexpr platform::Rect EXTERNAL_BROWSER_BUTTON_PLACE{1230, 20, 30, 30};
inline constexpr platform::Rect TAB_PANEL_PLACE{10, 50, 1080, 520};
// A tab's view as it is made, inside its tab page.
inline constexpr platform::Rect TAB_VIEW_PLACE{10, 10, 1060, 478};

// Where the layout puts the controls on every size change of the window (layoutMainWindow), for a
// client area w pixels wide whose height above the status bar is h.
constexpr platform::Rect addressFieldLayout(int w) {
    return {190, 20, w - 460, 25};
}
constexpr platform::Rect loadProgressBarLayout(int w) {
    return {0, 0, w, 10};
}
constexpr platform::Rect searchButtonLayout(int w) {
    return {w - 260, 20, 90, 25};
}
constexpr platform::Rect refreshButtonLayout(int w) {
    return {w - 160, 20, 80, 25};
}
constexpr platform::Rect externalBrowserButtonLayout(int w) {
    return {w - 40, 20, 32, 32};
}
constexpr platform::Rect offlineSaveImageLayout(int w) {
    return {w - 75, 20, 30, 30};
}
constexpr platform::Rect tabPanelLayout(int w, int h) {
    return {10, 60, w - 20, h - 65};
}
// Every tab's view, or the split view in the first tab, inside its tab page.
constexpr platform::Rect tabViewLayout(int w, int h) {
    return {1, 10, w - 45, h - 105};
}
// The split view's second page as it is made, before the split takes the first view's place.
constexpr platform::Rect splitSecondViewPlace(int w, int h) {
    return {w / 2 - 10, 60, w / 2 - 10, h - 65};
}
inline constexpr int SPLIT_BAR_WIDTH = 7;
// The find field: over the top right of the page, below the tabs' titles, clear of the right
// border.
constexpr platform::Rect findFieldLayout(int w) {
    return {w - 260 - 40, 95, 260, 25};
}

// Colours as red + 256 * green + 65536 * blue.
inline constexpr int ADDRESS_TEXT_COLOUR = 0 + 256 * 255 + 65536 * 64;
inline constexpr int ADDRESS_BACK_COLOUR = 0 + 256 * 128 + 65536 * 128;
inline constexpr int PROGRESS_BAR_COLOUR = 0 + 256 * 255 + 65536 * 0;
inline constexpr int PROGRESS_BACK_COLOUR = 63 + 256 * 82 + 65536 * 116;

// Numbers the platform assigned at start-up.
struct MainWindowControls {
    int window = 0;
    int backButton = 0;
    int forwardButton = 0;
    int addressField = 0;
    int loadProgressBar = 0;
    int searchButton = 0;
    int refreshButton = 0;
    int offlineSaveImage = 0;
    int externalBrowserButton = 0;
    int tabPanel = 0;
    int indexImage = 0;
};

// The view of the selected tab, looked up afresh on every call.
int currentView(const MainWindowControls& controls);
