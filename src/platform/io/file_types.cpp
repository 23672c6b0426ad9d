#include "platform/io/file_types.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace platform {
namespace {

template <typename T> struct GObjectFree {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T> using GObjectPointer = std::unique_ptr<T, GObjectFree<T>>;

std::string takeText(gchar* text) {
    std::string taken = text ? text : "";
    g_free(text);
    return taken;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of the text with its %XX escapes decoded; empty when one decodes to a zero byte,
// which no file name holds.
std::string percentDecoded(std::string_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const int high = text[at] == '%' && at + 2 < text.size() ? hexValue(text[at + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[at + 2]) : -1;
        if (low < 0) {
            bytes += text[at];
            continue;
        }
        const char decoded = char(high * 16 + low);
        if (decoded == '\0') return {};
        bytes += decoded;
        at += 2;
    }
    return bytes;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::string localFileType(const std::string& path) {
    // The name alone would give a type to a file that is not there.
    struct stat status = {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) return {};
    if (S_ISDIR(status.st_mode)) return "inode/directory";
    if (S_ISREG(status.st_mode) && status.st_size == 0) {
        // An empty file has no content to judge: its name says what it is, when it says anything.
        gboolean uncertain = false;
        const std::string byName =
            takeText(g_content_type_guess(path.c_str(), nullptr, 0, &uncertain));
        const std::string type = takeText(g_content_type_get_mime_type(byName.c_str()));
        return type.empty() || type == "application/octet-stream" ? "application/x-zerosize" : type;
    }
    // The desktop's own judgement: the name, and the content where the name leaves it open (a
    // launcher counts as one only under a name ending ".desktop").
    const GObjectPointer<GFile> file(g_file_new_for_path(path.c_str()));
    const GObjectPointer<GFileInfo> info(
        g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                          G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    const char* contentType = info ? g_file_info_get_content_type(info.get()) : nullptr;
    return contentType ? takeText(g_content_type_get_mime_type(contentType)) : std::string();
}

std::string localFileOfAddress(const std::string& address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || !equalIgnoringCase(address.substr(0, colon), "file"))
        return {};
    std::string_view rest = std::string_view(address).substr(colon + 1);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        // Only this machine's files: no host, or "localhost".
        const std::size_t pathStart = std::min(rest.find('/', 2), rest.size());
        const std::string_view host = rest.substr(2, pathStart - 2);
        if (!host.empty() && !equalIgnoringCase(host, "localhost")) return {};
        rest = rest.substr(pathStart);
    }
    return percentDecoded(rest);
}

std::string fileAddressOf(const std::string& path) {
    if (!path.starts_with('/') || path.find('\0') != std::string::npos) return "file://" + path;
    return takeText(g_filename_to_uri(path.c_str(), nullptr, nullptr));
}

} // namespace platform
