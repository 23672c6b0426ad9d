#include "settings/settings_text.h"

#include "platform/text/utf8_text.h"

#include <cstdint>
#include <optional>

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each key is spelled here once, for the writer and the reader alike. The colour keys stand
// after the colour line's start or after the "/" closing the value before them, and are looked
// for without a "/"; every other key begins its own line with one.
constexpr std::string_view COLOUR_LINE = "//COLOR/";
constexpr std::string_view FOLDER_KEY = "/DL:";
// Its presence tells a settings text from any other.
constexpr std::string_view BLUE_KEY = "BLUE:";

struct NumberKey {
    std::string_view key;
    int32_t BrowserSettings::*field;
};

// In the order they are written.
constexpr NumberKey COLOUR_KEYS[] = {
    {BLUE_KEY, &BrowserSettings::backgroundBlue},
    {"RED:", &BrowserSettings::backgroundRed},
    {"GREEN:", &BrowserSettings::backgroundGreen},
};
constexpr NumberKey SWITCH_KEYS[] = {
    {"/HIST:", &BrowserSettings::historyEnabled},
    {"/POPUP:", &BrowserSettings::blockPopups},
    {"/STATUSBAR:", &BrowserSettings::showStatusBar},
    {"/FAV:", &BrowserSettings::showFavourites},
};

// Whether the text begins with a key written with a leading "/": the line keys, the colour
// line's start, or a colour key after its "/". A bare colour key does not count, so folder
// segments such as "/home/u/RED:x/" stay inside the folder.
bool startsWithSlashKey(std::string_view text) {
    if (text.starts_with(COLOUR_LINE) || text.starts_with(FOLDER_KEY)) return true;
    for (const NumberKey& key : SWITCH_KEYS)
        if (text.starts_with(key.key)) return true;
    if (!text.starts_with('/')) return false;
    for (const NumberKey& key : COLOUR_KEYS)
        if (text.substr(1).starts_with(key.key)) return true;
    return false;
}

// What follows the "/" that closes a value within its line, after optional spaces and tabs: the
// line's end or a key that begins with "/".
bool closesValue(std::string_view afterSlash) {
    std::size_t at = 0;
    while (at < afterSlash.size() && (afterSlash[at] == ' ' || afterSlash[at] == '\t'))
        ++at;
    return at == afterSlash.size() || startsWithSlashKey(afterSlash.substr(at));
}

// The value after the first occurrence of the key. It never runs past its own line (CR or LF).
// Within it, folders hold "/" of their own ("/home/user/Downloads/"), so the value ends at the
// first "/" that closes it as above; failing that at the line's first "/"; failing that at the
// line end. No value at all when the key is missing.
std::optional<std::string_view> valueAfter(std::string_view text, std::string_view key) {
    const std::size_t keyAt = text.find(key);
    if (keyAt == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(keyAt + key.size());
    line = line.substr(0, line.find_first_of("\r\n"));
    for (std::size_t at = line.find('/'); at != std::string_view::npos; at = line.find('/', at + 1))
        if (closesValue(line.substr(at + 1))) return line.substr(0, at);
    return line.substr(0, line.find('/'));
}

// A missing key leaves its field as it was: the file only changes what it names.
void takeNumber(std::string_view text, const NumberKey& key, BrowserSettings& settings) {
    if (auto value = valueAfter(text, key.key)) settings.*key.field = readSettingsNumber(*value);
}

} // namespace

std::string settingsFileText(const BrowserSettings& settings) {
    std::string text(COLOUR_LINE);
    for (const NumberKey& key : COLOUR_KEYS)
        text += std::string(key.key) + std::to_string(settings.*key.field) + '/';
    text += "\r\n";
    text += std::string(FOLDER_KEY) + settings.downloadFolder + "/\r\n";
    for (const NumberKey& key : SWITCH_KEYS)
        text += std::string(key.key) + std::to_string(settings.*key.field) + "/\r\n";
    return text;
}

std::string settingsTextOf(std::string bytes) {
    const std::size_t zeroAt = bytes.find('\0');
    if (zeroAt != std::string::npos) bytes.resize(zeroAt);
    return text::validUtf8(bytes);
}

// The characters it looks at are all ASCII, which UTF-8 keeps as single bytes that no other
// character's bytes can be mistaken for: reading bytes reads characters.
int32_t readSettingsNumber(std::string_view value) {
    std::size_t at = 0;
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < value.size() && (value[at] == '+' || value[at] == '-')) {
        negative = value[at] == '-';
        ++at;
    }
    int base = 10;
    if (at < value.size() && value[at] == '$') {
        base = 16;
        ++at;
    } else if (at < value.size() && value[at] == '%') {
        base = 2;
        ++at;
    }
    // Unsigned arithmetic wraps, so an endless row of digits keeps its low bits.
    uint64_t number = 0;
    for (; at < value.size(); ++at) {
        const int digit = digitValue(value[at]);
        if (digit < 0 || digit >= base) break;
        number = number * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    if (negative) number = 0 - number;
    return static_cast<int32_t>(static_cast<uint32_t>(number));
}

bool holdsSettings(std::string_view text) {
    return text.find(BLUE_KEY) != std::string_view::npos;
}

void takeSettingsFromText(std::string_view text, BrowserSettings& settings) {
    for (const NumberKey& key : COLOUR_KEYS)
        takeNumber(text, key, settings);
    if (auto folder = valueAfter(text, FOLDER_KEY)) settings.downloadFolder = *folder;
    for (const NumberKey& key : SWITCH_KEYS)
        takeNumber(text, key, settings);
}

bool folderSurvivesFile(const std::string& folder) {
    // A folder holding a line key ("/HIST:0") would be read as that switch, so every field must
    // come back, whatever the switches hold: one value of a switch could match the folder's.
    for (int32_t value : {0, 1}) {
        BrowserSettings written;
        written.downloadFolder = folder;
        for (const NumberKey& key : SWITCH_KEYS)
            written.*key.field = value;
        BrowserSettings read;
        takeSettingsFromText(settingsFileText(written), read);
        if (!(read == written)) return false;
    }
    return true;
}
