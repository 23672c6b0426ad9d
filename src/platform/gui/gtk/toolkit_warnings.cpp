/*
 * Sends GLib and GTK warnings, criticals and errors to a function the program sets, and passes all
 * other log messages, or all of them while none is set, to GLib's default writer.
 */
#include "platform/gui/toolkit_warnings.h"

#include <glib.h>

namespace platform {
namespace {

void (*reportWarning)(const std::string&) = nullptr;

// Takes only fields with a negative length, which GLib uses for NUL-terminated strings; gives the
// first match, or null.
const char* fieldText(const GLogField* fields, gsize count, const char* key) {
    for (gsize i = 0; i < count; ++i)
        if (g_strcmp0(fields[i].key, key) == 0 && fields[i].length < 0)
            return static_cast<const char*>(fields[i].value);
    return nullptr;
}

GLogWriterOutput handOn(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    const bool warning = level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    if (!warning || !reportWarning) return g_log_writer_default(level, fields, count, data);
    const char* domain = fieldText(fields, count, "GLIB_DOMAIN");
    const char* message = fieldText(fields, count, "MESSAGE");
    // Example: domain "Gtk" and message "m" give "Gtk: m"; with no domain the message alone, with
    // no message an empty text.
    std::string text = domain ? std::string(domain) + ": " : std::string();
    text += message ? message : "";
    reportWarning(text);
    return G_LOG_WRITER_HANDLED;
}

} // namespace

void reportToolkitWarningsTo(void (*report)(const std::string& message)) {
    // A null function sends every message back to GLib's default writer.
    reportWarning = report;
    // GLib takes one writer per process: it is set once and hands on to whoever listens now.
    static const bool installed = [] {
        g_log_set_writer_func(handOn, nullptr, nullptr);
        return true;
    }();
    (void)installed;
}

} // namespace platform
