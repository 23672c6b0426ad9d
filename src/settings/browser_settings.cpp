/*
 * Fills the settings record with its fresh-file values, packs the three background channels into
 * one colour number, and maps a stored download folder onto the folder actually used, falling back
 * on the platform's user download folder.
 */
#include "settings/browser_settings.h"

#include "platform/io/files.h"

#include <cctype>

BrowserSettings defaultSettings(const std::string& downloadFolder) {
    BrowserSettings settings;
    settings.backgroundRed = 63;
    settings.backgroundGreen = 105;
    settings.backgroundBlue = 152;
    settings.downloadFolder = downloadFolder;
    settings.historyEnabled = 1;
    settings.blockPopups = 1;
    settings.showStatusBar = 1;
    settings.showFavourites = 0;
    return settings;
}

// With the default channels red 63, green 105, blue 152 this gives 63 + 26880 + 9961472 = 9988415.
int backgroundColour(const BrowserSettings& s) {
    const uint32_t colour = static_cast<uint32_t>(s.backgroundRed) +
                            256u * static_cast<uint32_t>(s.backgroundGreen) +
                            65536u * static_cast<uint32_t>(s.backgroundBlue);
    return static_cast<int>(colour);
}

std::string folderInEffect(const std::string& folder) {
    // "C:" and "D:\pages" match this form; "C:x" and "/home/u" do not.
    const bool windowsForm = folder.size() >= 2 &&
                             std::isalpha(static_cast<unsigned char>(folder[0])) &&
                             folder[1] == ':' && (folder.size() == 2 || folder[2] == '\\');
    return folder.empty() || windowsForm ? platform::userDownloadFolder() : folder;
}

BrowserSettings platformDefaultSettings() {
    return defaultSettings(platform::userDownloadFolder());
}
