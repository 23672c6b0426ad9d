#include "webview/addresses.h"

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "^([A-Za-z][A-Za-z0-9+.-]*://|about:)"
bool startsWithScheme(const std::string& text) {
    if (text.starts_with("about:")) return true;
    if (text.empty() || !isLetter(text[0])) return false;
    std::size_t at = 1;
    while (at < text.size() && (isLetter(text[at]) || isDigit(text[at]) || text[at] == '+' ||
                                text[at] == '.' || text[at] == '-'))
        ++at;
    return text.compare(at, 3, "://") == 0;
}

} // namespace

std::string addressOfText(const std::string& text) {
    return startsWithScheme(text) ? text : "http://" + text;
}
