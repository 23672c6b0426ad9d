// The options window, driven inside its own loop: its controls, what each one changes at once,
// and the save that the main loop reads back.

#include "support/nested_steps.h"

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/events.h"
#include "platform/io/files.h"
#include "platform/gui/hyperlink.h"
#include "platform/gui/qt/objects.h"
#include "platform/io/processes.h"
#include "platform/gui/qt/top_window.h"
#include "platform/gui/windows.h"
#include "settings/options_window.h"
#include "settings/settings_file.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/qt/qt_bridge.h"
#include "webview/downloads.h"
#include "webview/web_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using platform::EventKind;
using Step = NestedSteps::Step;

int rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

QByteArray settingsText(int blue, int red, int green, const QByteArray& folder, int hist, int popup,
                        int statusBar, int fav) {
    return "//COLOR/BLUE:" + QByteArray::number(blue) + "/RED:" + QByteArray::number(red) +
           "/GREEN:" + QByteArray::number(green) + "/\r\n/DL:" + folder +
           "/\r\n/HIST:" + QByteArray::number(hist) + "/\r\n/POPUP:" + QByteArray::number(popup) +
           "/\r\n/STATUSBAR:" + QByteArray::number(statusBar) +
           "/\r\n/FAV:" + QByteArray::number(fav) + "/\r\n";
}

