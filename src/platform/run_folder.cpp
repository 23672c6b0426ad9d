/*
 * Decides where the program runs from. An executable inside a bin folder with a matching share
 * data folder beside it counts as installed. In that case a private per-user folder is created
 * once, seeded with the picture files, and made the current folder. Otherwise the current folder
 * is left alone. The same installed test picks the browser's path, and command-line arguments
 * naming local files are turned into file addresses.
 */
#include "platform/run_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sys/stat.h>

namespace platform {

QStringList pictureFileNames() {
    return {QStringLiteral("index.png"), QStringLiteral("lecture2.png"),
            QStringLiteral("Orvelia Logo.bmp"), QStringLiteral("OrveliaIcon.ICO")};
}

QString installedDataFolder(const QString& executablePath) {
    const QDir bin = QFileInfo(executablePath).absoluteDir();
    // Only an executable inside a folder named bin counts as installed; the data folder must then
    // exist as ../share/… beside that bin folder.
    if (bin.dirName() != QLatin1String("bin")) return {};
    const QString data = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/orvelia")));
    return QFileInfo(data).isDir() ? data : QString();
}

QString browserExecutable(const QString& launcherPath) {
    const QFileInfo launcher(launcherPath);
    // The installed layout keeps the browser under libexec; any other layout keeps it beside the
    // launcher.
    if (!installedDataFolder(launcherPath).isEmpty())
        return QDir::cleanPath(launcher.absolutePath() +
                               QStringLiteral("/../libexec/orvelia/orvelia-browser"));
    return launcher.absolutePath() + QStringLiteral("/orvelia-browser");
}

QString runningExecutablePath() {
    // This link to the running binary exists on Linux; symLinkTarget gives an empty string when it
    // cannot be resolved.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString userFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or relative XDG_DATA_HOME is ignored, following the XDG rule, and ~/.local/share is
    // used instead.
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/orvelia");
}

bool prepareUserFolder(const QString& folder, const QString& dataFolder) {
    // An existing folder is used as it is and is never seeded again.
    if (QFileInfo(folder).isDir()) return true;
    if (!QDir().mkpath(QFileInfo(folder).absolutePath())) return false;
    // Made here, so an existing folder of the user (or a race with another start) is never
    // seeded over: mkdir fails on anything already there.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) return QFileInfo(folder).isDir();
    // Failed copies are ignored; the folder still counts as prepared.
    for (const QString& name : pictureFileNames())
        QFile::copy(dataFolder + '/' + name, folder + '/' + name); // never replaces a file
    return true;
}

QStringList withLocalFilesAsAddresses(const QStringList& arguments) {
    QStringList addresses;
    for (const QString& argument : arguments) {
        const QFileInfo file(argument);
        const bool localFile = !argument.contains(QLatin1String("://")) && file.isFile();
        addresses.push_back(localFile ? QUrl::fromLocalFile(file.absoluteFilePath()).toString()
                                      : argument);
    }
    return addresses;
}

bool enterRunFolder() {
    const QString data = installedDataFolder(runningExecutablePath());
    // Not installed: the current folder is kept, and this counts as success.
    if (data.isEmpty()) return true;
    const QString folder = userFolder();
    return prepareUserFolder(folder, data) && QDir::setCurrent(folder);
}

} // namespace platform
