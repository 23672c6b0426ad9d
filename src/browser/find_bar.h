#pragma once

#include "browser/main_window.h"

// Finding text in the current page: a small field over the top right of the page. Typing in it
// finds as the user types; Enter and F3 go to the next match, Shift+F3 to the previous one; Escape
// closes it and clears the highlights. The field turns red while its text is not found.

// Opens the field (or takes it again) with the keyboard focus in it and its text selected.
void openFindBar(const MainWindowControls& controls);
// The next (previous) match of the field's text; opens the field when it is closed.
void findNext(const MainWindowControls& controls);
void findPrevious(const MainWindowControls& controls);
// Typing in the field: a new search when its text changed since the last one.
void findAsTyped(const MainWindowControls& controls);
void closeFindBar(const MainWindowControls& controls);
// Colours the field from what the current page's last search found.
void showFindResult(const MainWindowControls& controls);
// Places the field for the window's client width, when it is open.
void placeFindBar(const MainWindowControls& controls);
