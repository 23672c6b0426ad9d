// The options window, driven inside its own loop: its controls, what each one changes at once,
// and the save that the main loop reads back.

#include "support/nested_steps.h"

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/check_box.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/hyperlink.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "platform/io/files.h"
#include "platform/io/processes.h"
#include "settings/options_window.h"
#include "settings/settings_file.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "webview/downloads.h"
#include "webview/web_view.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::EventKind;
using Step = NestedSteps::Step;

// Packs the three components as red in the lowest byte, green in the next and blue above, so
// rgb(63, 105, 152) is 63 + 26880 + 9961472 = 9988415; nothing clamps the components, so a value
// above 255 would carry into the next one.
int rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

// The parameters come blue, red, green, in the order the COLOR line writes them, not the order rgb
// takes them. The folder goes in verbatim between "/DL:" and "/", so "/x/" gives "/DL:/x//" and
// the expected texts must pass the folder exactly as stored.
std::string settingsText(int blue, int red, int green, const std::string& folder, int hist,
                         int popup, int statusBar, int fav) {
    return "//COLOR/BLUE:" + std::to_string(blue) + "/RED:" + std::to_string(red) +
           "/GREEN:" + std::to_string(green) + "/\r\n/DL:" + folder +
           "/\r\n/HIST:" + std::to_string(hist) + "/\r\n/POPUP:" + std::to_string(popup) +
           "/\r\n/STATUSBAR:" + std::to_string(statusBar) + "/\r\n/FAV:" + std::to_string(fav) +
           "/\r\n";
}

// The user clicks the control with the left button, as a press and a release over it.
void click(int control) {
    // The fatal assertion only leaves this helper, so a missing control is reported and not
    // clicked, and the calling step still runs its remaining lines.
    ASSERT_TRUE(platform::controlExists(control)) << control;
    platform::clickControl(control);
}

// Also used on controls that are not check boxes, where the rows below expect false.
bool ticked(int box) {
    return platform::controlChecked(box);
}

// The window on screen under the number.
std::optional<platform::ShownWindow> shownWindow(int number) {
    // The first window with that number wins; nullopt when none is shown.
    for (const platform::ShownWindow& window : platform::shownWindows())
        if (window.number == number) return window;
    return std::nullopt;
}

// Where the text is drawn in the row of a control filled with the background inside a border: its
// room on the left and on the right, in columns of the background; -1 each when none is drawn.
std::pair<int, int> roomBesideText(int control, int row, int background) {
    // One entry per column of the row: true where the pixel has the background colour, false for
    // border and text.
    std::vector<bool> filled;
    for (int x = 0; x < platform::controlRect(control).width; ++x)
        filled.push_back(platform::colourAt(control, x, row) == background);
    // The first background column is the left edge of the inside of the border.
    const auto inside = std::find(filled.begin(), filled.end(), true);
    // The reverse search's base is one past the last background column, the right edge of the
    // inside; with no background at all it equals begin, so inside and insideEnd meet and the text
    // search below fails.
    const auto insideEnd = std::find(filled.rbegin(), filled.rend(), true).base();
    // The first non-background column inside the border is where the text starts; none means the
    // inside is blank, hence {-1, -1}.
    const auto text = std::find(inside, insideEnd, false);
    if (text == insideEnd) return {-1, -1};
    // Searching backwards from insideEnd to text finds the last text column; its base is one past
    // it. The search cannot fail, because the column at text is itself non-background.
    const auto textEnd =
        std::find(std::make_reverse_iterator(insideEnd), std::make_reverse_iterator(text), false)
            .base();
    // Example: a row of width 10 with border at 0 and 9, background at 1 to 3 and 6 to 8, text at
    // 4 and 5 gives inside 1, insideEnd 9, text 4, textEnd 6, so {3, 3}.
    return {static_cast<int>(text - inside), static_cast<int>(insideEnd - textEnd)};
}

