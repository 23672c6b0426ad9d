#pragma once

// The engine's side of the downloads (webview/downloads.h). Inside webview/ only.

#include <webkit2/webkit2.h>

namespace webview {

// Saves every download the context's pages ask for.
void saveDownloadsOf(WebKitWebContext* context);
// Cancels every running download and closes the downloads window; no download leaves a file,
// under its final name or its temporary one.
void cancelDownloads();

} // namespace webview
