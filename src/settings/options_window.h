#pragma once

// The options window: the main window's background colour, the download folder, four switches,
// the project's home page and the engine's newest rendering mode. It runs its own loop on the
// program's queue until "Appliquer et quitter" saves the settings file.

#include "browser/main_window.h"
#include "settings/browser_settings.h"

#include <string>

inline constexpr int OPTIONS_TITLE = 11;
inline constexpr int OPTIONS_COLOUR_BUTTON = 12;
inline constexpr int OPTIONS_FOLDER_BUTTON = 13;
inline constexpr int OPTIONS_SETTINGS_FRAME = 14;
inline constexpr int OPTIONS_LOOK_FRAME = 15;
inline constexpr int OPTIONS_HOME_PAGE_LINK = 16;
inline constexpr int OPTIONS_POPUPS_BOX = 17;
inline constexpr int OPTIONS_LOGO = 21;
inline constexpr int OPTIONS_STATUS_BAR_BOX = 18;
inline constexpr int OPTIONS_FAVOURITES_BOX = 19;
inline constexpr int OPTIONS_HISTORY_BOX = 20;
inline constexpr int OPTIONS_SAVE_BUTTON = 22;
inline constexpr int OPTIONS_ENGINE_MODE_BUTTON = 23;
inline constexpr int OPTIONS_MORE_BUTTON = 24;

// How long the window's loop waits for an event at most.
inline constexpr int OPTIONS_WAIT_MS = 10;

// The project's home page, an address without scheme.
inline const std::string PROJECT_HOME_PAGE = "orvelia.example.org/orvelia-project.html";

// Builds the window, centred whatever x and y say, and runs its loop until "Appliquer et
// quitter". Only control events are acted on, by number; everything else is dropped, the close
// box included. The switches and the download folder change in the record at once; the colour
// chosen goes to the main window at once and to the file at the save, never into the record.
// A termination request of the process saves and closes the window as "Appliquer et quitter".
void openOptionsWindow(const MainWindowControls& mainWindow, BrowserSettings& settings, int x,
                       int y, int width, int height);