class OptionsWindow : public testing::Test {
protected:
    // The settings file as the next start would find it, read as start-up reads it.
    void putSettings(BrowserSession& session, const std::string& text) {
        // The file is written before readSettings so that browserSettings is filled exactly as a
        // start-up would fill it. The main window is then painted from the colour just read, as
        // after a start.
        ASSERT_TRUE(putFile(session.path("settings.con"), text));
        readSettings(browserSettings);
        platform::setWindowColour(mainWindow.window, rgb(browserSettings.backgroundRed,
                                                         browserSettings.backgroundGreen,
                                                         browserSettings.backgroundBlue));
    }
    // Opens the window through "Options", runs the steps inside its loop, then presses
    // "Appliquer et quitter" (also when a step failed, so the loop always ends).
    static void inOptionsWindow(BrowserSession& session, std::vector<Step> steps) {
        // Appending the save click as the last step means even an empty step list closes the
        // window.
        steps.push_back([] { click(OPTIONS_SAVE_BUTTON); });
        // The driver is built before the Options menu event is posted, and it is given the same
        // save-button event that the last step produces.
        NestedSteps driver(OPTIONS_SAVE_BUTTON, std::move(steps), 20000,
                           {EventKind::Control, OPTIONS_SAVE_BUTTON, 0});
        platform::postEvent({EventKind::Menu, CMD_OPTIONS, 0});
        // Passing the main loop until the steps are done and the save button no longer exists
        // means the window has really closed, not only that the steps ran.
        ASSERT_TRUE(session.passUntil(
            [&] { return driver.finished() && !platform::controlExists(OPTIONS_SAVE_BUTTON); }));
    }
    // Reads back the settings file as the window wrote it, byte for byte, line ends included.
    static std::string saved(const BrowserSession& session) {
        return contentOf(session.path("settings.con"));
    }
};

// One expected control: its number, kind, rectangle, shown text and whether it shows ticked.
struct ControlRow {
    int number;
    const char* kind;
    platform::Rect place;
    const char* text;
    bool ticked;
};

