#include "browser/external_browser.h"

#include "platform/io/file_types.h"
#include "platform/io/processes.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Exact names: scripts and launchers are kinds of text/plain, and the desktop runs them.
bool shownByBrowsers(const std::string& type) {
    static const std::vector<std::string> shown = {
        "text/html",     "application/xhtml+xml",
        "text/plain",    "application/pdf",
        "image/png",     "image/jpeg",
        "image/gif",     "image/webp",
        "image/avif",    "image/bmp",
        "image/svg+xml", "image/vnd.microsoft.icon",
    };
    return std::find(shown.begin(), shown.end(), type) != shown.end();
}

// The scheme in lower case ("http" of "HTTP://x"); empty when the text starts with none.
std::string schemeOf(const std::string& address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha((unsigned char)address[0]))
        return {};
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        if (!std::isalnum((unsigned char)c) && c != '+' && c != '-' && c != '.') return {};
        scheme += char(std::tolower((unsigned char)c));
    }
    return scheme;
}

// Addresses as the views give them are encoded: a space or a control character is no address.
bool wellFormed(const std::string& address) {
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return (unsigned char)c <= ' ' || c == '\x7f'; });
}

bool mayBeHandedOver(const std::string& address) {
    if (!wellFormed(address)) return false;
    const std::string scheme = schemeOf(address);
    if (scheme == "http" || scheme == "https") return true;
    return scheme == "file" &&
           shownByBrowsers(platform::localFileType(platform::localFileOfAddress(address)));
}

} // namespace

void openAddressInExternalBrowser(const std::string& address) {
    if (mayBeHandedOver(address)) platform::openWithDesktop(address);
}
