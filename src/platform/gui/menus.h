#pragma once

// Menus under numbers: a window's menu bar and popup menus shown at the pointer. Choosing an item
// posts a menu event with the item's command number.

#include "platform/numbers.h"

#include <string>
#include <vector>

namespace platform {

// The window's menu bar: the one it was opened with (WINDOW_MENU_BAR), else a new one that takes
// its height from the client area. Returns the number (NEW_NUMBER: an assigned one).
int createMenuBar(int number, int window);
// A titled menu at the end of a menu bar; items added next go into it.
void addMenuTitle(int menu, const std::string& title);
int createPopupMenu(int number);
void addMenuItem(int menu, int command, const std::string& text);
void addMenuSeparator(int menu);
// Shows a popup menu with its top left corner at the screen position and returns at once.
void showPopupMenu(int menu, int x, int y);
void freeAllMenus();

// The mouse pointer's position on the screen.
int pointerX();
int pointerY();

// What a menu holds, as the user sees it: titles and item texts, "-" for a separator.
std::vector<std::string> menuTitles(int menu);
std::vector<std::string> menuItemTexts(int menu, int title = -1);
std::vector<int> menuItemCommands(int menu, int title = -1);
bool popupMenuShown(int menu, int* x = nullptr, int* y = nullptr);

} // namespace platform