TEST_F(OptionsWindow, ShowsItsControlsInOrderAndOnlyApplyClosesIt) {
    BrowserSession session;
    putSettings(session, settingsText(152, 63, 105, "C:\\", 1, 0, 1, 1));
    // Rows follow the expected creation order, which is not numeric: 14 comes before 15, 13 after
    // them, and 21 between 17 and 18. Only 18, 19 and 20 are ticked because the settings above
    // have status bar, favourites and history at 1 and pop-ups at 0.
    const ControlRow rows[] = {
        {11, "text", {10, 10, 510, 30}, "Orvelia - Options et réglages", false},
        {12, "button", {20, 70, 210, 25}, "Couleur de fond", false},
        {14, "frame", {260, 50, 260, 130}, "Paramétres", false},
        {15, "frame", {10, 50, 240, 130}, "Apparence", false},
        {13, "button", {270, 70, 240, 25}, "Chemin de téléchargement par défaut", false},
        {16, "hyperlink", {240, 380, 110, 15}, "Orvelia", false},
        {17, "check box", {270, 100, 240, 25}, "Bloquer les pop-ups", false},
        {21, "image", {200, 190, 128, 172}, "", false},
        {18, "check box", {20, 100, 220, 25}, "Afficher la barre de statut", true},
        {19, "check box", {20, 120, 220, 25}, "Afficher les favoris (non dispo)", true},
        {20, "check box", {270, 120, 220, 25}, "Activer l'historique de navigation", true},
        {22, "button", {10, 370, 180, 25}, "Appliquer et quitter", false},
        {23, "button", {270, 150, 240, 25}, "Utiliser la derniére version d'IE ActiveX", false},
        {24, "button", {420, 370, 100, 25}, "Plus d'options >", false},
    };
    // Set by the first step and read by the later ones, so controlsAndWindow must run before
    // ignoredEvents and stillOpen.
    int optionsWindow = 0;
    auto controlsAndWindow = [&] {
        // The window is found through the save button, the one control number every step can rely
        // on.
        optionsWindow = platform::windowOf(OPTIONS_SAVE_BUTTON);
        const std::optional<platform::ShownWindow> shown = shownWindow(optionsWindow);
        ASSERT_TRUE(shown.has_value()) << "the window is not on screen";
        // A tool window with a close box, which may be sized, but neither minimised nor maximised.
        EXPECT_TRUE(shown->tool);
        const int flags = platform::windowFlags(optionsWindow);
        EXPECT_TRUE(flags & platform::WINDOW_SYSTEM_MENU);
        EXPECT_FALSE(flags & (platform::WINDOW_MINIMISE_BOX | platform::WINDOW_MAXIMISE_BOX));
        EXPECT_TRUE(flags & platform::WINDOW_SIZABLE) << "not sizable";
        EXPECT_EQ(shown->owner, mainWindow.window);
        EXPECT_EQ(shown->title, "");
        // A click on the main window meanwhile is refused, visibly, not dropped in silence.
        EXPECT_TRUE(shown->modal);
        EXPECT_TRUE(shown->active);
        EXPECT_EQ(shown->client.width, 530);
        EXPECT_EQ(shown->client.height, 400);
        const std::vector<int> order = platform::controlsIn(optionsWindow);
        // A count mismatch ends this step early, before the per-row checks could index past the
        // end of order.
        ASSERT_EQ(order.size(), std::size(rows));
        for (size_t i = 0; i < std::size(rows); ++i) {
            const ControlRow& row = rows[i];
            SCOPED_TRACE(row.number);
            EXPECT_EQ(order[i], row.number) << "created out of order";
            EXPECT_EQ(platform::controlKind(row.number), row.kind);
            EXPECT_EQ(platform::controlRect(row.number), row.place);
            EXPECT_EQ(platform::shownText(row.number), row.text);
            EXPECT_EQ(ticked(row.number), row.ticked);
        }
        // White bold Arial 16 centred on blue, in a sunken border.
        const int blue = rgb(0, 128, 255);
        EXPECT_EQ(platform::controlFrontColour(OPTIONS_TITLE), rgb(255, 255, 255));
        EXPECT_EQ(platform::controlBackColour(OPTIONS_TITLE), blue);
        // The middle row crosses the text, so it holds border, background and text pixels.
        const int middle = platform::controlRect(OPTIONS_TITLE).height / 2;
        // Column 5 lies inside the border and column 0 on it; together they show a border drawn
        // around a blue fill.
        EXPECT_EQ(platform::colourAt(OPTIONS_TITLE, 5, middle), blue);
        EXPECT_NE(platform::colourAt(OPTIONS_TITLE, 0, middle), blue) << "no border drawn";
        const auto [left, right] = roomBesideText(OPTIONS_TITLE, middle, blue);
        ASSERT_GT(left, 0) << "no text drawn inside the border";
        // Centring is accepted within 12 columns of difference between the two sides.
        EXPECT_LE(std::abs(left - right), 12) << "room beside the text: " << left << ", " << right;
        const platform::ShownFont titleFont = platform::shownFont(OPTIONS_TITLE);
        EXPECT_EQ(titleFont.family, "Arial");
        EXPECT_EQ(titleFont.points, 16);
        EXPECT_TRUE(titleFont.bold);
        EXPECT_TRUE(platform::shownFont(OPTIONS_HOME_PAGE_LINK).underline);
        EXPECT_TRUE(platform::pointerShowsHand(OPTIONS_HOME_PAGE_LINK));
        EXPECT_EQ(platform::hyperlinkColour(OPTIONS_HOME_PAGE_LINK), rgb(0, 64, 128));
        // Hovering turns the link black (0); leaving it brings back the resting colour.
        platform::hoverControl(OPTIONS_HOME_PAGE_LINK, true);
        EXPECT_EQ(platform::hyperlinkColour(OPTIONS_HOME_PAGE_LINK), 0);
        platform::hoverControl(OPTIONS_HOME_PAGE_LINK, false);
        EXPECT_EQ(platform::hyperlinkColour(OPTIONS_HOME_PAGE_LINK), rgb(0, 64, 128));
        EXPECT_EQ(platform::controlKind(OPTIONS_LOGO), "image");
    };
    // The close boxes, the menus, the main window's buttons and the controls without an
    // action all leave the window open.
    auto ignoredEvents = [&] {
        // These events go to the window's own loop while it runs; the comment above names what
        // each must leave unchanged.
        platform::postEvent({EventKind::Close, optionsWindow, 0});
        platform::postEvent({EventKind::Close, mainWindow.window, 0});
        platform::postEvent({EventKind::Menu, CMD_QUIT, 0});
        platform::postEvent({EventKind::Control, mainWindow.backButton, 0});
        // The title, both frames, the image and "Plus d'options >", none of which acts on a click.
        for (int control : {11, 14, 15, 21, 24})
            platform::postEvent({EventKind::Control, control, 2});
    };
    auto stillOpen = [&] {
        EXPECT_TRUE(platform::windowExists(optionsWindow));
        EXPECT_TRUE(platform::controlExists(OPTIONS_SAVE_BUTTON));
    };
    inOptionsWindow(session, {controlsAndWindow, ignoredEvents, stillOpen});
    // The main window's close event and CMD_QUIT posted during the window must not have ended the
    // main loop, and a further pass must still succeed.
    EXPECT_FALSE(platform::windowExists(optionsWindow));
    EXPECT_FALSE(session.loopEnded());
    EXPECT_TRUE(session.pass());
}

