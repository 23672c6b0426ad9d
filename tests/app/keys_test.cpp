// The keys of the main window, pressed as a user presses them, through the real main loop.

#include "app/actions.h"
#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/keyboard.h"
#include "platform/gui/tab_panel.h"
#include "platform/gui/user_input.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/wait.h"
#include "webview/web_view.h"

#include <cmath>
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
// The answer is also false when the main window is not among the shown windows at all.
bool mainWindowActive() {
    for (const platform::ShownWindow& window : platform::shownWindows())
        if (window.number == mainWindow.window) return window.active;
    return false;
}

// The user presses the keys while the main window is active: they go to the focused control.
void press(const char* sequence) {
    platform::pressKey(mainWindow.window, sequence);
}

// A key must resolve to the very same Action row as the menu command or button event it stands
// for, compared by address. KEY_RELOAD is expected to go through refreshButton's change event, so
// the test sets that field.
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
        // Stops at the first key with no row, since comparing two null rows would otherwise pass.
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row, actionFor(c.same, window)) << c.key;
    }
    // A key number nothing stands for does nothing.
    EXPECT_EQ(actionFor({EventKind::Key, 999, 0}, window), nullptr);
}

// Serves three pages. /two holds "needle" three times, for the find steps.
class Keys : public testing::Test {
protected:
    Keys() {
        server.route("/one", HttpAnswer::html("<title>one</title>one"));
        server.route("/two", HttpAnswer::html("<title>two</title><p>needle</p><p>a needle "
                                              "and</p><p>needle again</p>"));
        server.route("/three", HttpAnswer::html("<title>three</title>three"));
    }
    std::string page(const char* path) const { return server.url(path); }

    HttpServer server;
};

