#pragma once

// A GLib warning or critical is a fault the guards should have prevented: under the fuzzer as in
// the replay, it aborts the run, so that the input is kept. Debug, info and plain messages go on
// to GLib's own writer.

#include <cstdio>
#include <cstdlib>
#include <glib.h>
#include <unistd.h>

// The message goes to the standard error as it was when this was first called, so that it shows
// even while a harness has the standard error caught. GLib takes one writer per process: this
// installs it once, however often it is called.
inline void failOnGlibMessages() {
    static const int shownOn = dup(STDERR_FILENO);
    static const bool installed = [] {
        g_log_set_writer_func(
            [](GLogLevelFlags level, const GLogField* fields, gsize count,
               gpointer data) -> GLogWriterOutput {
                constexpr int faults = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL |
                                       G_LOG_LEVEL_WARNING | G_LOG_FLAG_FATAL;
                if (!(level & faults)) return g_log_writer_default(level, fields, count, data);
                const char* text = "";
                for (gsize i = 0; i < count; ++i)
                    if (g_strcmp0(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
                        text = static_cast<const char*>(fields[i].value);
                dprintf(shownOn, "GLib message: %s\n", text);
                std::abort();
            },
            nullptr, nullptr);
        return true;
    }();
    (void)installed;
}
