#include "tools/offline_archive.h"

#include "platform/dialogs/dialogs.h"
#include "platform/net/http_download.h"
#include "platform/text/utf8_text.h"
#include "platform/gui/windows.h"
#include "settings/browser_settings.h"
#include "webview/web_view.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::size_t MAX_NAME_BYTES = 200;
constexpr std::size_t MAX_EXTENSION_BYTES = 16;
const std::string HTML_EXTENSION = ".html";

// Host and path of the address: after "://", without user information, port, query or fragment.
std::string hostAndPath(const std::string& address) {
    const std::size_t schemeEnd = address.find("://");
    std::string rest = schemeEnd == std::string::npos ? address : address.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find_first_of("?#"));
    const std::size_t pathStart = std::min(rest.find('/'), rest.size());
    std::string authority = rest.substr(0, pathStart);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    authority = authority.substr(0, authority.find(':'));
    const std::string path = rest.substr(pathStart);
    return authority + (path.empty() ? "/" : path);
}

// The query of the address, between "?" and "#"; empty when it has none.
std::string queryOf(const std::string& address) {
    const std::size_t mark = address.find('?');
    if (mark == std::string::npos) return {};
    const std::string rest = address.substr(mark + 1);
    return rest.substr(0, rest.find('#'));
}

// Eight hexadecimal digits that stay the same for the same text (32-bit FNV-1a).
std::string digestOf(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string digits(8, '0');
    for (int i = 7; i >= 0; --i, hash >>= 4)
        digits[i] = HEX[hash & 15];
    return digits;
}

bool safe(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

} // namespace

std::string archiveFileName(const std::string& address) {
    const std::string source = hostAndPath(address);
    const std::string lastSegment = source.substr(source.rfind('/') + 1);
    const std::size_t ownDot = lastSegment.rfind('.');
    std::string stem;
    // One "_" for every other character, whatever its length in bytes.
    for (char32_t c : text::codePoints(source))
        stem += safe(c) ? char(c) : '_';
    // A leading dot would hide the file, or name the folder itself or its parent.
    for (std::size_t i = 0; i < stem.size() && stem[i] == '.'; ++i)
        stem[i] = '_';
    // The path's own extension, or ".html"; one too long to be an extension is part of the name.
    std::string extension = HTML_EXTENSION;
    if (ownDot != std::string::npos) {
        extension = stem.substr(stem.size() - (lastSegment.size() - ownDot));
        if (extension.size() <= MAX_EXTENSION_BYTES)
            stem.resize(stem.size() - extension.size());
        else
            extension.clear();
    }
    // Pages that differ only in their query keep names of their own.
    const std::string query = queryOf(address);
    const std::string mark = query.empty() ? std::string() : "-" + digestOf(query);
    const std::size_t room = MAX_NAME_BYTES - extension.size() - mark.size();
    if (stem.size() > room) stem.resize(room);
    return stem + mark + extension;
}

void archiveCurrentPage(int view, const std::string& settingsFolder) {
    const std::string address = webview::currentAddress(view);
    const std::string downloadFolder = folderInEffect(settingsFolder);
    const bool endsWithSeparator = downloadFolder.ends_with('/') || downloadFolder.ends_with('\\');
    const std::string target =
        downloadFolder + (endsWithSeparator ? std::string() : "/") + archiveFileName(address);
    const bool saved = platform::downloadToFile(address, target) != 0;
    // Asked to end meanwhile (a logout), the run ends without a box to answer first.
    if (platform::terminationRequested()) return;
    if (saved)
        platform::messageBox("Orvelia", address +
                                            "\nCette page va être archivée en mode lecture."
                                            "\nChemin : " +
                                            target);
    else
        platform::messageBox("Orvelia", "Impossible de télécharger " + address);
}
