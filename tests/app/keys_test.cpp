// The keys of the main window, pressed as a user presses them, through the real main loop.

#include "app/actions.h"
#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/gui/controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/events.h"
#include "platform/gui/keyboard.h"
#include "platform/gui/qt/objects.h"
#include "platform/gui/tab_panel.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/wait.h"
#include "webview/web_view.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::EventKind;

int tabCount() {
    return platform::tabCount(mainWindow.tabPanel);
}
int selected() {
    return platform::selectedTab(mainWindow.tabPanel);
}
QWidget* mainTopWidget() {
    return platform::controlWidget(mainWindow.tabPanel)->window();
}

// The user presses the key while the main window is active: it goes to the focused widget.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == mainTopWidget() ? focus : mainTopWidget();
    QTest::keyClick(target, key, modifiers);
}

TEST(KeyRows, AKeyRunsTheRowOfTheCommandOrButtonItStandsFor) {
    MainWindowControls window;
    window.refreshButton = 7001;
    struct Case {
        int key;
        platform::Event same;
    };
    const Case cases[] = {
        {KEY_NEW_TAB, {EventKind::Menu, CMD_NEW_TAB, 0}},
        {KEY_CLOSE_TAB, {EventKind::Menu, CMD_CLOSE_TAB, 0}},
        {KEY_RELOAD, {EventKind::Control, 7001, platform::EVENT_CHANGED}},
        {KEY_BACK, {EventKind::Menu, CMD_BACK, 0}},
        {KEY_FORWARD, {EventKind::Menu, CMD_FORWARD, 0}},
        {KEY_SHOW_SOURCE, {EventKind::Menu, CMD_SHOW_SOURCE, 0}},
        {KEY_SHOW_HISTORY, {EventKind::Menu, CMD_SHOW_HISTORY, 0}},
        {KEY_OPEN_FILE, {EventKind::Menu, CMD_OPEN_FILE, 0}},
        {KEY_QUIT, {EventKind::Menu, CMD_QUIT, 0}},
    };
    for (const Case& c : cases) {
        const Action* row = actionFor({EventKind::Key, c.key, 0}, window);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row, actionFor(c.same, window)) << c.key;
    }
    // A key number nothing stands for does nothing.
    EXPECT_EQ(actionFor({EventKind::Key, 999, 0}, window), nullptr);
}

class Keys : public testing::Test {
protected:
    Keys() {
        server.route("/one", HttpAnswer::html("<title>one</title>one"));
        server.route("/two", HttpAnswer::html("<title>two</title><p>needle</p><p>a needle "
                                              "and</p><p>needle again</p>"));
        server.route("/three", HttpAnswer::html("<title>three</title>three"));
    }
    std::string page(const char* path) const { return server.url(path); }

    // Presses the key, then runs passes until the change shows.
    bool pressUntil(BrowserSession& session, Qt::Key key, Qt::KeyboardModifiers modifiers,
                    const std::function<bool()>& changed) {
        press(key, modifiers);
        return session.passUntil(changed, 10000);
    }

    HttpServer server;
};

