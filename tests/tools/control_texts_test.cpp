// Every window's buttons show their whole texts at the fixed pixel sizes they are made with.

#include "support/nested_steps.h"

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/gui/events.h"
#include "platform/gui/user_input.h"
#include "support/browser_session.h"
#include "tools/history_window.h"
#include "tools/source_viewer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::EventKind;

struct Button {
    const char* window;
    int control;
    const char* text;
};

// Measured against the area the style draws the text in, inside the button's frame and margins.
void expectWholeText(const Button& b) {
    SCOPED_TRACE(std::string(b.window) + ": " + b.text);
    ASSERT_EQ(platform::controlKind(b.control), "button");
    ASSERT_EQ(platform::shownText(b.control), b.text);
    EXPECT_TRUE(platform::textFits(b.control))
        << platform::textWidth(b.control) << " pixels of text in a "
        << platform::controlRect(b.control).width << "-pixel button";
    // Fitted at the dialog font's size, not by shrinking the text.
    EXPECT_EQ(platform::shownFont(b.control).pixels, 11);
}

TEST(ControlTexts, FitTheButtonsOfEveryWindow) {
    BrowserSession session;
    const MainWindowControls& c = mainWindow;
    const Button buttons[] = {
        {"main window", c.backButton, "Précédent"},
        {"main window", c.forwardButton, "Suivant"},
        {"main window", c.searchButton, "Rechercher"},
        {"main window", c.refreshButton, "Actualiser"},
        {"history", HISTORY_CLOSE_BUTTON, "Fermer"},
        {"history", HISTORY_OPEN_BUTTON, "Ouvrir cette page"},
        {"source viewer", SOURCE_COPY_BUTTON, "Copier dans le Presse Papiers"},
        {"source viewer", SOURCE_CLOSE_BUTTON, "Fermer"},
    };
    int measured = 0;
    auto measureWindow = [&](std::string_view window) {
        for (const Button& b : buttons)
            if (b.window == window) {
                expectWholeText(b);
                ++measured;
            }
    };

    // Before the first pass: the main window's layout has not moved anything yet.
    measureWindow("main window");
    NestedSteps history(HISTORY_LIST, {[&] {
                            measureWindow("history");
                            platform::postEvent({EventKind::Control, HISTORY_CLOSE_BUTTON, 0});
                        }});
    platform::postEvent({EventKind::Menu, CMD_SHOW_HISTORY, 0});
    ASSERT_TRUE(session.passUntil([&] { return history.finished(); }));
    NestedSteps source(SOURCE_EDITOR, {[&] {
                           measureWindow("source viewer");
                           platform::postEvent({EventKind::Control, SOURCE_CLOSE_BUTTON, 0});
                       }});
    showSource("about:blank", "");
    EXPECT_TRUE(source.finished());
    EXPECT_EQ(measured, std::size(buttons));
}

} // namespace
