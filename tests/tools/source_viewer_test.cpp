// The source viewer: the page's source under its address, copied to the clipboard as edited.

#include "support/nested_steps.h"

#include "app/browser_state.h"
#include "app/main_window_menus.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/text_editor.h"
#include "platform/gui/user_input.h"
#include "platform/gui/windows.h"
#include "support/browser_session.h"
#include "support/http_server.h"
#include "tools/source_viewer.h"
#include "webview/web_view.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::EventKind;

void click(int button) {
    platform::postEvent({EventKind::Control, button, 0});
}

// Runs showSource with the steps inside its loop.
void inSourceViewer(const std::string& address, const std::string& source,
                    std::vector<NestedSteps::Step> steps) {
    NestedSteps driver(SOURCE_EDITOR, std::move(steps));
    showSource(address, source);
    EXPECT_TRUE(driver.finished());
    for (int control :
         {SOURCE_EDITOR, SOURCE_ADDRESS_LINE, SOURCE_COPY_BUTTON, SOURCE_CLOSE_BUTTON})
        EXPECT_FALSE(platform::controlExists(control)) << control;
}

TEST(SourceViewer, ShowsThePageSourceUnderItsAddressAndAnyCloseRequestEndsOnlyIt) {
    HttpServer server;
    server.route("/page", HttpAnswer::html("<title>P</title><p>Source &amp; more</p>"));
    const std::string address = server.url("/page?a=1&b=2");
    BrowserSession session({address});
    ASSERT_TRUE(session.passUntil([&] {
        return webview::currentAddress(WEB_VIEW_BASE) == address && !webview::isBusy(WEB_VIEW_BASE);
    })) << webview::currentAddress(WEB_VIEW_BASE);
    const std::string source = webview::pageSource(WEB_VIEW_BASE);
    ASSERT_NE(source.find("Source &amp; more"), std::string::npos);

    NestedSteps driver(SOURCE_EDITOR, {[&] {
                           EXPECT_EQ(platform::windowTitle(platform::windowOf(SOURCE_EDITOR)),
                                     "Orvelia - SourceViewer");
                           EXPECT_EQ(platform::editorText(SOURCE_EDITOR), source);
                           EXPECT_EQ(platform::controlText(SOURCE_ADDRESS_LINE), address);
                           // "&" takes its own place on screen rather than marking a shortcut.
                           const int shown = platform::textWidth(SOURCE_ADDRESS_LINE);
                           std::string withoutAmpersands = address;
                           std::erase(withoutAmpersands, '&');
                           platform::setControlText(SOURCE_ADDRESS_LINE, withoutAmpersands);
                           EXPECT_GT(shown, platform::textWidth(SOURCE_ADDRESS_LINE));
                           platform::postEvent({EventKind::Close, mainWindow.window, 0});
                       }});
    platform::postEvent({EventKind::Menu, CMD_SHOW_SOURCE, 0});
    ASSERT_TRUE(session.passUntil([&] { return driver.finished(); }));
    EXPECT_FALSE(platform::controlExists(SOURCE_EDITOR));
    EXPECT_TRUE(platform::windowVisible(mainWindow.window));
    EXPECT_TRUE(session.pass()) << "the browser ended";
}

TEST(SourceViewer, TerminationSignalWhileOpenEndsTheRun) {
    HttpServer server;
    server.route("/page", HttpAnswer::html("<title>P</title>p"));
    BrowserSession session({server.url("/page")});
    // A logout while the viewer is open: the viewer takes the close request, the run still ends.
    NestedSteps driver(SOURCE_EDITOR, {[] { ::raise(SIGTERM); }});
    platform::postEvent({EventKind::Menu, CMD_SHOW_SOURCE, 0});
    ASSERT_TRUE(session.passUntil([&] { return session.loopEnded(); }));
    EXPECT_TRUE(driver.finished());
    EXPECT_FALSE(platform::controlExists(SOURCE_EDITOR));
}

TEST(SourceViewer, CopiesTheEditorTextAsItStandsEachTime) {
    const std::string source = "<p>a\u00a0b\tc</p>\n<p>é</p>\n";
    inSourceViewer("http://x/", source,
                   {[] { click(SOURCE_COPY_BUTTON); },
                    [&] {
                        EXPECT_EQ(platform::clipboardText(), source);
                        platform::typeText(SOURCE_EDITOR, "<!-- -->");
                        click(SOURCE_COPY_BUTTON);
                    },
                    [&] {
                        EXPECT_EQ(platform::clipboardText(), "<!-- -->" + source);
                        click(SOURCE_CLOSE_BUTTON);
                    }});
}

TEST(SourceViewer, EmptySourceLeavesAnEmptyTextOnTheClipboard) {
    platform::setClipboardText("earlier");
    inSourceViewer("about:blank", "",
                   {[] {
                        EXPECT_EQ(platform::editorText(SOURCE_EDITOR), "");
                        click(SOURCE_COPY_BUTTON);
                    },
                    [] { click(SOURCE_CLOSE_BUTTON); }});
    EXPECT_EQ(platform::clipboardText(), "");
}

TEST(SourceViewer, ShowsASourceOfSeveralMegabytesWhole) {
    std::string source;
    for (int i = 0; source.size() < 4 * 1024 * 1024; ++i)
        source += "<div class=\"row\" id=\"r" + std::to_string(i) + "\">" + std::to_string(i) +
                  " &amp; text</div>\n";
    source += "<p>the end</p>";
    inSourceViewer("http://x/", source, {[&] {
                       const std::string shown = platform::editorText(SOURCE_EDITOR);
                       EXPECT_EQ(shown.size(), source.size());
                       EXPECT_TRUE(shown == source);
                       click(SOURCE_CLOSE_BUTTON);
                   }});
}

} // namespace
