#include "platform/io/file_types.h"

#include "platform/text/qt/qt_text.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace platform {

std::string localFileType(const std::string& path) {
    const QFileInfo file(qt(path));
    // The name alone would give a type to a file that is not there.
    if (path.empty() || !file.exists()) return {};
    return utf8(QMimeDatabase().mimeTypeForFile(file).name());
}

std::string localFileOfAddress(const std::string& address) {
    const QUrl url(qt(address));
    return url.isValid() && url.isLocalFile() ? utf8(url.toLocalFile()) : std::string();
}

} // namespace platform
