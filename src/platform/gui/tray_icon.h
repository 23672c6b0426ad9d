#pragma once

// An icon in the desktop's notification area. Mouse presses and double-clicks on it post tray
// events with the CLICK_* types; mouse moves post nothing.

#include <string>

namespace platform {

// Without a picture no icon is added, and 0 is returned.
int addTrayIcon(int number, int window, int image, const std::string& toolTip);
void removeAllTrayIcons();
bool trayIconExists(int icon);
std::string trayIconToolTip(int icon);
// A passing message at the program's tray icon, as the desktop shows notifications; nothing
// without an icon.
void showTrayMessage(const std::string& title, const std::string& text);
// The last message shown at the icon: its title, a line end, its text.
std::string trayIconMessage(int icon);

} // namespace platform
