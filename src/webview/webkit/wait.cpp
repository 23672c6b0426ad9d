/*
 * Blocks the caller while GLib's default main context runs, until a condition holds or a one-shot
 * timer fires, whichever comes first.
 */
#include "webview/webkit/wait.h"

#include <glib.h>

namespace webview {

bool waitUntil(const std::function<bool()>& done, int deadlineMs) {
    bool expired = false;
    const guint deadline = g_timeout_add(
        guint(deadlineMs < 0 ? 0 : deadlineMs),
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &expired);
    bool held = done();
    while (!held && !expired) {
        g_main_context_iteration(nullptr, TRUE);
        held = done();
    }
    // A timer that has not fired is removed here, because its callback writes into expired, which
    // is gone once this returns.
    if (!expired) g_source_remove(deadline);
    return held;
}

} // namespace webview