// Nothing is touched, so the saved text must equal the input byte for byte and the settings record
// must compare equal.
TEST_F(OptionsWindow, ApplyAtOnceSavesTheSettingsUnchanged) {
    BrowserSession session;
    const std::string text = settingsText(7, 200, 45, "/srv/pages/", 0, 1, 0, 1);
    putSettings(session, text);
    const BrowserSettings before = browserSettings;
    inOptionsWindow(session, {});
    EXPECT_EQ(saved(session), text);
    EXPECT_EQ(browserSettings, before);
    // settingsText takes blue 7, red 200, green 45, so the window colour is rgb(200, 45, 7).
    EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(200, 45, 7));
}

// A switch other than 1 shows unticked; the history switch is saved as 0 at once, the others
// keep their value unless their box is clicked.
TEST_F(OptionsWindow, SwitchesOtherThanOneShowUntickedAndKeepTheirValueUnlessClicked) {
    // Every switch starts at 2. Not clicked: history becomes 0 and the others stay 2. One click
    // ticks a box and saves 1; two clicks untick it and save 0.
    const struct {
        const char* name;
        std::vector<int> clicks;
        int hist, popup, statusBar, fav;
    } cases[] = {
        {"nothing clicked", {}, 0, 2, 2, 2},
        {"pop-ups ticked", {OPTIONS_POPUPS_BOX}, 0, 1, 2, 2},
        {"every box ticked and unticked", {17, 18, 19, 20, 17, 18, 19, 20}, 0, 0, 0, 0},
        {"history ticked", {OPTIONS_HISTORY_BOX}, 1, 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserSession session;
        putSettings(session, settingsText(1, 2, 3, "/x/", 2, 2, 2, 2));
        // The first step runs before any click and checks that a stored 2 shows unticked on every
        // box.
        std::vector<Step> steps = {[] {
            for (int box : {17, 18, 19, 20})
                EXPECT_FALSE(ticked(box)) << box;
        }};
        for (int box : c.clicks)
            steps.push_back([box] { click(box); });
        inOptionsWindow(session, steps);
        EXPECT_EQ(saved(session),
                  settingsText(1, 2, 3, "/x/", c.hist, c.popup, c.statusBar, c.fav));
    }
}

TEST_F(OptionsWindow, TwoColourChoicesOpenOnTheStoredColourAndTheLastIsSaved) {
    BrowserSession session;
    putSettings(session, settingsText(152, 63, 105, "/x/", 1, 1, 1, 0));
    // Clears records left by earlier dialogs so that only this window's choosers are counted
    // below.
    platform::takeDialogRecords();
    platform::queueDialogAnswer(std::to_string(rgb(10, 20, 30)));
    platform::queueDialogAnswer(std::to_string(rgb(250, 128, 1)));
    inOptionsWindow(
        session, {[] { click(OPTIONS_COLOUR_BUTTON); },
                  [] {
                      // The first choice repaints the main window at once, while the settings
                      // record keeps the old red until the save.
                      EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(10, 20, 30));
                      EXPECT_EQ(browserSettings.backgroundRed, 63) << "the record changed";
                      click(OPTIONS_COLOUR_BUTTON);
                  },
                  [] { EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(250, 128, 1)); }});
    const std::vector<platform::DialogRecord> records = platform::takeDialogRecords();
    ASSERT_EQ(records.size(), 2);
    for (const platform::DialogRecord& record : records) {
        EXPECT_EQ(record.kind, "colour");
        // Both choosers open on the stored colour, red 63, green 105, blue 152, not on the first
        // choice, because the record is unchanged while the window is open.
        EXPECT_EQ(record.text, std::to_string(rgb(63, 105, 152)));
    }
    // The last choice is saved in the file's blue, red, green order, so rgb(250, 128, 1) is
    // written as 1, 250, 128.
    EXPECT_EQ(saved(session), settingsText(1, 250, 128, "/x/", 1, 1, 1, 0));
    EXPECT_EQ(browserSettings.backgroundRed, 250);
    EXPECT_EQ(browserSettings.backgroundGreen, 128);
    EXPECT_EQ(browserSettings.backgroundBlue, 1);
    EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(250, 128, 1));
}

