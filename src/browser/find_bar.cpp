/*
 * Keeps a find field laid over the main window under the fixed number FIND_FIELD. openFindBar
 * creates it once; the find calls search the current view for its text; showFindResult tints it by
 * the match count; closeFindBar frees it and ends the find in the view. searched holds the last
 * text looked for, so findAsTyped searches only when the field's text differs from it.
 */
#include "browser/find_bar.h"

#include "platform/gui/controls.h"
#include "platform/gui/keyboard.h"
#include "platform/gui/windows.h"
#include "webview/web_view.h"

namespace {


constexpr int FOUND_TEXT = 0;
// The background used while the field is empty or the view has matches; NOT_FOUND_BACK is used
// when there is text and no match.
constexpr int FOUND_BACK = 255 + 256 * 255 + 65536 * 255;
constexpr int NOT_FOUND_BACK = 255 + 256 * 160 + 65536 * 160;

// The text last looked for. Typing events queue up while the user types, and each finds the
// field's whole text: only the first of them starts a new search, the others would each move on
// to the next match.
std::string searched;

void search(const MainWindowControls& controls, bool backward) {
    // Find next or find previous with no bar open only opens the bar, with an empty field, and
    // searches nothing.
    if (!platform::controlExists(FIND_FIELD)) {
        openFindBar(controls);
        return;
    }
    searched = platform::controlText(FIND_FIELD);
    webview::findInPage(currentView(controls), searched, backward);
}

} // namespace

void openFindBar(const MainWindowControls& controls) {
    if (!platform::controlExists(FIND_FIELD)) {
        platform::useWindowForNewControls(controls.window);
        // The layout depends only on the window's client width; placeFindBar recomputes it from
        // the current width.
        const platform::Rect field = findFieldLayout(platform::clientWidth(controls.window));
        platform::createTextField(FIND_FIELD, field.x, field.y, field.width, field.height, "");
        platform::setControlToolTip(FIND_FIELD, "Rechercher dans la page");
        platform::setControlColours(FIND_FIELD, FOUND_TEXT, FOUND_BACK);
        for (const KeySequence& key : FIND_FIELD_KEYS)
            platform::addControlKey(FIND_FIELD, key.sequence, key.command);
        placeFindBar(controls);
    }
    // An existing field is shown and focused again rather than rebuilt, so it keeps its text.
    platform::setControlShown(FIND_FIELD, true);
    platform::focusControl(FIND_FIELD);
}

void findNext(const MainWindowControls& controls) {
    search(controls, false);
}

void findPrevious(const MainWindowControls& controls) {
    search(controls, true);
}

void findAsTyped(const MainWindowControls& controls) {
    if (platform::controlText(FIND_FIELD) != searched) search(controls, false);
}

void closeFindBar(const MainWindowControls& controls) {
    if (!platform::controlExists(FIND_FIELD)) return;
    platform::freeControl(FIND_FIELD);
    // Clearing searched lets the same text, typed into a new bar, start a search again.
    searched.clear();
    const int view = currentView(controls);
    // Searching for empty text ends the find in the view before focus goes back to it.
    webview::findInPage(view, std::string(), false);
    platform::focusControl(view);
}

void showFindResult(const MainWindowControls& controls) {
    if (!platform::controlExists(FIND_FIELD)) return;
    // Example: an empty field stays FOUND_BACK even with 0 matches, while the text "abc" with a
    // match count of 0 turns NOT_FOUND_BACK.
    const bool notFound = !platform::controlText(FIND_FIELD).empty() &&
                          webview::findMatchCount(currentView(controls)) == 0;
    platform::setControlColours(FIND_FIELD, FOUND_TEXT, notFound ? NOT_FOUND_BACK : FOUND_BACK);
}

void placeFindBar(const MainWindowControls& controls) {
    const platform::Rect field = findFieldLayout(platform::clientWidth(controls.window));
    platform::moveControl(FIND_FIELD, field.x, field.y, field.width, field.height);
}
