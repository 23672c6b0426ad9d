#pragma once

#include "browser/main_window.h"

// Inserts a page tab "Nouvel Onglet n°" + its index before the add-tab item, with a new view
// loading the start page, selects it and lays the window out again.
void addTab(const MainWindowControls& controls);
// The same, with the new view loading the address instead.
void addTabLoading(const MainWindowControls& controls, const std::string& address);
// Every window a page asked for (a link with a target, window.open) opens in a tab of its own,
// made as addTab makes one and selected; its view shows the page the script holds as that window.
void openRequestedWindows(const MainWindowControls& controls);
// Removes the current tab with its view and selects the first tab, unless its page asks before it
// is left and the user chooses to stay. The views of the tabs that
// followed move down one number, so page tab i keeps the view WEB_VIEW_BASE + i.
void closeCurrentTab(const MainWindowControls& controls);
