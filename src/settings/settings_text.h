#pragma once

// The text of "settings.con": six lines written, eight key/value pairs read back wherever they
// stand. The program writes, each line ended by CR LF:
//
//   //COLOR/BLUE:<n>/RED:<n>/GREEN:<n>/
//   /DL:<folder>/
//   /HIST:<n>/
//   /POPUP:<n>/
//   /STATUSBAR:<n>/
//   /FAV:<n>/
//
// The reader takes each value after the first occurrence of its key anywhere in the text: the
// colour keys "BLUE:", "RED:", "GREEN:" without a "/", the others as "/DL:", "/HIST:", "/POPUP:",
// "/STATUSBAR:", "/FAV:". So pairs may stand in any order, several on one line, spaces between.
// A value never runs past its own line (CR or LF). Within it, the value ends at the first "/"
// followed, after optional spaces and tabs, by the line's end or by a key written with a "/"
// ("/DL:", "/HIST:", "/POPUP:", "/STATUSBAR:", "/FAV:", "//COLOR/", "/BLUE:", "/RED:",
// "/GREEN:"); failing that at the line's first "/"; failing that at the line's end. Folders thus
// keep their own "/" and segments such as "RED:x". A folder the reader cannot give back whole
// holds a line end, or a "/" followed by such a key; a folder segment named like a line key
// ("HIST:x") is found as that key, before its own line.

#include "settings/browser_settings.h"

#include <string>
#include <string_view>

// The file's bytes: UTF-8, six lines each ended by CR LF, blue first on the colour line.
std::string settingsFileText(const BrowserSettings& settings);

// The text the file's bytes hold: UTF-8 up to the first zero byte, if any.
std::string settingsTextOf(std::string bytes);

// A number value: spaces and tabs skipped, an optional sign, then decimal digits, hexadecimal
// ones after "$" or binary ones after "%", up to the first other character. No digits give 0;
// the low 32 bits of the value are kept.
int32_t readSettingsNumber(std::string_view value);

// True when the text holds settings at all, i.e. the colour key "BLUE:".
bool holdsSettings(std::string_view text);

// True when a file written with this download folder reads back whole, the folder and every
// other field, whatever they hold.
bool folderSurvivesFile(const std::string& folder);

// Takes every pair the text holds into the record, each from the first occurrence of its key, as
// above; a key the text lacks leaves its field unchanged.
void takeSettingsFromText(std::string_view text, BrowserSettings& settings);
