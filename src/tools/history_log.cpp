/*
 * Opens the history log for appending under HISTORY_LOG_FILE; each entry is then written through
 * that same number.
 */
#include "tools/history_log.h"

#include "browser/main_window.h"
#include "platform/io/files.h"

void openHistoryLog() {
    platform::openFile(HISTORY_LOG_FILE, HISTORY_FILE_NAME, platform::FileMode::Append);
}

void appendEntry(const std::string& address) {
    platform::writeText(HISTORY_LOG_FILE, address, true);
}
