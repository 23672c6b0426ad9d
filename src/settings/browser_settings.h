#pragma once

// The run's settings record and its default values.

#include <cstdint>
#include <string>

struct BrowserSettings {
    // The values in force from start-up until the first read of the settings file.
    int32_t backgroundRed = 0;
    int32_t backgroundGreen = 0;
    int32_t backgroundBlue = 0;
    // Offline saves and the engine's downloads go here; downloads read it afresh at each one.
    std::string downloadFolder;
    // Switches: on only when exactly 1; any other value read from the file is kept as it is.
    int32_t historyEnabled = 0;
    // Shown and saved by the options window; nothing else in the program reads it.
    int32_t blockPopups = 0;
    // Shown and saved by the options window; nothing else reads it (the status bar is always
    // shown).
    int32_t showStatusBar = 1;
    // Shown and saved by the options window; nothing else reads it.
    int32_t showFavourites = 0;

    bool operator==(const BrowserSettings&) const = default;
};

// The background colour the channels make: red + 256 * green + 65536 * blue, a channel outside
// 0..255 spilling into its neighbours. Any 32-bit channel read from the file is taken: the sum
// wraps as unsigned numbers do rather than overflow.
int backgroundColour(const BrowserSettings& settings);
// The folder the settings' download folder stands for: itself, unless it is empty (a settings file
// that could not be read, "/DL:/") or written the Windows way ("C:\", "D:\pages"), which would
// name the root folder or a folder called "C:\" here; those stand for the user's download folder.
std::string folderInEffect(const std::string& downloadFolder);
// The values of a fresh settings file, saving pages into the given folder.
BrowserSettings defaultSettings(const std::string& downloadFolder);
// The same, saving pages into the user's download folder.
BrowserSettings platformDefaultSettings();
