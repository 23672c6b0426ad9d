#include "platform/io/run_folder.h"

#include "platform/text/qt/qt_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sys/stat.h>

namespace platform {

std::vector<std::string> pictureFileNames() {
    return {"index.png", "lecture2.png", "Orvelia Logo.bmp", "OrveliaIcon.ICO"};
}

std::string installedDataFolder(const std::string& executablePath) {
    const QDir bin = QFileInfo(qt(executablePath)).absoluteDir();
    if (bin.dirName() != QLatin1String("bin")) return {};
    const QString data = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/orvelia")));
    return QFileInfo(data).isDir() ? utf8(data) : std::string();
}

std::string browserExecutable(const std::string& launcherPath) {
    const QFileInfo launcher(qt(launcherPath));
    if (!installedDataFolder(launcherPath).empty())
        return utf8(QDir::cleanPath(launcher.absolutePath() +
                                    QStringLiteral("/../libexec/orvelia/orvelia-browser")));
    return utf8(launcher.absolutePath() + QStringLiteral("/orvelia-browser"));
}

std::string runningExecutablePath() {
    return utf8(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
}

std::string userFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return utf8(data + QStringLiteral("/orvelia"));
}

bool prepareUserFolder(const std::string& folderPath, const std::string& dataFolderPath) {
    const QString folder = qt(folderPath);
    const QString dataFolder = qt(dataFolderPath);
    if (QFileInfo(folder).isDir()) return true;
    if (!QDir().mkpath(QFileInfo(folder).absolutePath())) return false;
    // Made here, so an existing folder of the user (or a race with another start) is never
    // seeded over: mkdir fails on anything already there.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) return QFileInfo(folder).isDir();
    for (const std::string& name : pictureFileNames()) // never replaces a file
        QFile::copy(dataFolder + '/' + qt(name), folder + '/' + qt(name));
    return true;
}

std::vector<std::string> withLocalFilesAsAddresses(const std::vector<std::string>& arguments) {
    std::vector<std::string> addresses;
    for (const std::string& argument : arguments) {
        const QFileInfo file(qt(argument));
        const bool localFile = argument.find("://") == std::string::npos && file.isFile();
        addresses.push_back(
            localFile ? utf8(QUrl::fromLocalFile(file.absoluteFilePath()).toString()) : argument);
    }
    return addresses;
}

bool enterRunFolder() {
    const std::string data = installedDataFolder(runningExecutablePath());
    if (data.empty()) return true;
    const std::string folder = userFolder();
    return prepareUserFolder(folder, data) && QDir::setCurrent(qt(folder));
}

} // namespace platform
