/*
 * Loads the record from the settings file and writes it back by replacing the whole file,
 * converting through the settings text helpers. A file whose text holds no settings is rewritten
 * with the platform defaults, which the record then takes whole.
 */
#include "settings/settings_file.h"

#include "platform/io/files.h"
#include "settings/settings_text.h"

namespace {

const std::string SETTINGS_FILE = "settings.con";

} // namespace

void readSettings(BrowserSettings& settings) {
    // Opening for writing too keeps a read-only file from being read at all.
    const int file =
        platform::openFile(platform::NEW_NUMBER, SETTINGS_FILE, platform::FileMode::ReadWrite);
    // A file that cannot be opened leaves the record exactly as it was.
    if (file == platform::NO_OBJECT) return;
    // The file is closed before any rewrite below replaces it.
    const std::string text = settingsTextOf(platform::readRest(file));
    platform::closeFile(file);

    // An empty or unrelated file, one lacking "BLUE:", counts as having no settings.
    if (!holdsSettings(text)) {
        const BrowserSettings defaults = platformDefaultSettings();
        writeSettings(defaults);
        settings = defaults;
        return;
    }
    // Only the keys found change their fields; the rest keep the record's values.
    takeSettingsFromText(text, settings);
}

void writeSettings(const BrowserSettings& settings) {
    platform::replaceFile(SETTINGS_FILE, settingsFileText(settings));
}
