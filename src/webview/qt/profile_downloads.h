#pragma once

// The engine's side of the downloads (downloads.h). Inside webview/ only.

class QWebEngineProfile;

namespace webview {

// Saves every download the profile's pages ask for.
void saveDownloadsOf(QWebEngineProfile* profile);
// Cancels every running download and closes the downloads window; no download leaves a file,
// under its final name or its temporary one.
void cancelDownloads();

} // namespace webview
