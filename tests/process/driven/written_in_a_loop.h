#pragma once

// What the driven browser writes over and over for the kill tests, known to the tests too.

#include "settings/browser_settings.h"

#include <QString>

// The two records saved in turn. The first has a long folder, so that its file spans several
// pages of the disk cache and a write of it takes more than one step.
inline BrowserSettings firstWrittenRecord() {
    return defaultSettings(QStringLiteral("/home/first/") + QString(9000, u'f') + u'/');
}
inline BrowserSettings secondWrittenRecord() {
    BrowserSettings settings = defaultSettings(QStringLiteral("/second/"));
    settings.backgroundRed = 1;
    settings.historyEnabled = 0;
    return settings;
}

// The address of the nth entry appended; lengths vary so that entries straddle page edges.
inline QString appendedAddress(int n) {
    return QStringLiteral("http://127.0.0.1/entry/%1/").arg(n) +
           QString(500 + (n * 7919) % 6000, u'x');
}
