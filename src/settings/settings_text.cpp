#include "settings/settings_text.h"

#include <cstdint>
#include <optional>

namespace {

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Each key is spelled here once, for the writer and the reader alike. The colour keys stand
// after the colour line's start or after the "/" closing the value before them, and are looked
// for without a "/"; every other key begins its own line with one.
constexpr QLatin1String COLOUR_LINE("//COLOR/");
constexpr QLatin1String FOLDER_KEY("/DL:");
// Its presence tells a settings text from any other.
constexpr QLatin1String BLUE_KEY("BLUE:");

struct NumberKey {
    QLatin1String key;
    int32_t BrowserSettings::*field;
};

// In the order they are written.
constexpr NumberKey COLOUR_KEYS[] = {
    {BLUE_KEY, &BrowserSettings::backgroundBlue},
    {QLatin1String("RED:"), &BrowserSettings::backgroundRed},
    {QLatin1String("GREEN:"), &BrowserSettings::backgroundGreen},
};
constexpr NumberKey SWITCH_KEYS[] = {
    {QLatin1String("/HIST:"), &BrowserSettings::historyEnabled},
    {QLatin1String("/POPUP:"), &BrowserSettings::blockPopups},
    {QLatin1String("/STATUSBAR:"), &BrowserSettings::showStatusBar},
    {QLatin1String("/FAV:"), &BrowserSettings::showFavourites},
};

// Whether the text begins with a key written with a leading "/": the line keys, the colour
// line's start, or a colour key after its "/". A bare colour key does not count, so folder
// segments such as "/home/u/RED:x/" stay inside the folder.
bool startsWithSlashKey(QStringView text) {
    if (text.startsWith(COLOUR_LINE) || text.startsWith(FOLDER_KEY)) return true;
    for (const NumberKey& key : SWITCH_KEYS)
        if (text.startsWith(key.key)) return true;
    if (!text.startsWith(u'/')) return false;
    for (const NumberKey& key : COLOUR_KEYS)
        if (text.mid(1).startsWith(key.key)) return true;
    return false;
}

// What follows the "/" that closes a value within its line, after optional spaces and tabs: the
// line's end or a key that begins with "/".
bool closesValue(QStringView afterSlash) {
    qsizetype at = 0;
    while (at < afterSlash.size() && (afterSlash[at] == u' ' || afterSlash[at] == u'\t'))
        ++at;
    return at == afterSlash.size() || startsWithSlashKey(afterSlash.mid(at));
}

// The value after the first occurrence of the key. It never runs past its own line (CR or LF).
// Within it, folders hold "/" of their own ("/home/user/Downloads/"), so the value ends at the
// first "/" that closes it as above; failing that at the line's first "/"; failing that at the
// line end. No value at all when the key is missing.
std::optional<QStringView> valueAfter(QStringView text, QLatin1String key) {
    const qsizetype keyAt = text.indexOf(key);
    if (keyAt < 0) return std::nullopt;
    QStringView line = text.mid(keyAt + key.size());
    for (qsizetype at = 0; at < line.size(); ++at)
        if (line[at] == u'\r' || line[at] == u'\n') {
            line.truncate(at);
            break;
        }
    for (qsizetype at = line.indexOf(u'/'); at >= 0; at = line.indexOf(u'/', at + 1))
        if (closesValue(line.mid(at + 1))) return line.first(at);
    const qsizetype firstSlash = line.indexOf(u'/');
    return firstSlash < 0 ? line : line.first(firstSlash);
}

// A missing key leaves its field as it was: the file only changes what it names.
void takeNumber(QStringView text, const NumberKey& key, BrowserSettings& settings) {
    if (auto value = valueAfter(text, key.key)) settings.*key.field = readSettingsNumber(*value);
}

QByteArray bytesOf(QLatin1String key) {
    return QByteArray(key.data(), key.size());
}

} // namespace

QByteArray settingsFileText(const BrowserSettings& settings) {
    QByteArray text = bytesOf(COLOUR_LINE);
    for (const NumberKey& key : COLOUR_KEYS)
        text += bytesOf(key.key) + QByteArray::number(settings.*key.field) + '/';
    text += "\r\n";
    text += bytesOf(FOLDER_KEY) + settings.downloadFolder.toUtf8() + "/\r\n";
    for (const NumberKey& key : SWITCH_KEYS)
        text += bytesOf(key.key) + QByteArray::number(settings.*key.field) + "/\r\n";
    return text;
}

QString settingsTextOf(QByteArray bytes) {
    const qsizetype zeroAt = bytes.indexOf('\0');
    if (zeroAt >= 0) bytes.truncate(zeroAt);
    return QString::fromUtf8(bytes);
}

int32_t readSettingsNumber(QStringView value) {
    qsizetype at = 0;
    while (at < value.size() && (value[at] == u' ' || value[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < value.size() && (value[at] == u'+' || value[at] == u'-')) {
        negative = value[at] == u'-';
        ++at;
    }
    int base = 10;
    if (at < value.size() && value[at] == u'$') {
        base = 16;
        ++at;
    } else if (at < value.size() && value[at] == u'%') {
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

bool holdsSettings(QStringView text) {
    return text.contains(BLUE_KEY);
}

void takeSettingsFromText(QStringView text, BrowserSettings& settings) {
    for (const NumberKey& key : COLOUR_KEYS)
        takeNumber(text, key, settings);
    if (auto folder = valueAfter(text, FOLDER_KEY)) settings.downloadFolder = folder->toString();
    for (const NumberKey& key : SWITCH_KEYS)
        takeNumber(text, key, settings);
}

bool folderSurvivesFile(const QString& folder) {
    // A folder holding a line key ("/HIST:0") would be read as that switch, so every field must
    // come back, whatever the switches hold: one value of a switch could match the folder's.
    for (int32_t value : {0, 1}) {
        BrowserSettings written;
        written.downloadFolder = folder;
        for (const NumberKey& key : SWITCH_KEYS)
            written.*key.field = value;
        BrowserSettings read;
        takeSettingsFromText(QString::fromUtf8(settingsFileText(written)), read);
        if (!(read == written)) return false;
    }
    return true;
}