// The steps run in order and build on each other: each finds the page, history, zoom, find field
// and tabs as the steps before left them, so none can be moved or dropped alone.
TEST_F(Keys, EachKeyChangesWhatItsCommandChanges) {
    BrowserSession session({page("/one")});
    platform::activateWindow(mainWindow.window);
    ASSERT_TRUE(waitUntil(mainWindowActive));
    // The first load of /one must finish before anything is pressed, or the reload counts below
    // would be off.
    ASSERT_TRUE(session.passUntil([&] { return loaded(WEB_VIEW_BASE, page("/one")); }));
    const auto loadedAt = [&](const char* path) {
        return [&, path] { return loaded(WEB_VIEW_BASE, page(path)); };
    };
    // The user has clicked into the page: keys go to the engine first.
    platform::focusControl(WEB_VIEW_BASE);
    // Keys are pressed only once the page has the focus, so each step tests the keys passing
    // through the engine.
    ASSERT_TRUE(waitUntil([] { return platform::focusedControl() == WEB_VIEW_BASE; }));
    // The file opened by the Ctrl+O step later on.
    ASSERT_TRUE(putFile(session.path("local.htm"), "<title>local</title>local"));

    struct Step {
        const char* name;
        std::function<void()> before;
        const char* keys; // none: nothing pressed
        std::function<bool()> changed;
    };
    // /one was requested once at start-up, so the first reload makes the count 2 and the second
    // makes it 3. Each zoom step's threshold counts from the zoom the step before left. The match
    // counts follow /two's three needles: typing activates match 1, F3 moves to 2, Return to 3,
    // and Shift+F3 back to 2. The tab counts include the add item, so Ctrl+T gives three tabs with
    // the new one at index 1.
    const Step steps[] = {
        {"F5 reloads",
         {},
         "F5",
         [&] { return server.requestCount("/one") == 2 && loadedAt("/one")(); }},
        {"Ctrl+R reloads",
         {},
         "Ctrl+R",
         [&] { return server.requestCount("/one") == 3 && loadedAt("/one")(); }},
        {"Alt+Left goes back",
         [&] {
             // Loading /two puts /one behind it in the history, which Alt+Left needs.
             webview::navigate(WEB_VIEW_BASE, page("/two"));
             session.passUntil(loadedAt("/two"));
         },
         "Alt+Left", loadedAt("/one")},
        {"Alt+Right goes forward", {}, "Alt+Right", loadedAt("/two")},
        {"Ctrl++ zooms in", {}, "Ctrl++", [] { return webview::zoomFactor(WEB_VIEW_BASE) > 1.09; }},
        {"Ctrl+= zooms in too",
         {},
         "Ctrl+=",
         [] { return webview::zoomFactor(WEB_VIEW_BASE) > 1.24; }},
        {"Ctrl+- zooms out",
         {},
         "Ctrl+-",
         [] { return std::abs(webview::zoomFactor(WEB_VIEW_BASE) - 1.1) < 0.01; }},
        {"Ctrl+0 resets the zoom",
         {},
         "Ctrl+0",
         [] { return std::abs(webview::zoomFactor(WEB_VIEW_BASE) - 1.0) < 0.01; }},
        {"Ctrl+F opens the find field",
         {},
         "Ctrl+F",
         [] {
             return platform::controlShown(FIND_FIELD) && platform::controlHasFocus(FIND_FIELD);
         }},
        {"typing finds as it goes", [] { platform::typeText(FIND_FIELD, "needle"); }, nullptr,
         [] {
             return webview::findMatchCount(WEB_VIEW_BASE) == 3 &&
                    webview::findActiveMatch(WEB_VIEW_BASE) == 1;
         }},
        {"F3 finds the next",
         {},
         "F3",
         [] { return webview::findActiveMatch(WEB_VIEW_BASE) == 2; }},
        {"Enter in the field finds the next",
         {},
         "Return",
         [] { return webview::findActiveMatch(WEB_VIEW_BASE) == 3; }},
        {"Shift+F3 finds the previous",
         {},
         "Shift+F3",
         [] { return webview::findActiveMatch(WEB_VIEW_BASE) == 2; }},
        {"a text not found turns the field red", [] { platform::typeText(FIND_FIELD, "zzz"); },
         nullptr,
         [] {
             return webview::findMatchCount(WEB_VIEW_BASE) == 0 &&
                    (platform::controlBackColour(FIND_FIELD) & 0xFFFF) != 0xFFFF;
         }},
        {"Escape closes the find field",
         {},
         "Escape",
         [] { return !platform::controlExists(FIND_FIELD); }},
        {"Ctrl+O opens a file", [&] { platform::queueDialogAnswer(session.path("local.htm")); },
         "Ctrl+O", [&] { return loaded(WEB_VIEW_BASE, "file://" + session.path("local.htm")); }},
        {"Ctrl+T opens a tab", {}, "Ctrl+T", [] { return tabCount() == 3 && selected() == 1; }},
        {"Ctrl+Tab from the last tab goes to the first, not to \"   +\"",
         {},
         "Ctrl+Tab",
         [] { return selected() == 0; }},
        {"Ctrl+Shift+Tab from the first goes to the last",
         {},
         "Ctrl+Shift+Tab",
         [] { return selected() == 1 && tabCount() == 3; }},
        {"Ctrl+Shift+Tab again", {}, "Ctrl+Shift+Tab", [] { return selected() == 0; }},
        {"Ctrl+W closes the tab", {}, "Ctrl+W", [] { return tabCount() == 2; }},
    };
    // Each step runs its preparation, then its keys if any, and then waits up to 10 s for its
    // change. The failure message shows the focus, the matches, the address and the field text, to
    // tell where the chain broke.
    for (const Step& step : steps) {
        if (step.before) step.before();
        if (step.keys) press(step.keys);
        EXPECT_TRUE(session.passUntil(step.changed, 10000))
            << step.name << " focus in " << platform::focusedControl() << " matches "
            << webview::findMatchCount(WEB_VIEW_BASE) << "/"
            << webview::findActiveMatch(WEB_VIEW_BASE) << " "
            << webview::currentAddress(WEB_VIEW_BASE) << " field "
            << platform::controlText(FIND_FIELD);
    }

    // Enter in the address field does nothing.
    platform::setControlText(mainWindow.addressField, page("/three"));
    platform::focusControl(mainWindow.addressField);
    press("Return");
    // Runs the loop for 500 ms on a condition that never holds, giving any load time to reach the
    // server before the count is read.
    session.passUntil([] { return false; }, 500);
    EXPECT_EQ(server.requestCount("/three"), 0);

    // Ctrl+Q ends the run.
    press("Ctrl+Q");
    // Ctrl+Q has to end the main loop itself. The test checks loopEnded and nothing more.
    EXPECT_TRUE(session.passUntil([&] { return session.loopEnded(); }));
}

} // namespace
