#include "webview/download_names.h"

#include "platform/text/utf8_text.h"

#include <glib.h>

namespace {

// Room left for " (9999)" and the longest suffix an engine gives a file while it is written
// (".wkdownload"), within the 255 bytes a file name may have.
static_assert(MAX_DOWNLOAD_NAME_BYTES + 7 + 11 <= 255);

// Extensions longer than this are taken as part of the name ("notes.a-very-long-sentence").
constexpr std::size_t MAX_EXTENSION_LENGTH = 16;

bool refused(char32_t c) {
    // Control characters, those Windows file systems refuse, and invisible format characters
    // (a right-to-left override turns "fdp.exe" into "exe.pdf" on screen).
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) ||
           std::u32string_view(U"<>:\"|?*").find(c) != std::u32string_view::npos ||
           g_unichar_type(gunichar(c)) == G_UNICODE_FORMAT;
}

bool isSpace(char32_t c) {
    return g_unichar_isspace(gunichar(c)) || c == 0x85 || c == 0xa0;
}

// Where the extension starts (its dot), or the length when there is none.
std::size_t extensionStart(const std::u32string& name) {
    const std::size_t dot = name.rfind(U'.');
    if (dot == std::u32string::npos || dot == 0 || name.size() - dot > MAX_EXTENSION_LENGTH)
        return name.size();
    return dot;
}

std::size_t utf8Size(std::u32string_view text) {
    return text::utf8Of(text).size();
}

// The longest start of the text that takes at most the bytes in UTF-8, never half a character.
std::u32string cutToBytes(const std::u32string& text, std::size_t bytes) {
    std::u32string kept;
    std::size_t size = 0;
    for (char32_t c : text) {
        const std::size_t width = utf8Size(std::u32string_view(&c, 1));
        if (size + width > bytes) break;
        kept += c;
        size += width;
    }
    return kept;
}

std::u32string trimmed(std::u32string name) {
    std::size_t begin = 0;
    while (begin < name.size() && (name[begin] == U'.' || isSpace(name[begin])))
        ++begin;
    std::size_t end = name.size();
    while (end > begin && (name[end - 1] == U'.' || isSpace(name[end - 1])))
        --end;
    return name.substr(begin, end - begin);
}

} // namespace

std::string safeDownloadName(const std::string& suggested) {
    std::u32string name = text::codePoints(suggested);
    for (char32_t& c : name)
        if (c == U'\\') c = U'/';
    if (const std::size_t slash = name.rfind(U'/'); slash != std::u32string::npos)
        name.erase(0, slash + 1);
    for (char32_t& c : name)
        if (refused(c)) c = U'_';
    name = trimmed(name);
    if (utf8Size(name) > MAX_DOWNLOAD_NAME_BYTES) {
        const std::size_t dot = extensionStart(name);
        const std::u32string extension = name.substr(dot);
        name = trimmed(trimmed(cutToBytes(name.substr(0, dot),
                                          MAX_DOWNLOAD_NAME_BYTES - utf8Size(extension))) +
                       extension);
    }
    return name.empty() ? FALLBACK_DOWNLOAD_NAME : text::utf8Of(name);
}

std::string freeDownloadName(const std::string& name,
                             const std::function<bool(const std::string&)>& taken) {
    if (!taken(name)) return name;
    const std::u32string wide = text::codePoints(name);
    const std::size_t dot = extensionStart(wide);
    const std::string stem = text::utf8Of(wide.substr(0, dot));
    const std::string extension = text::utf8Of(wide.substr(dot));
    for (int n = 1; n <= 9999; ++n) {
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
        if (!taken(candidate)) return candidate;
    }
    return {};
}
