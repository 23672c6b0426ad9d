/*
 * Turns the toolbar and navigation commands into calls on the selected tab's view, which
 * currentView looks up again on each call. It also builds the address loaded for typed text: web
 * addresses are percent-encoded by character, and any other text goes after the search prefix.
 */
#include "browser/navigation.h"

#include "browser/external_browser.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/io/file_types.h"
#include "platform/io/processes.h"
#include "platform/io/run_folder.h"
#include "platform/text/utf8_text.h"
#include "webview/web_view.h"

// Read once, when static objects are set up at start, and reused by every later restart or
// new-window command.
const std::string INSTALLED_EXECUTABLE_PATH = platform::runningExecutablePath();

std::string percentEncode(const std::string& text) {
    // These characters are kept, so an address's structure survives encoding: the scheme's ":" and
    // "/", and the query's "?", "=" and "&".
    static constexpr std::string_view kept = "!#$&'()*+,-./:;=?@_~";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Each code point comes from at least one byte and grows to at most three characters, so three
    // times the byte count is always enough.
    encoded.reserve(text.size() * 3);
    // By character, not by byte: an e with acute accent is %E9, its code, as one character.
    for (char32_t code : text::codePoints(text)) {
        const bool letterOrDigit = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
                                   (code >= '0' && code <= '9');
        // The test code < 128 must come before the cast: char(0x121) is 0x21, "!", and without the
        // test U+0121 would pass through as that character.
        if (letterOrDigit || (code < 128 && kept.find(char(code)) != std::string_view::npos)) {
            encoded += char(code);
        } else if (code <= 255) {
            // For é (233 = 0xE9), 233 >> 4 is 14, giving "E", and 233 & 15 is 9, giving "%E9". A
            // space gives "%20".
            encoded += '%';
            encoded += hex[code >> 4];
            encoded += hex[code & 15];
        } else {
            // Code points above 255 have no one-byte code, so each of them becomes a single "?".
            encoded += '?';
        }
    }
    return encoded;
}

std::string addressForTypedText(const std::string& text) {
    if (text.starts_with("www")) return percentEncode("http://" + text);
    if (text.starts_with("http://") || text.starts_with("https://")) return percentEncode(text);
    // Search text is appended raw, without percent-encoding.
    return SEARCH_PREFIX + text;
}

void goBack(const MainWindowControls& controls) {
    webview::goBack(currentView(controls));
}

void goForward(const MainWindowControls& controls) {
    webview::goForward(currentView(controls));
}

void reload(const MainWindowControls& controls) {
    webview::reload(currentView(controls));
}

void goToTypedText(const MainWindowControls& controls) {
    webview::navigate(currentView(controls),
                      addressForTypedText(platform::controlText(controls.addressField)));
}

void openLocalFile(const MainWindowControls& controls) {
    const std::string path =
        platform::openFileDialog("Ouvrir ", "Pages Web | *.htm;*html;*php;*css | Tous les "
                                            "fichiers | *.*");
    webview::navigate(currentView(controls), platform::fileAddressOf(path));
}

void openInExternalBrowser(const MainWindowControls& controls) {
    openAddressInExternalBrowser(webview::currentAddress(currentView(controls)));
}

void startInstalledCopy(const MainWindowControls&) {
    platform::startProgram(INSTALLED_EXECUTABLE_PATH, {}, platform::workingFolder());
}