TEST_F(Keys, EachKeyChangesWhatItsCommandChanges) {
    BrowserSession session({page("/one")});
    QWidget* top = mainTopWidget();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == top; }));
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, page("/one")); }));
    const auto loadedAt = [&](const char* path) {
        return [&, path] { return loaded(WEB_VIEW_BASE, page(path)); };
    };
    // The user has clicked into the page: keys go to the engine first.
    platform::focusControl(WEB_VIEW_BASE);
    ASSERT_TRUE(waitUntil([] {
        QWidget* page = platform::controlWidget(WEB_VIEW_BASE);
        return page && QApplication::focusWidget() == page->focusProxy();
    }));
    QFile local(session.path("local.htm"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("<title>local</title>local");
    local.close();

    struct Step {
        const char* name;
        std::function<void()> before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> changed;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Step steps[] = {
        {"F5 reloads",
         {},
         Qt::Key_F5,
         {},
         [&] { return server.requestCount("/one") == 2 && loadedAt("/one")(); }},
        {"Ctrl+R reloads",
         {},
         Qt::Key_R,
         ctrl,
         [&] { return server.requestCount("/one") == 3 && loadedAt("/one")(); }},
        {"Alt+Left goes back",
         [&] {
             webview::navigate(WEB_VIEW_BASE, page("/two"));
             session.passUntil(loadedAt("/two"));
         },
         Qt::Key_Left, alt, loadedAt("/one")},
        {"Alt+Right goes forward", {}, Qt::Key_Right, alt, loadedAt("/two")},
        {"Ctrl++ zooms in",
         {},
         Qt::Key_Plus,
         ctrl,
         [] { return webview::zoomFactor(WEB_VIEW_BASE) > 1.09; }},
        {"Ctrl+= zooms in too",
         {},
         Qt::Key_Equal,
         ctrl,
         [] { return webview::zoomFactor(WEB_VIEW_BASE) > 1.24; }},
        {"Ctrl+- zooms out",
         {},
         Qt::Key_Minus,
         ctrl,
         [] { return qAbs(webview::zoomFactor(WEB_VIEW_BASE) - 1.1) < 0.01; }},
        {"Ctrl+0 resets the zoom",
         {},
         Qt::Key_0,
         ctrl,
         [] { return qAbs(webview::zoomFactor(WEB_VIEW_BASE) - 1.0) < 0.01; }},
        {"Ctrl+F opens the find field",
         {},
         Qt::Key_F,
         ctrl,
         [] {
             return platform::controlShown(FIND_FIELD) && platform::controlHasFocus(FIND_FIELD);
         }},
        {"typing finds as it goes",
         [] { QTest::keyClicks(platform::controlWidget(FIND_FIELD), "needle"); },
         Qt::Key_unknown,
         {},
         [] {
             return webview::findMatchCount(WEB_VIEW_BASE) == 3 &&
                    webview::findActiveMatch(WEB_VIEW_BASE) == 1;
         }},
        {"F3 finds the next",
         {},
         Qt::Key_F3,
         {},
         [] { return webview::findActiveMatch(WEB_VIEW_BASE) == 2; }},
        {"Enter in the field finds the next",
         {},
         Qt::Key_Return,
         {},
         [] { return webview::findActiveMatch(WEB_VIEW_BASE) == 3; }},
        {"Shift+F3 finds the previous",
         {},
         Qt::Key_F3,
         Qt::ShiftModifier,
         [] { return webview::findActiveMatch(WEB_VIEW_BASE) == 2; }},
        {"a text not found turns the field red",
         [] { QTest::keyClicks(platform::controlWidget(FIND_FIELD), "zzz"); },
         Qt::Key_unknown,
         {},
         [] {
             return webview::findMatchCount(WEB_VIEW_BASE) == 0 &&
                    (platform::controlBackColour(FIND_FIELD) & 0xFFFF) != 0xFFFF;
         }},
        {"Escape closes the find field",
         {},
         Qt::Key_Escape,
         {},
         [] { return !platform::controlExists(FIND_FIELD); }},
        {"Ctrl+O opens a file",
         [&] { platform::queueDialogAnswer(session.path("local.htm").toStdString()); }, Qt::Key_O,
         ctrl,
         [&] {
             return loaded(WEB_VIEW_BASE, "file://" + session.path("local.htm").toStdString());
         }},
        {"Ctrl+T opens a tab",
         {},
         Qt::Key_T,
         ctrl,
         [] { return tabCount() == 3 && selected() == 1; }},
        {"Ctrl+Tab from the last tab goes to the first, not to \"   +\"",
         {},
         Qt::Key_Tab,
         ctrl,
         [] { return selected() == 0; }},
        {"Ctrl+Shift+Tab from the first goes to the last",
         {},
         Qt::Key_Backtab,
         ctrlShift,
         [] { return selected() == 1 && tabCount() == 3; }},
        {"Ctrl+Shift+Tab again", {}, Qt::Key_Backtab, ctrlShift, [] { return selected() == 0; }},
        {"Ctrl+W closes the tab", {}, Qt::Key_W, ctrl, [] { return tabCount() == 2; }},
    };
    for (const Step& step : steps) {
        if (step.before) step.before();
        if (step.key != Qt::Key_unknown) press(step.key, step.modifiers);
        EXPECT_TRUE(session.passUntil(step.changed, 10000))
            << step.name << " focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none")
            << " matches " << webview::findMatchCount(WEB_VIEW_BASE) << "/"
            << webview::findActiveMatch(WEB_VIEW_BASE) << " "
            << webview::currentAddress(WEB_VIEW_BASE) << " field "
            << platform::controlText(FIND_FIELD);
    }

    // Enter in the address field does nothing.
    platform::setControlText(mainWindow.addressField, page("/three"));
    platform::focusControl(mainWindow.addressField);
    press(Qt::Key_Return);
    session.passUntil([] { return false; }, 500);
    EXPECT_EQ(server.requestCount("/three"), 0);

    // Ctrl+Q ends the run.
    press(Qt::Key_Q, ctrl);
    EXPECT_TRUE(session.passUntil([&] { return session.loopEnded(); }));
}

} // namespace
