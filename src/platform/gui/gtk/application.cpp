#include "platform/gui/application.h"

#include "platform/gui/control_font.h"
#include "platform/gui/gtk/gtk_text.h"

#include <clocale>
#include <cstring>
#include <gtk/gtk.h>

namespace platform {
namespace {

bool started = false;

// The browser speaks French whatever the user's language, GTK's own dialogs (colours, folders,
// files) included. Its catalogues are looked up through LANGUAGE, which gettext ignores under
// the plain C locale: messages then follow C.UTF-8, where it is heard.
void speakFrench() {
    g_setenv("LANGUAGE", "fr", TRUE);
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
}

} // namespace

void startPlatform(int& argc, char** argv) {
    if (started) return;
    started = true;
    g_set_application_name("Orvelia");
    gtk_init(&argc, &argv);
    speakFrench();
    useDialogFontForControls();
}

void stopPlatform() {
    // GTK cannot be ended within a process; what the windows left queued is delivered here, so
    // nothing of theirs runs in a later start.
    if (!started) return;
    for (int round = 0; round < 100 && g_main_context_iteration(nullptr, FALSE); ++round) {
    }
}

std::string executablePath() {
    gchar* path = g_file_read_link("/proc/self/exe", nullptr);
    std::string result = fromGtk(path);
    g_free(path);
    return result;
}

std::string workingFolder() {
    gchar* folder = g_get_current_dir();
    std::string result = fromGtk(folder);
    g_free(folder);
    return result;
}

} // namespace platform
