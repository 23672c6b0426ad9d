// Every window's buttons show their whole texts at the fixed pixel sizes they are made with.

#include "support/nested_steps.h"

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "support/browser_session.h"
#include "support/qt/qt_bridge.h"
#include "tools/history_window.h"
#include "tools/source_viewer.h"

#include <QFontInfo>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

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
    auto* button = qobject_cast<QPushButton*>(platform::controlWidget(b.control));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->text(), QString::fromUtf8(b.text));
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect area =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), area.width())
        << "in a " << button->width() << "-pixel button";
    // Fitted at the dialog font's size, not by shrinking the text.
    EXPECT_EQ(QFontInfo(button->font()).pixelSize(), 11);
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
