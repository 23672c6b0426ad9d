#pragma once

// What the driven browser writes over and over for the kill tests, known to the tests too.

#include "settings/browser_settings.h"

#include <string>

// The two records saved in turn. The first has a long folder, so that its file spans several
// pages of the disk cache and a write of it takes more than one step.
inline BrowserSettings firstWrittenRecord() {
    return defaultSettings("/home/first/" + std::string(9000, 'f') + '/');
}
inline BrowserSettings secondWrittenRecord() {
    BrowserSettings settings = defaultSettings("/second/");
    settings.backgroundRed = 1;
    settings.historyEnabled = 0;
    return settings;
}

// The address of the nth entry appended; lengths vary so that entries straddle page edges.
inline std::string appendedAddress(int n) {
    return "http://127.0.0.1/entry/" + std::to_string(n) + "/" +
           std::string(500 + (n * 7919) % 6000, 'x');
}
