#pragma once

// Files the pages ask for (a link to a file, a response the engine cannot show, a link with a
// "download" attribute) are saved in the download folder without a question. While one is
// written it has a temporary name in that folder, and its final name only once it is complete;
// a download that fails or is cancelled leaves no file. The downloads window of the platform
// shows each one: its name, where it goes, how far it is, and why it failed.

#include <string>

namespace webview {

// Downloads are saved in the folder the text names when each one starts (relative to the working
// folder when not absolute, made when missing; empty for the user's download folder). The text
// stays its owner's, the settings record's: it must outlive every download. Without one, the
// user's download folder.
void readDownloadFolderFrom(const std::string* folder);
// The folder as given, which the next download goes to; empty for the user's download folder.
std::string downloadFolderInUse();
// The path a download to the path has while it is written (each engine adds its own suffix).
std::string temporaryDownloadPath(const std::string& path);

} // namespace webview
