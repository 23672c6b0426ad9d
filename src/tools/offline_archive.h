#pragma once

// Saving the page shown for reading offline: its address downloaded again into the download
// folder, and a message saying where it went or that it could not be saved.

#include <string>

// The file name a page is saved under: its host and path made into one name of letters, digits,
// ".", "-" and "_" (anything else becomes "_"), never beginning with a dot, at most 200 bytes,
// with ".html" added when the path has no extension or ends in "/". An address with a query gets
// "-" and eight hexadecimal digits of it before the extension, the same for the same query, so
// that pages differing only there do not replace each other. Whatever the address, the name is
// one plain entry of a folder.
std::string archiveFileName(const std::string& address);

// Downloads the view's address into the folder the settings' one stands for (folderInEffect),
// made when missing, and shows the outcome in a message box.
void archiveCurrentPage(int view, const std::string& settingsFolder);
