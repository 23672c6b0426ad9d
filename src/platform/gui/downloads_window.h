#pragma once

// A small window of the program listing the downloads of the run, one row each: the file's name,
// where it goes and how far it is. It comes up (without taking the focus from the page) when a
// download starts or fails; the user may close it at any time, downloads go on.

#include <string>
#include <vector>

namespace platform {

// Makes the row of the download when new, else renews it; shows the window when asked.
void showDownloadRow(int download, const std::string& fileName, const std::string& place,
                     const std::string& state, bool bringWindowUp);

struct DownloadRow {
    std::string fileName;
    std::string place;
    std::string state;
};
// What the window lists, oldest first; empty when it was never opened.
std::vector<DownloadRow> downloadRows();
bool downloadsWindowShown();
// Closes the window and forgets its rows.
void closeDownloadsWindow();

} // namespace platform
