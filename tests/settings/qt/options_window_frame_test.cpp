// The options window's frame as the window system is asked for it: the boxes on its title bar,
// its modality and its sizable border are read from Qt's own window flags, which no user-side
// reading reaches.

#include "support/browser_session.h"
#include "support/nested_steps.h"

#include "app/main_window_menus.h"
#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "platform/gui/user_input.h"
#include "settings/options_window.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using platform::EventKind;

TEST(OptionsWindowFrame, AToolWindowWithACloseBoxOnlyModalAndSizable) {
    BrowserSession session;
    bool looked = false;
    NestedSteps driver(OPTIONS_SAVE_BUTTON,
                       {[&] {
                            QWidget* top = platform::controlWidget(OPTIONS_SAVE_BUTTON)->window();
                            EXPECT_TRUE(top->windowFlags().testFlag(Qt::Tool));
                            EXPECT_TRUE(top->windowFlags().testFlag(Qt::WindowCloseButtonHint));
                            EXPECT_FALSE(top->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
                            EXPECT_FALSE(top->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
                            EXPECT_EQ(top->windowModality(), Qt::WindowModal);
                            EXPECT_EQ(QApplication::activeModalWidget(), top);
                            EXPECT_NE(top->minimumSize(), top->maximumSize()) << "not sizable";
                            looked = true;
                        },
                        [] { platform::clickControl(OPTIONS_SAVE_BUTTON); }},
                       20000, {EventKind::Control, OPTIONS_SAVE_BUTTON, 0});
    platform::postEvent({EventKind::Menu, CMD_OPTIONS, 0});
    ASSERT_TRUE(session.passUntil(
        [&] { return driver.finished() && !platform::controlExists(OPTIONS_SAVE_BUTTON); }));
    EXPECT_TRUE(looked);
}

} // namespace
