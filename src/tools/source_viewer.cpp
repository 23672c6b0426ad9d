/*
 * Opens a nested window with an address line, an editor holding a page source and two buttons,
 * then runs its own loop until it closes. showPageSource reads the current tab's address and
 * source and hands them to showSource, which builds the controls, waits, and closes the window
 * when the loop returns.
 */
#include "tools/source_viewer.h"

#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/gui/events.h"
#include "platform/gui/nested_window.h"
#include "platform/gui/static_text.h"
#include "platform/gui/text_editor.h"
#include "webview/web_view.h"

namespace {

// The system's own colour, as for buttons.
inline constexpr int SYSTEM_COLOUR = -1;

int openWindowAndControls(const std::string& address, const std::string& source) {
    const int window =
        platform::openNestedWindow(1050, 600, "Orvelia - SourceViewer", SYSTEM_COLOUR);
    platform::createTextEditor(SOURCE_EDITOR, 10, 50, 1020, 500);
    // An empty source leaves the editor as it was created.
    if (!source.empty()) platform::setEditorText(SOURCE_EDITOR, source);
    platform::createStaticText(SOURCE_ADDRESS_LINE, 10, 10, 1020, 25, address);
    platform::createButton(SOURCE_COPY_BUTTON, 10, 560, 170, 25, "Copier dans le Presse Papiers");
    platform::createButton(SOURCE_CLOSE_BUTTON, 930, 560, 100, 25, "Fermer");
    return window;
}

void runWindowLoop() {
    for (;;) {
        const platform::Event event = platform::waitEvent(-1);
        // A close request of any window, the main window's included, ends this window only.
        if (event.kind == platform::EventKind::Close) return;
        // Only control events are looked at; any other kind is dropped.
        if (event.kind != platform::EventKind::Control) continue;
        if (event.object == SOURCE_CLOSE_BUTTON) return;
        if (event.object == SOURCE_COPY_BUTTON)
            platform::setClipboardText(platform::editorText(SOURCE_EDITOR));
    }
}

} // namespace

void showSource(const std::string& address, const std::string& source) {
    const int window = openWindowAndControls(address, source);
    runWindowLoop();
    // Closed only after the loop returns, whichever of its exits was taken.
    platform::closeNestedWindow(window);
}

void showPageSource(const MainWindowControls& controls) {
    const int view = currentView(controls);
    showSource(webview::currentAddress(view), webview::pageSource(view));
}
