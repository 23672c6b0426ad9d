#pragma once

// Waiting for the engine's asynchronous answers with a deadline, never for ever. Inside webview/
// only.

#include <functional>

namespace webview {

// Runs GLib's default main context until done() holds or the time is up; done() is asked before
// each pass. True when done() held.
bool waitUntil(const std::function<bool()>& done, int deadlineMs);

} // namespace webview