TEST_F(OptionsWindow, CancelledChoosersKeepTheColourAndTheFolder) {
    BrowserSession session;
    putSettings(session, settingsText(152, 63, 105, "/srv/pages/", 1, 1, 1, 0));
    platform::takeDialogRecords();
    // A choice, then a cancel of each chooser (an empty queue cancels).
    platform::queueDialogAnswer(std::to_string(rgb(10, 20, 30)));
    inOptionsWindow(session,
                    {[] { click(OPTIONS_COLOUR_BUTTON); }, [] { click(OPTIONS_COLOUR_BUTTON); },
                     [] { click(OPTIONS_FOLDER_BUTTON); },
                     [] {
                         EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(10, 20, 30));
                         EXPECT_EQ(browserSettings.downloadFolder, "/srv/pages/");
                     }});
    // Two colour choosers and one folder chooser were opened, the second and third cancelled.
    EXPECT_EQ(platform::takeDialogRecords().size(), 3);
    // The first colour choice survives the cancel: rgb(10, 20, 30) is saved as blue 30, red 10,
    // green 20.
    EXPECT_EQ(saved(session), settingsText(30, 10, 20, "/srv/pages/", 1, 1, 1, 0));
    EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(10, 20, 30));
}

TEST_F(OptionsWindow, TheChosenFolderEndsWithASeparatorUnlessTheFileCannotKeepIt) {
    // A 301-character folder, to show that length alone is not a reason to refuse.
    const std::string longFolder = "/" + std::string(300, 'd');
    const struct {
        std::string chosen;
        std::string stored;
        bool refused;
    } cases[] = {
        {"/srv/pages", "/srv/pages/", false},
        {"/srv/pages/", "/srv/pages/", false},
        {"/", "/", false},
        {"/home/u/RED:x/é", "/home/u/RED:x/é/", false},
        {longFolder, longFolder + "/", false},
        // A line end would end the value; a line key would be read from the folder's line.
        {"/srv/a\r\nb", "/old/", true},
        {"/srv/a/\nb", "/old/", true},
        {"/srv/x/HIST:0/y", "/old/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        BrowserSession session;
        putSettings(session, settingsText(1, 2, 3, "/old/", 1, 1, 1, 0));
        platform::takeDialogRecords();
        platform::queueDialogAnswer(c.chosen);
        inOptionsWindow(session, {[] { click(OPTIONS_FOLDER_BUTTON); }});
        const std::vector<platform::DialogRecord> records = platform::takeDialogRecords();
        // A refused folder opens the chooser and then a message, so two records; an accepted one
        // only the chooser.
        ASSERT_EQ(records.size(), c.refused ? 2 : 1);
        EXPECT_EQ(records[0].kind, "folder");
        EXPECT_EQ(records[0].title, "Chemin de téléchargement");
        EXPECT_EQ(records[0].text, "/old/") << "the chooser opens at the current folder";
        if (c.refused) {
            EXPECT_EQ(records[1].kind, "message");
        }
        EXPECT_EQ(browserSettings.downloadFolder, c.stored);
        // The webview's folder for downloads is updated along with the record and the file.
        EXPECT_EQ(webview::downloadFolderInUse(), c.stored) << "the next download goes there";
        EXPECT_EQ(saved(session), settingsText(1, 2, 3, c.stored, 1, 1, 1, 0));
    }
}

// Without a folder of its own in the settings, the chooser opens at the user's download folder.
TEST_F(OptionsWindow, TheFolderChooserOpensWhereSavesGoNow) {
    // Both an empty folder and "C:\\" count as no folder of its own.
    for (const char* folder : {"", "C:\\"}) {
        SCOPED_TRACE(folder);
        BrowserSession session;
        putSettings(session, settingsText(1, 2, 3, folder, 1, 1, 1, 0));
        platform::takeDialogRecords();
        inOptionsWindow(session, {[] { click(OPTIONS_FOLDER_BUTTON); }});
        const std::vector<platform::DialogRecord> records = platform::takeDialogRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].text, platform::userDownloadFolder());
    }
}

