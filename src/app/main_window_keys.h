#pragma once

// The main window's keys (MAIN_WINDOW_KEYS): each reports its KeyCommand while the window is
// active, and the action table runs the row it stands for.
void createMainWindowKeys(int window);
