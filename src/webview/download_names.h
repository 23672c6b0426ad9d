#pragma once

// Names of downloaded files. A server or a page suggests a name; what is kept of it is a plain
// file name that stays inside the download folder and takes the place of no existing file.
// Names are UTF-8; bytes of a suggestion that are not valid UTF-8 are taken as U+FFFD.

#include <functional>
#include <string>

// The name given when nothing usable is left of the suggestion.
inline const std::string FALLBACK_DOWNLOAD_NAME = "telechargement";

// The last segment of the suggestion ("../x" and "/etc/x" give "x"), without control characters
// or characters that file systems refuse, without leading dots (no hidden or "..") or trailing
// dots and spaces, at most MAX_DOWNLOAD_NAME_BYTES of UTF-8 with its extension kept.
std::string safeDownloadName(const std::string& suggested);
inline constexpr int MAX_DOWNLOAD_NAME_BYTES = 200;

// The name itself when free, else the first free one of "stem (1).ext", "stem (2).ext" ...;
// empty when none up to 9999 is.
std::string freeDownloadName(const std::string& name,
                             const std::function<bool(const std::string&)>& taken);
