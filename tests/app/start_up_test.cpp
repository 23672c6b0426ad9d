// What the user sees right after start-up: the window, its controls, menus, status bar, tray
// icon and tabs, as they are built before the first pass of the main loop.

#include "app/browser_state.h"
#include "platform/gui/controls.h"
#include "platform/gui/fonts.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/tray_icon.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "support/browser_session.h"
#include "webview/web_view.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Packs a colour as red in the low byte, green in the next and blue in the third, so rgb(63, 105,
// 152) = 63 + 256 * 105 + 65536 * 152 = 9988415, the value the window and control colours are
// compared against.
int rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// A session with no start addresses, so everything checked here is what start-up builds;
// mainWindow holds the control numbers of the built window.
TEST(StartUp, BuildsTheMainWindowAsDescribed) {
    BrowserSession session;
    const MainWindowControls& c = mainWindow;

    EXPECT_EQ(platform::windowTitle(c.window), "Orvelia - Tiny Powerful Web Browser");
    EXPECT_TRUE(platform::windowVisible(c.window));
    // The flags are a bit mask, and each expected bit is tested on its own; the flag value is
    // streamed so a failure names the missing bit.
    const int flags = platform::windowFlags(c.window);
    for (int flag :
         {platform::WINDOW_TITLE_BAR, platform::WINDOW_SYSTEM_MENU, platform::WINDOW_MINIMISE_BOX,
          platform::WINDOW_MAXIMISE_BOX, platform::WINDOW_SIZABLE, platform::WINDOW_MAXIMISED,
          platform::WINDOW_CENTRED})
        EXPECT_TRUE(flags & flag) << flag;
    // First start in an empty folder: the default settings paint the background.
    EXPECT_EQ(platform::windowColour(c.window), rgb(63, 105, 152));

    // One row per control: its name for the failure trace, its control number, and the rectangle,
    // text and tool tip it must have.
    struct Expected {
        const char* name;
        int control;
        platform::Rect rect;
        const char* text;
        const char* toolTip;
    };
    // The texts are compared byte for byte, so the accents, spelling and spacing of every label
    // and tool tip are part of what is checked.
    const Expected table[] = {
        {"back", c.backButton, {10, 20, 80, 25}, "Précédent", "Revient a la page web précédente"},
        {"forward", c.forwardButton, {100, 20, 80, 25}, "Suivant", "Va a la page web suivante"},
        {"address", c.addressField, {190, 20, 810, 25}, "Orvelia", "Recherche"},
        {"progress", c.loadProgressBar, {0, 0, 1270, 10}, "", ""},
        {"search",
         c.searchButton,
         {1010, 20, 100, 25},
         "Rechercher",
         "Rechercher sur Google le texte écrit dans la barre ci contre. L'autodétection d'URLs "
         "est supportée Vous devez pour cela commencer par 'www' si vous voulez afficher "
         "directement une page."},
        {"refresh",
         c.refreshButton,
         {1120, 20, 75, 25},
         "Actualiser",
         "Recharge la page web dans le navigateur."},
        {"offline", c.offlineSaveImage, {1205, 20, 25, 25}, "", ""},
        {"external",
         c.externalBrowserButton,
         {1230, 20, 30, 30},
         "",
         "Charge la page dans un navigateur externe."},
        {"tabs", c.tabPanel, {10, 50, 1080, 520}, "", ""},
    };
    // SCOPED_TRACE puts the row's name on every failure inside the loop; the ASSERT ends the test
    // at the first control that does not exist, before its rectangle or text is read.
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(platform::controlExists(e.control));
        // 1 << 20 is 1048576, the lowest number a control built by the program may carry.
        EXPECT_GE(e.control, 1 << 20) << "assigned numbers stay clear of fixed ones";
        EXPECT_EQ(platform::controlRect(e.control), e.rect);
        EXPECT_EQ(platform::controlText(e.control), e.text);
        EXPECT_EQ(platform::controlToolTip(e.control), e.toolTip);
    }
    // The address field has its own front and back colours; shownFont checks the 15 points as
    // actually shown, not only the font assigned to the control.
    EXPECT_EQ(platform::controlFrontColour(c.addressField), rgb(0, 255, 64));
    EXPECT_EQ(platform::controlBackColour(c.addressField), rgb(0, 128, 128));
    EXPECT_EQ(platform::controlFont(c.addressField), ADDRESS_FONT);
    EXPECT_EQ(platform::fontPoints(ADDRESS_FONT), 15);
    EXPECT_EQ(platform::shownFont(c.addressField).points, 15);
    EXPECT_EQ(platform::fontPoints(TITLE_FONT), 16);
    EXPECT_TRUE(platform::fontBold(TITLE_FONT));
    // The load bar starts empty, at value 0.
    EXPECT_EQ(platform::controlFrontColour(c.loadProgressBar), rgb(0, 255, 0));
    EXPECT_EQ(platform::controlBackColour(c.loadProgressBar), rgb(63, 82, 116));
    EXPECT_EQ(platform::controlValue(c.loadProgressBar), 0);

    // Two tabs: one page tab and the "   +" item that opens a new tab, with the page tab selected.
    EXPECT_EQ(platform::tabCount(c.tabPanel), 2);
    EXPECT_EQ(platform::tabText(c.tabPanel, 0), "Tab 1");
    EXPECT_EQ(platform::tabText(c.tabPanel, 1), "   +");
    EXPECT_EQ(platform::selectedTab(c.tabPanel), 0);
    EXPECT_TRUE(webview::isWebView(WEB_VIEW_BASE));
    EXPECT_EQ(platform::controlRect(WEB_VIEW_BASE), (platform::Rect{10, 10, 1060, 478}));

    // The three field widths add up to 635 + 535 + 100 = 1270, the width of the load bar.
    EXPECT_EQ(platform::statusFieldWidth(MAIN_STATUS_BAR, 0), 635);
    EXPECT_EQ(platform::statusFieldWidth(MAIN_STATUS_BAR, 1), 535);
    EXPECT_EQ(platform::statusFieldWidth(MAIN_STATUS_BAR, 2), 100);
    EXPECT_EQ(platform::statusText(MAIN_STATUS_BAR, 0), "Label");
    EXPECT_EQ(platform::statusText(MAIN_STATUS_BAR, 1), "");
    EXPECT_GT(platform::statusBarHeight(MAIN_STATUS_BAR), 0);

    EXPECT_TRUE(platform::trayIconExists(TRAY_ICON));
    EXPECT_EQ(platform::trayIconToolTip(TRAY_ICON), "Orvelia");
    // Start-up writes settings.con into the session's folder even though nothing was changed.
    EXPECT_TRUE(std::filesystem::exists(session.path("settings.con")));
}

