#pragma once

// Keys the user presses for the program's commands, and the keyboard focus. A key given a number
// reports a Key event with that number; the key itself goes no further (not to the page).

#include <string>

namespace platform {

// The key sequence ("Ctrl+T", "F5", "Alt+Left") reports while the window is the active one.
void addWindowKey(int window, const std::string& sequence, int number);
// The key sequence reports while the keyboard focus is in the control.
void addControlKey(int control, const std::string& sequence, int number);
// Gives the keyboard focus to the control, with its text selected when it has one.
void focusControl(int control);
bool controlHasFocus(int control);
// Shows or hides a control; a hidden control takes no input.
void setControlShown(int control, bool shown);
bool controlShown(int control);

} // namespace platform