TEST_F(OptionsWindow, ColourReloadsTheFirstTabAndTheLinkLoadsInTheSelectedOne) {
    HttpServer server;
    server.route("/a", HttpAnswer::html("<title>A</title>a"));
    server.route("/b", HttpAnswer::html("<title>B</title>b"));
    // WEB_VIEW_BASE is the first tab and WEB_VIEW_BASE + 1 the second, current one.
    BrowserSession session({server.url("/a"), server.url("/b")}); // the second tab is current
    ASSERT_TRUE(session.passUntil([&] {
        return loaded(WEB_VIEW_BASE, server.url("/a")) &&
               loaded(WEB_VIEW_BASE + 1, server.url("/b"));
    }));
    platform::queueDialogAnswer(std::to_string(rgb(1, 2, 3)));
    inOptionsWindow(session,
                    {[] { click(OPTIONS_COLOUR_BUTTON); }, [] { click(OPTIONS_HOME_PAGE_LINK); }});
    // The colour change reloads the first tab, so /a is requested twice, while the link loads the
    // project page in the current tab.
    ASSERT_TRUE(session.passUntil([&] {
        return server.requestCount("/a") == 2 &&
               webview::currentAddress(WEB_VIEW_BASE + 1).ends_with("/orvelia-project.html");
    }));
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE + 1), "http://" + PROJECT_HOME_PAGE);
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE), server.url("/a"));
    // One request of /b shows the second tab was not reloaded by the colour change.
    EXPECT_EQ(server.requestCount("/b"), 1);
}

// Logging goes on after a visit of the window, and stops at once when the box is unticked.
TEST_F(OptionsWindow, TheHistoryBoxRulesTheLogAtOnce) {
    HttpServer server;
    server.route("/a", HttpAnswer::html("<title>A</title>a"));
    server.route("/b", HttpAnswer::html("<title>B</title>b"));
    for (bool untick : {false, true}) {
        SCOPED_TRACE(untick ? "unticked" : "left ticked");
        BrowserSession session({server.url("/a")});
        const std::string a = server.url("/a") + "\r\n";
        const std::string b = server.url("/b") + "\r\n";
        // History is logged as the address followed by CRLF; waiting for exactly a means the first
        // visit is recorded before the window opens.
        ASSERT_TRUE(session.passUntil([&] { return contentOf(session.path("history.txt")) == a; }));
        inOptionsWindow(session, {[untick] {
                            EXPECT_TRUE(ticked(OPTIONS_HISTORY_BOX));
                            if (untick) click(OPTIONS_HISTORY_BOX);
                        }});
        // The record changes as soon as the window closes, before any new navigation.
        EXPECT_EQ(browserSettings.historyEnabled, untick ? 0 : 1);
        webview::navigate(WEB_VIEW_BASE, server.url("/b"));
        ASSERT_TRUE(
            session.passUntil([&] { return mainLoop.lastSeenAddress == server.url("/b"); }));
        // Left ticked, the visit to /b is appended; unticked, the log keeps only the first line.
        EXPECT_EQ(contentOf(session.path("history.txt")), untick ? a : a + b);
    }
}

