#pragma once

// Files the pages ask for (a link to a file, a response the engine cannot show, a link with a
// "download" attribute) are saved in the download folder without a question. While one is
// written it has a temporary name in that folder, and its final name only once it is complete;
// a download that fails or is cancelled leaves no file. The downloads window of the platform
// shows each one: its name, where it goes, how far it is, and why it failed.

#include <QString>

class QWebEngineProfile;

// The folder downloads are saved in from now on (relative to the working folder when not
// absolute, made when missing); an empty text stands for the user's download folder.
void setDownloadFolder(const QString& folder);
QString downloadFolderInUse();

namespace webview {

// Saves every download the profile's pages ask for.
void saveDownloadsOf(QWebEngineProfile* profile);
// Cancels every running download and closes the downloads window; no download leaves a file,
// under its final name or its temporary one.
void cancelDownloads();

} // namespace webview
