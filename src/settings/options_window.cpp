/*
 * Opens a nested tool window over the main window, creates its controls under fixed numbers, ticks
 * the four switch boxes from the record, then polls the event queue and dispatches control events
 * by number until the save button or a termination request ends the loop. A Visit bundles the main
 * window, the caller's record and the colour chosen so far: the folder and switch handlers write
 * the record directly, while the colour handler repaints the main window and keeps its choice in
 * the Visit. After the loop the record, with the working colour split into channels, is written to
 * the settings file and the window is closed.
 */
#include "settings/options_window.h"

#include "platform/gui/check_box.h"
#include "platform/dialogs/choosers.h"
#include "platform/gui/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/events.h"
#include "platform/gui/frame.h"
#include "platform/gui/hyperlink.h"
#include "platform/gui/nested_window.h"
#include "platform/gui/static_text.h"
#include "platform/gui/windows.h"
#include "settings/browser_emulation.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"
#include "webview/web_view.h"

namespace {

// Colours are packed as red + 256 * green + 65536 * blue, the layout backgroundColour uses; the
// title's background, for instance, is red 0, green 128, blue 255.
inline constexpr int TITLE_TEXT_COLOUR = 255 + 256 * 255 + 65536 * 255;
inline constexpr int TITLE_BACK_COLOUR = 0 + 256 * 128 + 65536 * 255;
inline constexpr int LINK_COLOUR = 0 + 256 * 64 + 65536 * 128;
inline constexpr int LINK_HOVER_COLOUR = 0;

// What one visit of the window works on.
struct Visit {
    // Both references point at the caller's objects, so a Visit is valid only while
    // openOptionsWindow runs.
    const MainWindowControls& mainWindow;
    BrowserSettings& settings;
    // The colour chosen during this visit; only the save reads it.
    int workingColour;
};

// Returns the window's number so that the caller can close it; handleControl dispatches on the
// same control numbers used here.
int openWindowAndControls(const MainWindowControls& mainWindow, int width, int height) {
    using namespace platform;
    const int window = openNestedToolWindow(mainWindow.window, width, height, std::string());
    createStaticText(OPTIONS_TITLE, 10, 10, 510, 30, "Orvelia - Options et réglages",
                     {.centred = true, .sunkenBorder = true});
    setControlColours(OPTIONS_TITLE, TITLE_TEXT_COLOUR, TITLE_BACK_COLOUR);
    setControlFont(OPTIONS_TITLE, TITLE_FONT);
    createButton(OPTIONS_COLOUR_BUTTON, 20, 70, 210, 25, "Couleur de fond");
    createFrame(OPTIONS_SETTINGS_FRAME, 260, 50, 260, 130, "Paramétres");
    createFrame(OPTIONS_LOOK_FRAME, 10, 50, 240, 130, "Apparence");
    createButton(OPTIONS_FOLDER_BUTTON, 270, 70, 240, 25, "Chemin de téléchargement par défaut");
    createHyperlink(OPTIONS_HOME_PAGE_LINK, 240, 380, 110, 15, "Orvelia", LINK_COLOUR,
                    LINK_HOVER_COLOUR);
    createCheckBox(OPTIONS_POPUPS_BOX, 270, 100, 240, 25, "Bloquer les pop-ups");
    createImageControl(OPTIONS_LOGO, 200, 190, 128, 172, LOGO_IMAGE, false);
    createCheckBox(OPTIONS_STATUS_BAR_BOX, 20, 100, 220, 25, "Afficher la barre de statut");
    createCheckBox(OPTIONS_FAVOURITES_BOX, 20, 120, 220, 25, "Afficher les favoris (non dispo)");
    createCheckBox(OPTIONS_HISTORY_BOX, 270, 120, 220, 25, "Activer l'historique de navigation");
    createButton(OPTIONS_SAVE_BUTTON, 10, 370, 180, 25, "Appliquer et quitter");
    createButton(OPTIONS_ENGINE_MODE_BUTTON, 270, 150, 240, 25,
                 "Utiliser la derniére version d'IE ActiveX");
    createButton(OPTIONS_MORE_BUTTON, 420, 370, 100, 25, "Plus d'options >");
    return window;
}

// A switch other than 1 shows unticked and keeps its value until its box is clicked; the
// history switch alone is brought to 0 or 1 at once.
void tickSwitches(BrowserSettings& s) {
    platform::setControlChecked(OPTIONS_POPUPS_BOX, s.blockPopups == 1);
    platform::setControlChecked(OPTIONS_STATUS_BAR_BOX, s.showStatusBar == 1);
    platform::setControlChecked(OPTIONS_FAVOURITES_BOX, s.showFavourites == 1);
    platform::setControlChecked(OPTIONS_HISTORY_BOX, s.historyEnabled == 1);
    s.historyEnabled = s.historyEnabled == 1 ? 1 : 0;
}

void chooseColour(Visit& visit) {
    // The chooser opens on the colour read from the file, not on one chosen in this visit.
    const int chosen = platform::chooseColour(backgroundColour(visit.settings));
    // A cancel keeps the colour the window had.
    if (chosen == -1) return;
    // Only the Visit takes the choice; the record's channels stay as read, so a later save writes
    // this colour while the record keeps the old one.
    visit.workingColour = chosen;
    platform::setWindowColour(visit.mainWindow.window, chosen);
    webview::reload(WEB_VIEW_BASE);
}

void chooseDownloadFolder(BrowserSettings& settings) {
    std::string folder =
        platform::chooseFolder("Chemin de téléchargement", folderInEffect(settings.downloadFolder));
    // A cancel keeps the folder the settings had.
    if (folder.empty()) return;
    // A trailing "/" is added, so "/home/u/Dl" is stored as "/home/u/Dl/"; the file then holds
    // "/DL:/home/u/Dl//", and the reader stops at the last "/" because only the line's end follows
    // it.
    if (!folder.ends_with('/')) folder += '/';
    // A folder that would not read back whole, such as one holding "/HIST:1/", is refused and the
    // record keeps its previous folder.
    if (!folderSurvivesFile(folder)) {
        platform::messageBox("Orvelia", "Ce dossier ne peut pas être enregistré dans les "
                                        "réglages :\n\n" +
                                            folder + "\n\nChoisissez-en un autre.");
        return;
    }
    settings.downloadFolder = folder;
}

// Any click sets the switch to exactly 0 or 1, replacing an odd value read from the file.
int32_t switchOf(int box) {
    return platform::controlChecked(box) ? 1 : 0;
}

// Replacing the file is atomic, so there is never a moment without one.
void save(const Visit& visit) {
    // The copy leaves the caller's record without the chosen colour. Without a choice the working
    // colour is the record's own, repacked: red 300, green 0, blue 0 gives colour 300, saved as
    // red 44, green 1, blue 0.
    BrowserSettings saved = visit.settings;
    saved.backgroundRed = visit.workingColour & 255;
    saved.backgroundGreen = (visit.workingColour >> 8) & 255;
    saved.backgroundBlue = (visit.workingColour >> 16) & 255;
    writeSettings(saved);
}

// False once the window is to close.
bool handleControl(Visit& visit, int control) {
    BrowserSettings& s = visit.settings;
    switch (control) {
    case OPTIONS_COLOUR_BUTTON:
        chooseColour(visit);
        break;
    case OPTIONS_FOLDER_BUTTON:
        chooseDownloadFolder(s);
        break;
    case OPTIONS_HOME_PAGE_LINK:
        // Opens the project's home page in the main window's current view.
        webview::navigate(currentView(visit.mainWindow), PROJECT_HOME_PAGE);
        break;
    case OPTIONS_POPUPS_BOX:
        s.blockPopups = switchOf(control);
        break;
    case OPTIONS_STATUS_BAR_BOX:
        s.showStatusBar = switchOf(control);
        break;
    case OPTIONS_FAVOURITES_BOX:
        s.showFavourites = switchOf(control);
        break;
    case OPTIONS_HISTORY_BOX:
        s.historyEnabled = switchOf(control);
        break;
    case OPTIONS_ENGINE_MODE_BUTTON:
        // The base view is reloaded whether or not the script could be written.
        registerBrowserEmulation();
        webview::reload(WEB_VIEW_BASE);
        break;
    case OPTIONS_SAVE_BUTTON:
        // The save itself runs after the loop, in openOptionsWindow.
        return false;
    // The "more options" button, the frames, the title, the logo and unknown numbers land here and
    // change nothing.
    default:
        break;
    }
    return true;
}

void runWindowLoop(Visit& visit) {
    for (;;) {
        // The wait returns after at most OPTIONS_WAIT_MS even without an event, so the termination
        // check below runs regularly.
        const platform::Event event = platform::waitEvent(OPTIONS_WAIT_MS);
        // The close box does nothing, but the process being asked to end must not hang here.
        if (platform::terminationRequested()) return;
        if (event.kind != platform::EventKind::Control) continue;
        if (!handleControl(visit, event.object)) return;
    }
}

} // namespace

void openOptionsWindow(const MainWindowControls& mainWindow, BrowserSettings& settings, int, int,
                       int width, int height) {
    // The working colour starts as the record's own colour, so a save made without choosing one
    // still writes a colour.
    Visit visit{mainWindow, settings, backgroundColour(settings)};
    const int window = openWindowAndControls(mainWindow, width, height);
    // Must follow the control creation, since it sets the boxes' ticks; it also brings the
    // record's history switch to 0 or 1 before any click.
    tickSwitches(settings);
    runWindowLoop(visit);
    // Reached both after the save button and after a termination request, so both write the file.
    save(visit);
    platform::closeNestedWindow(window);
}
