#include "tools/offline_archive.h"

#include "platform/dialogs.h"
#include "platform/http_download.h"
#include "platform/utf8_text.h"
#include "webview/web_view.h"

#include <algorithm>

namespace {

constexpr std::size_t MAX_NAME_BYTES = 200;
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

bool safe(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

} // namespace

std::string archiveFileName(const std::string& address) {
    const std::string source = hostAndPath(address);
    const std::string lastSegment = source.substr(source.rfind('/') + 1);
    const bool needsExtension = lastSegment.find('.') == std::string::npos;
    std::string name;
    // One "_" for every other character, whatever its length in bytes.
    for (char32_t c : text::codePoints(source))
        name += safe(c) ? char(c) : '_';
    // A leading dot would hide the file, or name the folder itself or its parent.
    for (std::size_t i = 0; i < name.size() && name[i] == '.'; ++i)
        name[i] = '_';
    const std::size_t room = MAX_NAME_BYTES - (needsExtension ? HTML_EXTENSION.size() : 0);
    if (name.size() > room) name.resize(room);
    if (needsExtension) name += HTML_EXTENSION;
    return name;
}

void archiveCurrentPage(int view, const std::string& downloadFolder) {
    const std::string address = webview::currentAddress(view);
    const bool endsWithSeparator = downloadFolder.ends_with('/') || downloadFolder.ends_with('\\');
    const std::string target =
        downloadFolder + (endsWithSeparator ? std::string() : "/") + archiveFileName(address);
    if (platform::downloadToFile(address, target) != 0)
        platform::messageBox("Orvelia", address +
                                            "\nCette page va être archivée en mode lecture."
                                            "\nChemin : " +
                                            target);
    else
        platform::messageBox("Orvelia", "Impossible de télécharger " + address);
}
