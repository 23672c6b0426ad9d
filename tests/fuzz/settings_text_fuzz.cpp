// The settings text reader on any bytes, as the file gives them. Whatever it reads, writing the
// record and reading that back gives the same record, every field found again; the one
// exception is a folder holding a line key of its own, which the format cannot give back.

#include "settings/settings_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool holdsLineKey(const std::string& folder) {
    for (const char* key : {"/HIST:", "/POPUP:", "/STATUSBAR:", "/FAV:"})
        if (folder.find(key) != std::string::npos) return true;
    return false;
}

// Values no reading could leave by chance, so a key the reader misses shows.
BrowserSettings unlikely() {
    BrowserSettings settings;
    settings.backgroundRed = settings.backgroundGreen = settings.backgroundBlue = -77777;
    settings.downloadFolder = "<unread>";
    settings.historyEnabled = settings.blockPopups = -77777;
    settings.showStatusBar = settings.showFavourites = -77777;
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = settingsTextOf(std::string(reinterpret_cast<const char*>(data), size));
    BrowserSettings read;
    if (holdsSettings(text)) takeSettingsFromText(text, read);

    const std::string written = settingsTextOf(settingsFileText(read));
    require(holdsSettings(written));
    BrowserSettings back = unlikely();
    takeSettingsFromText(written, back);
    require(holdsLineKey(read.downloadFolder) || back == read);
    return 0;
}
