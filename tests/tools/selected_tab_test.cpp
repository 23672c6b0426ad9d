// The tools and the toolbar act on the tab the user has selected, not on the first one.

#include "support/nested_steps.h"

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/report_list.h"
#include "platform/gui/text_editor.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "support/working_folder.h"
#include "tools/history_window.h"
#include "tools/source_viewer.h"
#include "webview/web_view.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::EventKind;

void click(int control) {
    platform::postEvent({EventKind::Control, control, 0});
}

TEST(SelectedTab, ToolsAndToolbarActOnTheSecondTabWhenItIsSelected) {
    HttpServer server;
    for (const char* name : {"first", "second", "from-history", "typed"})
        server.route(std::string("/") + name,
                     HttpAnswer::html(std::string("<title>") + name + "</title>" + name + "-body"));
    const auto page = [&](const char* name) { return server.url(std::string("/") + name); };
    BrowserSession session({page("first"), page("second")}); // the second tab is selected
    const int first = WEB_VIEW_BASE, second = WEB_VIEW_BASE + 1;
    ASSERT_TRUE(session.passUntil([&] {
        return loaded(first, page("first")) && loaded(second, page("second")) &&
               platform::queuedEventCount() == 0;
    }));

    // The source viewer shows the selected tab's page.
    std::string shownAddress, shownSource;
    NestedSteps viewer(SOURCE_EDITOR, {[&] {
                           shownAddress = platform::controlText(SOURCE_ADDRESS_LINE);
                           shownSource = platform::editorText(SOURCE_EDITOR);
                           click(SOURCE_CLOSE_BUTTON);
                       }});
    platform::postEvent({EventKind::Menu, CMD_SHOW_SOURCE, 0});
    ASSERT_TRUE(session.passUntil([&] { return viewer.finished(); }));
    EXPECT_EQ(shownAddress, page("second"));
    EXPECT_NE(shownSource.find("second-body"), std::string::npos) << shownSource;

    // Each way of sending the page somewhere loads into the selected tab.
    browserSettings.historyEnabled = 0; // the history window lists only the row written here
    ASSERT_TRUE(putFile(session.path("history.txt"), page("from-history") + "\r\n"));
    ASSERT_TRUE(putFile(session.path("local.htm"), "<title>Local</title>local"));
    const struct {
        const char* name;
        std::function<void()> send;
        std::string address;
    } ways[] = {
        {"history window's open button",
         [&] {
             NestedSteps history(HISTORY_LIST, {[] {
                                                    platform::selectReportRow(HISTORY_LIST, 0);
                                                    click(HISTORY_OPEN_BUTTON);
                                                },
                                                [] { click(HISTORY_CLOSE_BUTTON); }});
             platform::postEvent({EventKind::Menu, CMD_SHOW_HISTORY, 0});
             ASSERT_TRUE(session.passUntil([&] { return history.finished(); }));
         },
         page("from-history")},
        {"address field and search button",
         [&] {
             platform::setControlText(mainWindow.addressField, page("typed"));
             click(mainWindow.searchButton);
         },
         page("typed")},
        {"local file through the dialog",
         [&] {
             platform::queueDialogAnswer(session.path("local.htm"));
             platform::postEvent({EventKind::Menu, CMD_OPEN_FILE, 0});
         },
         "file://" + std::string(session.path("local.htm"))},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.send();
        EXPECT_TRUE(session.passUntil([&] { return loaded(second, way.address); }))
            << webview::currentAddress(second);
        EXPECT_TRUE(loaded(first, page("first"))) << webview::currentAddress(first);
    }
}

} // namespace
