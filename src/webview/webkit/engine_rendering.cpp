#include "webview/engine_rendering.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

// The locale the environment gives messages: what setlocale(LC_ALL, "") will pick.
std::string messagesLocaleOfEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

bool isPlainC(const std::string& locale) {
    return locale.empty() || locale == "C" || locale == "POSIX";
}

// With "", whether the locales the environment names all exist: when one does not, the toolkit's
// setlocale fails and every category stays plain C.
bool localeExists(const char* name) {
    locale_t probe = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (!probe) return false;
    freelocale(probe);
    return true;
}

} // namespace

void prepareEngine() {
    // The toolkit and the engine translate through gettext, which reads LANGUAGE: their menus,
    // dialogs and messages are French whatever the user's language. The web processes the engine
    // starts inherit it. Under the plain C locale gettext translates nothing, so messages then take
    // C.UTF-8, which every Debian system has (the same C locale, in UTF-8).
    setenv("LANGUAGE", "fr_FR:fr", 1);
    const bool usable = localeExists("");
    if (usable && !isPlainC(messagesLocaleOfEnvironment())) return;
    for (const char* name : {"C.UTF-8", "C.utf8"}) {
        if (!localeExists(name)) continue;
        const char* all = std::getenv("LC_ALL");
        setenv(usable && !(all && *all) ? "LC_MESSAGES" : "LC_ALL", name, 1);
        return;
    }
}