// Looks the main window up among the windows on screen each time it is called, so every call reads
// the current state; nullopt when the main window is not shown.
std::optional<platform::ShownWindow> shownMainWindow() {
    for (const platform::ShownWindow& window : platform::shownWindows())
        if (window.number == mainWindow.window) return window;
    return std::nullopt;
}

TEST(StartUp, RestoredWindowHasItsWholeClientAreaBelowTheMenuBar) {
    BrowserSession session;
    ASSERT_TRUE(shownMainWindow());
    ASSERT_TRUE(shownMainWindow()->maximised);
    // Start-up leaves the window maximised; restoring it is what the settled state below must
    // follow.
    platform::restoreWindow(mainWindow.window);
    // Settled: restored, with the client area laid out below the shown menu bar.
    ASSERT_TRUE(session.passUntil([&] {
        const std::optional<platform::ShownWindow> top = shownMainWindow();
        // The client area must start exactly at the menu bar's height and keep the width of 1270
        // that start-up lays out.
        return top && !top->maximised && top->menuBarHeight > 0 &&
               top->client.y == top->menuBarHeight && top->client.width == 1270;
    }));
    EXPECT_EQ(platform::clientHeight(mainWindow.window), 740);
}

TEST(StartUp, BuildsBothMenus) {
    BrowserSession session;
    // Texts and command numbers are compared as lists, position by position, so the text and the
    // number at the same index belong to one item; each "-" separator carries command 0.
    EXPECT_EQ(platform::menuItemTexts(PAGE_MENU),
              std::vector<std::string>(
                  {"Précédent", "Suivant", "Fermer cet onglet", "Ouvrir un nouvel onglet",
                   "Ouvrir une nouvelle fenêtre de navigation", "-", "Enregistrer",
                   "Enregistrer Sous", "-", "Afficher le code source de la page",
                   "Ouvrir la page dans un navigateur externe"}));
    EXPECT_EQ(platform::menuItemCommands(PAGE_MENU),
              std::vector<int>({32, 33, 43, 42, 34, 0, 35, 36, 0, 37, 38}));
    // The menu bar has two menus, read by their index, 0 for "Fichier" and 1 for "Affichage".
    EXPECT_EQ(platform::menuTitles(MAIN_MENU_BAR),
              std::vector<std::string>({"Fichier", "Affichage"}));
    EXPECT_EQ(platform::menuItemTexts(MAIN_MENU_BAR, 0),
              std::vector<std::string>({"Nouvel onglet", "Nouvelle Fenêtre",
                                        "Nouvelle Fenêtre de navigation", "Ouvrir", "Options",
                                        "Redémarrer le navigateur", "Quitter"}));
    EXPECT_EQ(platform::menuItemCommands(MAIN_MENU_BAR, 0),
              std::vector<int>({42, 46, 26, 27, 30, 44, 28}));
    EXPECT_EQ(platform::menuItemTexts(MAIN_MENU_BAR, 1),
              std::vector<std::string>({"Afficher le code source de la page", "Nouvel Element",
                                        "Passer en mode lecture hors connection",
                                        "Afficher l'Historique"}));
    EXPECT_EQ(platform::menuItemCommands(MAIN_MENU_BAR, 1), std::vector<int>({37, 26, 40, 41}));
}

TEST(StartUp, RunsWithoutPictureFiles) {
    // A session started without its picture files.
    BrowserSession session({}, /*withPictures=*/false);
    // The buttons are there without pictures, and there is no tray icon.
    EXPECT_TRUE(platform::controlExists(mainWindow.externalBrowserButton));
    EXPECT_TRUE(platform::controlExists(mainWindow.offlineSaveImage));
    EXPECT_FALSE(platform::trayIconExists(TRAY_ICON));
    // A pass of the loop still succeeds without the pictures or the tray icon.
    EXPECT_TRUE(session.pass());
}

} // namespace
