#pragma once

// The user's mouse on a web view's page.

#include <string>

// A page that takes the title "Drawn" once it has been drawn: from then on it takes mouse input.
inline const std::string DRAWN_PAGE = "<title>Menu</title><p>clic droit</p><script>"
                                      "requestAnimationFrame(() => requestAnimationFrame(() => "
                                      "document.title = 'Drawn'))</script>";

// A right button press and release on the surface the page is drawn on.
void rightClickInPage(int view);
// A left button press and release there: a user's click, which lets the page ask for what needs
// one (full screen, a file chooser, the question before leaving it).
void leftClickInPage(int view);
// Whether a popup menu is on screen, the program's or the engine's.
bool popupMenuOnScreen();
