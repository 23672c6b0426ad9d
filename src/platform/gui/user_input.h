#pragma once

// What a user does to the program and what they see of it, for the tests: each action goes in
// through the toolkit as the user's own input would (so it raises the events the user raises), and
// each read is what the screen shows. The program itself never calls these.

#include "platform/gui/controls.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MouseButton { Left, Right };

// ---- The user's actions ----

// A press and release of the button in the middle of the control; clicks 2 is a double click. A web
// view takes it on the surface its page is drawn on; a button or check box reacts as to a click.
void clickControl(int control, MouseButton button = MouseButton::Left, int clicks = 1);
// A click on the tab at the index of the tab panel.
void clickTab(int panel, int index);
// Types the text where the control's cursor stands, one key press per character.
void typeText(int control, const std::string& text);
// Presses a key sequence ("Ctrl+T", "F5", "Shift+F3", "Escape", "Return") in the window (0: the
// active one): it goes to the control that has the keyboard focus there, else to the window.
void pressKey(int window, const std::string& sequence);
// Makes the window the active one, as a click on its title bar does.
void activateWindow(int window);
// A click on the window's close box.
void clickCloseBox(int window);
// The window's restore box: a maximised window takes its normal size.
void restoreWindow(int window);
// Drags the window's border until its client area has the size (restoring it first if maximised).
void resizeClientArea(int window, int width, int height);
// Moves the mouse pointer to the screen position.
void movePointer(int x, int y);
// The pointer comes over the control (true) or leaves it (false).
void hoverControl(int control, bool over);

// ---- What the user sees: windows ----

struct ShownWindow {
    int number = 0; // 0: a window the program did not number (a dialog, a page in full screen)
    std::string title;
    Rect frame;            // on the screen, borders and menu bar included
    Rect client;           // the client area, from the window's top left corner below its borders
    int menuBarHeight = 0; // of the menu bar shown above the client area; 0 without one
    int owner = 0;         // the window it belongs to (0: none)
    bool active = false;
    bool modal = false; // its owner takes no input while it is up
    bool maximised = false;
    bool fullScreen = false;
    bool tool = false; // a tool window: no minimise or maximise box
};
// The top-level windows on screen, popup menus aside, in no set order.
std::vector<ShownWindow> shownWindows();
// The screen's area that windows may take (the whole screen less panels).
Rect screenArea();
// The window a control is shown in; 0 for an unknown control.
int windowOf(int control);

// ---- What the user sees: controls ----

// The controls shown directly in the window's client area, in the order they were made: their
// numbers, 0 for one the program has not numbered (one it no longer knows of, say).
std::vector<int> controlsIn(int window);
// What the control looks like to a user: "button", "check box", "frame", "image", "hyperlink",
// "text", "text field", "text editor", "progress bar", "tab panel", "list", "splitter", "other".
std::string controlKind(int control);
// The text the control shows (a frame's title too); empty for an unknown control.
std::string shownText(int control);
struct ShownFont {
    std::string family;
    int points = 0;
    int pixels = 0;
    bool bold = false;
    bool underline = false;
    int lineHeight = 0; // of one line of text, in pixels
};
// The font the control shows its text in; control 0: the font controls show by default.
ShownFont shownFont(int control);
// Whether the control's whole text is drawn inside the area its frame and margins leave.
bool textFits(int control);
// The width the control's text takes as drawn, in pixels.
int textWidth(int control);
// The colour drawn at the point of the control (red + 256 * green + 65536 * blue); -1 when the
// control or the point is not there.
int colourAt(int control, int x, int y);
// The control the keyboard focus is in, in the active window; 0 for none.
int focusedControl();
// Whether the pointer shows a hand over the control (a link).
bool pointerShowsHand(int control);

// ---- Popup menus on screen: the program's and the engine's ----

int shownPopupMenuCount();
// The item texts of the menu shown last, "-" for a separator; empty when none is shown.
std::vector<std::string> shownPopupMenuItems();
// Chooses the item with the text in the menu shown last.
void chooseShownMenuItem(const std::string& text);
// Closes every popup menu on screen, as Escape does.
void closePopupMenus();

// ---- A modal dialog on screen, shown for real (not answered by the dialog seam) ----

struct ShownDialog {
    std::string title;
    std::string text;                 // its message as read on screen
    std::vector<std::string> buttons; // texts, in their order on screen
    struct Field {
        std::string text;
        bool hidesText = false; // a password field
    };
    std::vector<Field> fields; // its one-line text fields, in order
};
// The modal dialog on top, if one is shown.
std::optional<ShownDialog> shownDialog();
// Presses the key sequence in the dialog itself, as with nothing focused in it.
void pressKeyInDialog(const std::string& sequence);
void clickDialogButton(const std::string& text);
// Puts the text in the dialog's field at the index, as the user would by typing it.
void fillDialogField(int index, const std::string& text);

} // namespace platform
