#include "platform/io/download_files.h"

#include "platform/text/qt/qt_text.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

std::string makeFolder(const std::string& folder) {
    const QString path = QDir(qt(folder)).absolutePath();
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) return {};
    return utf8(path);
}

} // namespace platform
