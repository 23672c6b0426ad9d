/*
 * Builds the French notice texts a view shows: the crash notice as rich-text paragraphs from the
 * constant title and lines, and a whole error page for a failed load. escapedHtml is applied to
 * the host and reason, while the crash texts are inserted as they are.
 */
#include "webview/notice_pages.h"

std::string escapedHtml(const std::string& text) {
    std::string escaped;
    // Works byte by byte; bytes of multi-byte UTF-8 characters never match the five cases and pass
    // unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

namespace {

// The reason as a sentence of its own: its first letter a capital.
std::string sentence(std::string text) {
    // Only an ASCII a to z is raised; an accented first letter stays as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

} // namespace

std::string crashNoticeHtml() {
    std::string html = std::string("<h2>") + CRASH_NOTICE_TITLE + "</h2>";
    const std::string text = CRASH_NOTICE_TEXT;
    // Each line becomes a paragraph: the one "\n" of CRASH_NOTICE_TEXT gives two.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = text.find('\n', start);
        html += "<p>" + text.substr(start, end - start) + "</p>";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return html;
}

std::string loadErrorPage(const std::string& host, const std::string& reason) {
    const std::string site = escapedHtml(host);
    // The check is on the raw host; the heading uses its escaped form.
    const std::string heading = host.empty() ? "Cette page n'a pas pu être chargée"
                                             : "La page de " + site + " n'a pas pu être chargée";
    return "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>" +
           (host.empty() ? std::string("Erreur") : site) +
           "</title><style>body{font-family:sans-serif;color:#333;background:#fff;"
           "margin:3em auto;max-width:40em;padding:0 1em}h1{font-size:1.4em}</style></head>"
           "<body><h1>" +
           heading + "</h1><p>" + escapedHtml(sentence(reason)) +
           ".</p><p>Cliquez sur « Actualiser » pour réessayer.</p></body></html>";
}
