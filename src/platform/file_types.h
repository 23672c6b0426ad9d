#pragma once

// What kind of document a local file is, judged as the desktop judges it.

#include <QString>

namespace platform {

// The file's type name ("text/html", "application/x-shellscript"), from its name and, where the
// name leaves it open, its content. "inode/directory" for a folder; empty when nothing is there.
QString localFileType(const QString& path);

} // namespace platform