// The user clicks the control with the left button, as a press and a release over it.
void click(int control) {
    QWidget* widget = platform::controlWidget(control);
    ASSERT_NE(widget, nullptr) << control;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

bool ticked(int box) {
    auto* check = qobject_cast<QCheckBox*>(platform::controlWidget(box));
    return check && check->isChecked();
}

// What the user sees a control as.
std::string kindOf(QWidget* widget) {
    if (qobject_cast<QCheckBox*>(widget)) return "check box";
    if (qobject_cast<QPushButton*>(widget)) return "button";
    if (qobject_cast<QGroupBox*>(widget)) return "frame";
    auto* label = qobject_cast<QLabel*>(widget);
    if (!label) return "other";
    if (!label->pixmap().isNull()) return "image";
    if (label->font().underline() && label->cursor().shape() == Qt::PointingHandCursor)
        return "hyperlink";
    return "text";
}

class OptionsWindow : public testing::Test {
protected:
    // The settings file as the next start would find it, read as start-up reads it.
    void putSettings(BrowserSession& session, const QByteArray& text) {
        QFile file(qs(session.path("settings.con")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        readSettings(browserSettings);
        platform::setWindowColour(mainWindow.window, rgb(browserSettings.backgroundRed,
                                                         browserSettings.backgroundGreen,
                                                         browserSettings.backgroundBlue));
    }
    // Opens the window through "Options", runs the steps inside its loop, then presses
    // "Appliquer et quitter" (also when a step failed, so the loop always ends).
    static void inOptionsWindow(BrowserSession& session, std::vector<Step> steps) {
        steps.push_back([] { click(OPTIONS_SAVE_BUTTON); });
        NestedSteps driver(OPTIONS_SAVE_BUTTON, std::move(steps), 20000,
                           {EventKind::Control, OPTIONS_SAVE_BUTTON, 0});
        platform::postEvent({EventKind::Menu, CMD_OPTIONS, 0});
        ASSERT_TRUE(session.passUntil(
            [&] { return driver.finished() && !platform::controlExists(OPTIONS_SAVE_BUTTON); }));
    }
    static QByteArray saved(const BrowserSession& session) {
        return qb(contentOf(session.path("settings.con")));
    }
};

struct ControlRow {
    int number;
    const char* kind;
    QRect place;
    const char* text;
    bool ticked;
};

TEST_F(OptionsWindow, ShowsItsControlsInOrderAndOnlyApplyClosesIt) {
    BrowserSession session;
    putSettings(session, settingsText(152, 63, 105, "C:\\", 1, 0, 1, 1));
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
    int optionsWindow = 0;
    auto controlsAndWindow = [&] {
        QWidget* client = platform::controlWidget(OPTIONS_SAVE_BUTTON)->parentWidget();
        QWidget* top = client->window();
        optionsWindow = platform::windowNumberOf(client);
        EXPECT_TRUE(top->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(top->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(top->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(top->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(top->parentWidget(), platform::controlWidget(mainWindow.tabPanel)->window());
        EXPECT_EQ(top->windowTitle(), "");
        // A click on the main window meanwhile is refused, visibly, not dropped in silence.
        EXPECT_EQ(top->windowModality(), Qt::WindowModal);
        EXPECT_EQ(QApplication::activeModalWidget(), top);
        EXPECT_EQ(client->size(), QSize(530, 400));
        EXPECT_NE(top->minimumSize(), top->maximumSize()) << "not sizable";
        std::vector<int> order;
        for (QObject* child : client->children())
            if (int number = platform::controls().numberOf(child)) order.push_back(number);
        ASSERT_EQ(order.size(), std::size(rows));
        for (size_t i = 0; i < std::size(rows); ++i) {
            const ControlRow& row = rows[i];
            SCOPED_TRACE(row.number);
            EXPECT_EQ(order[i], row.number) << "created out of order";
            QWidget* widget = platform::controlWidget(row.number);
            EXPECT_EQ(kindOf(widget), row.kind);
            EXPECT_EQ(widget->geometry(), row.place);
            std::string text = platform::controlText(row.number);
            if (auto* frame = qobject_cast<QGroupBox*>(widget)) text = frame->title().toStdString();
            EXPECT_EQ(text, row.text);
            EXPECT_EQ(ticked(row.number), row.ticked);
        }
        auto* title = qobject_cast<QLabel*>(platform::controlWidget(OPTIONS_TITLE));
        EXPECT_TRUE(title->alignment().testFlag(Qt::AlignHCenter));
        EXPECT_EQ(title->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        EXPECT_EQ(title->palette().color(QPalette::Window), QColor(0, 128, 255));
        EXPECT_EQ(title->font().family(), "Arial");
        EXPECT_EQ(title->font().pointSize(), 16);
        EXPECT_TRUE(title->font().bold());
        QWidget* link = platform::controlWidget(OPTIONS_HOME_PAGE_LINK);
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(platform::hyperlinkColour(OPTIONS_HOME_PAGE_LINK), rgb(0, 64, 128));
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(link, &enter);
        EXPECT_EQ(platform::hyperlinkColour(OPTIONS_HOME_PAGE_LINK), 0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        EXPECT_EQ(platform::hyperlinkColour(OPTIONS_HOME_PAGE_LINK), rgb(0, 64, 128));
        EXPECT_FALSE(
            qobject_cast<QLabel*>(platform::controlWidget(OPTIONS_LOGO))->pixmap().isNull());
    };
    // The close boxes, the menus, the main window's buttons and the controls without an
    // action all leave the window open.
    auto ignoredEvents = [&] {
        platform::postEvent({EventKind::Close, optionsWindow, 0});
        platform::postEvent({EventKind::Close, mainWindow.window, 0});
        platform::postEvent({EventKind::Menu, CMD_QUIT, 0});
        platform::postEvent({EventKind::Control, mainWindow.backButton, 0});
        for (int control : {11, 14, 15, 21, 24})
            platform::postEvent({EventKind::Control, control, 2});
    };
    auto stillOpen = [&] {
        EXPECT_TRUE(platform::windowExists(optionsWindow));
        EXPECT_TRUE(platform::controlExists(OPTIONS_SAVE_BUTTON));
    };
    inOptionsWindow(session, {controlsAndWindow, ignoredEvents, stillOpen});
    EXPECT_FALSE(platform::windowExists(optionsWindow));
    EXPECT_FALSE(session.loopEnded());
    EXPECT_TRUE(session.pass());
}

TEST_F(OptionsWindow, ApplyAtOnceSavesTheSettingsUnchanged) {
    BrowserSession session;
    const QByteArray text = settingsText(7, 200, 45, "/srv/pages/", 0, 1, 0, 1);
    putSettings(session, text);
    const BrowserSettings before = browserSettings;
    inOptionsWindow(session, {});
    EXPECT_EQ(saved(session), text);
    EXPECT_EQ(browserSettings, before);
    EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(200, 45, 7));
}

// A switch other than 1 shows unticked; the history switch is saved as 0 at once, the others
// keep their value unless their box is clicked.
TEST_F(OptionsWindow, SwitchesOtherThanOneShowUntickedAndKeepTheirValueUnlessClicked) {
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
    platform::takeDialogRecords();
    platform::queueDialogAnswer(std::to_string(rgb(10, 20, 30)));
    platform::queueDialogAnswer(std::to_string(rgb(250, 128, 1)));
    inOptionsWindow(
        session, {[] { click(OPTIONS_COLOUR_BUTTON); },
                  [] {
                      EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(10, 20, 30));
                      EXPECT_EQ(browserSettings.backgroundRed, 63) << "the record changed";
                      click(OPTIONS_COLOUR_BUTTON);
                  },
                  [] { EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(250, 128, 1)); }});
    const std::vector<platform::DialogRecord> records = platform::takeDialogRecords();
    ASSERT_EQ(records.size(), 2);
    for (const platform::DialogRecord& record : records) {
        EXPECT_EQ(record.kind, "colour");
        EXPECT_EQ(record.text, std::to_string(rgb(63, 105, 152)));
    }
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
    EXPECT_EQ(platform::takeDialogRecords().size(), 3);
    EXPECT_EQ(saved(session), settingsText(30, 10, 20, "/srv/pages/", 1, 1, 1, 0));
    EXPECT_EQ(platform::windowColour(mainWindow.window), rgb(10, 20, 30));
}

TEST_F(OptionsWindow, TheChosenFolderEndsWithASeparatorUnlessTheFileCannotKeepIt) {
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
        ASSERT_EQ(records.size(), c.refused ? 2 : 1);
        EXPECT_EQ(records[0].kind, "folder");
        EXPECT_EQ(records[0].title, "Chemin de téléchargement");
        EXPECT_EQ(records[0].text, "/old/") << "the chooser opens at the current folder";
        if (c.refused) {
            EXPECT_EQ(records[1].kind, "message");
        }
        EXPECT_EQ(browserSettings.downloadFolder, c.stored);
        EXPECT_EQ(webview::downloadFolderInUse(), c.stored) << "the next download goes there";
        EXPECT_EQ(saved(session),
                  settingsText(1, 2, 3, QByteArray::fromStdString(c.stored), 1, 1, 1, 0));
    }
}

// Without a folder of its own in the settings, the chooser opens at the user's download folder.
TEST_F(OptionsWindow, TheFolderChooserOpensWhereSavesGoNow) {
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
    BrowserSession session({server.url("/a"), server.url("/b")}); // the second tab is current
    ASSERT_TRUE(session.passUntil([&] {
        return loaded(WEB_VIEW_BASE, server.url("/a")) &&
               loaded(WEB_VIEW_BASE + 1, server.url("/b"));
    }));
    platform::queueDialogAnswer(std::to_string(rgb(1, 2, 3)));
    inOptionsWindow(session,
                    {[] { click(OPTIONS_COLOUR_BUTTON); }, [] { click(OPTIONS_HOME_PAGE_LINK); }});
    ASSERT_TRUE(session.passUntil([&] {
        return server.requestCount("/a") == 2 &&
               webview::currentAddress(WEB_VIEW_BASE + 1).ends_with("/orvelia-project.html");
    }));
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE + 1), "http://" + PROJECT_HOME_PAGE);
    EXPECT_EQ(webview::currentAddress(WEB_VIEW_BASE), server.url("/a"));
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
        const QByteArray a = QByteArray::fromStdString(server.url("/a") + "\r\n");
        const QByteArray b = QByteArray::fromStdString(server.url("/b") + "\r\n");
        ASSERT_TRUE(session.passUntil([&] { return contentOf(session.path("history.txt")) == a; }));
        inOptionsWindow(session, {[untick] {
                            EXPECT_TRUE(ticked(OPTIONS_HISTORY_BOX));
                            if (untick) click(OPTIONS_HISTORY_BOX);
                        }});
        EXPECT_EQ(browserSettings.historyEnabled, untick ? 0 : 1);
        webview::navigate(WEB_VIEW_BASE, server.url("/b"));
        ASSERT_TRUE(
            session.passUntil([&] { return mainLoop.lastSeenAddress == server.url("/b"); }));
        EXPECT_EQ(contentOf(session.path("history.txt")), untick ? a : a + b);
    }
}

// The close box does nothing, but a process asked to end must not wait for "Appliquer et
// quitter": the window saves what was changed, as that button would, and the run ends.
TEST_F(OptionsWindow, ATerminationRequestSavesAndEndsTheRun) {
    BrowserSession session;
    putSettings(session, settingsText(1, 2, 3, "/x/", 1, 1, 1, 0));
    NestedSteps driver(OPTIONS_SAVE_BUTTON,
                       {[] { click(OPTIONS_FAVOURITES_BOX); }, [] { ::raise(SIGTERM); }}, 20000,
                       {EventKind::Control, OPTIONS_SAVE_BUTTON, 0});
    platform::postEvent({EventKind::Menu, CMD_OPTIONS, 0});
    ASSERT_TRUE(session.passUntil(
        [&] { return driver.finished() && !platform::controlExists(OPTIONS_SAVE_BUTTON); }));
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
        const int requests = server.requestCount("/a");
        ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, server.url("/a")); }));
        const QByteArray tempBefore = qgetenv("TMPDIR");
        const QString temp = qs(session.path(writable ? "" : "settings.con"));
        qputenv("TMPDIR", QFile::encodeName(temp));
        platform::recordInsteadOfStarting(true);
        inOptionsWindow(session, {[] { click(OPTIONS_ENGINE_MODE_BUTTON); }});
        const std::vector<platform::StartRecord> started = platform::takeStartRecords();
        platform::recordInsteadOfStarting(false);
        qputenv("TMPDIR", tempBefore);
        if (writable) {
            ASSERT_EQ(started.size(), 1);
            EXPECT_EQ(started[0].kind, "waited program");
            EXPECT_EQ(started[0].target, "regedit");
            ASSERT_EQ(started[0].arguments.size(), 2u);
            EXPECT_EQ(started[0].arguments[0], "/s");
            const QFileInfo script(qs(started[0].arguments[1]));
            EXPECT_EQ(script.fileName(), "SetBrowserEmulation.reg");
            EXPECT_EQ(QFileInfo(script.path()).path(), QDir::cleanPath(qs(session.path(""))));
            EXPECT_FALSE(QFileInfo::exists(script.path())) << "script or folder left behind";
        } else {
            EXPECT_TRUE(started.empty());
        }
        ASSERT_TRUE(session.passUntil([&] { return server.requestCount("/a") == requests + 2; }));
    }
}

} // namespace
