#include "webview/downloads.h"

namespace webview {
namespace {

// The settings' download folder, read afresh at each download.
const std::string* givenFolder = nullptr;

} // namespace

void readDownloadFolderFrom(const std::string* folder) {
    givenFolder = folder;
}

std::string downloadFolderInUse() {
    return givenFolder ? *givenFolder : std::string();
}

} // namespace webview