// The close box does nothing, but a process asked to end must not wait for "Appliquer et
// quitter": the window saves what was changed, as that button would, and the run ends.
TEST_F(OptionsWindow, ATerminationRequestSavesAndEndsTheRun) {
    BrowserSession session;
    putSettings(session, settingsText(1, 2, 3, "/x/", 1, 1, 1, 0));
    // Built directly, not through inOptionsWindow, so no save click is appended. The window only
    // closes because of SIGTERM, raised in this very process.
    NestedSteps driver(OPTIONS_SAVE_BUTTON,
                       {[] { click(OPTIONS_FAVOURITES_BOX); }, [] { ::raise(SIGTERM); }}, 20000,
                       {EventKind::Control, OPTIONS_SAVE_BUTTON, 0});
    platform::postEvent({EventKind::Menu, CMD_OPTIONS, 0});
    ASSERT_TRUE(session.passUntil(
        [&] { return driver.finished() && !platform::controlExists(OPTIONS_SAVE_BUTTON); }));
    // The favourites click turns 0 into 1, and that change is saved without the button ever being
    // pressed.
    EXPECT_EQ(saved(session), settingsText(1, 2, 3, "/x/", 1, 1, 1, 1));
    EXPECT_TRUE(session.loopEnded());
}

// The engine mode is registered (a started program is only recorded here) and the first tab
// reloads, also when the script cannot be written and nothing is started.
TEST_F(OptionsWindow, EngineModeRegistersAndReloadsTheFirstTabEvenWhenTheScriptFails) {
    HttpServer server;
    server.route("/a", HttpAnswer::html("<title>A</title>a"));
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable temporary folder" : "no temporary folder");
        BrowserSession session({server.url("/a")});
        // Counted right after the session is made; the wait at the end expects two more requests
        // of /a than this.
        const int requests = server.requestCount("/a");
        ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/a")); }));
        const char* given = std::getenv("TMPDIR");
        const std::optional<std::string> tempBefore =
            given ? std::optional<std::string>(given) : std::nullopt;
        // In the failing case TMPDIR names the settings file, a file and not a folder, so the
        // script cannot be written there.
        const std::string temp = session.path(writable ? "" : "settings.con");
        ::setenv("TMPDIR", temp.c_str(), 1);
        // Programs are recorded instead of run, so no real regedit starts.
        platform::recordInsteadOfStarting(true);
        inOptionsWindow(session, {[] { click(OPTIONS_ENGINE_MODE_BUTTON); }});
        const std::vector<platform::StartRecord> started = platform::takeStartRecords();
        // Recording stops and TMPDIR is restored before any assertion below, so a failed assertion
        // cannot leave either changed for later tests.
        platform::recordInsteadOfStarting(false);
        if (tempBefore)
            ::setenv("TMPDIR", tempBefore->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (writable) {
            ASSERT_EQ(started.size(), 1);
            EXPECT_EQ(started[0].kind, "waited program");
            EXPECT_EQ(started[0].target, "regedit");
            ASSERT_EQ(started[0].arguments.size(), 2u);
            EXPECT_EQ(started[0].arguments[0], "/s");
            const fs::path script(started[0].arguments[1]);
            EXPECT_EQ(script.filename(), "SetBrowserEmulation.reg");
            // The script's folder must sit directly in the folder TMPDIR named, compared through
            // parent_path of the session's folder path.
            EXPECT_EQ(script.parent_path().parent_path(), fs::path(session.path("")).parent_path())
                << "a folder of its own in TMPDIR";
            // The script's own folder is gone by the time the window has closed.
            EXPECT_FALSE(fs::exists(script.parent_path())) << "script or folder left behind";
        } else {
            EXPECT_TRUE(started.empty());
        }
        // The first tab is reloaded in both cases, also when nothing was started.
        ASSERT_TRUE(session.passUntil([&] { return server.requestCount("/a") == requests + 2; }));
    }
}

} // namespace
