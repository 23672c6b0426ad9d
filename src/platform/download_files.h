#pragma once

// The few file operations around files the web engine writes itself.

#include <QString>

namespace platform {

// The folder as an absolute path, relative ones taken from the working folder; made with its
// parents when missing. Empty when it cannot be made or is no folder.
QString makeFolder(const QString& folder);
// Deletes the file if there is one; a folder of that name is left alone.
void removeFile(const QString& path);

} // namespace platform
