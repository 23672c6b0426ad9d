#pragma once

// Names of downloaded files. A server or a page suggests a name; what is kept of it is a plain
// file name that stays inside the download folder and takes the place of no existing file.

#include <QString>
#include <functional>

// The name given when nothing usable is left of the suggestion.
inline const QString FALLBACK_DOWNLOAD_NAME = QStringLiteral("telechargement");

// The last segment of the suggestion ("../x" and "/etc/x" give "x"), without control characters
// or characters that file systems refuse, without leading dots (no hidden or "..") or trailing
// dots and spaces, at most MAX_DOWNLOAD_NAME_BYTES of UTF-8 with its extension kept.
QString safeDownloadName(const QString& suggested);
inline constexpr int MAX_DOWNLOAD_NAME_BYTES = 200;

// The name itself when free, else the first free one of "stem (1).ext", "stem (2).ext" ...;
// empty when none up to 9999 is.
QString freeDownloadName(const QString& name, const std::function<bool(const QString&)>& taken);
