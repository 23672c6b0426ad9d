#include "platform/file_types.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace platform {

QString localFileType(const QString& path) {
    const QFileInfo file(path);
    // The name alone would give a type to a file that is not there.
    if (path.isEmpty() || !file.exists()) return {};
    return QMimeDatabase().mimeTypeForFile(file).name();
}

} // namespace platform
