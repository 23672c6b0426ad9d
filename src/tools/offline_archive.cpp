#include "tools/offline_archive.h"

#include "platform/dialogs.h"
#include "platform/http_download.h"
#include "webview/web_view.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype MAX_NAME_BYTES = 200;
const QString HTML_EXTENSION = QStringLiteral(".html");

// Host and path of the address: after "://", without user information, port, query or fragment.
QString hostAndPath(const QString& address) {
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    QString rest = schemeEnd < 0 ? address : address.mid(schemeEnd + 3);
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0) rest.truncate(end);
    qsizetype pathStart = rest.indexOf(QLatin1Char('/'));
    if (pathStart < 0) pathStart = rest.size();
    QString authority = rest.left(pathStart);
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    authority.truncate(authority.indexOf(QLatin1Char(':')) < 0
                           ? authority.size()
                           : authority.indexOf(QLatin1Char(':')));
    const QString path = rest.mid(pathStart);
    return authority + (path.isEmpty() ? QStringLiteral("/") : path);
}

bool safe(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
           u == '-' || u == '_';
}

} // namespace

QString archiveFileName(const QString& address) {
    const QString source = hostAndPath(address);
    const QString lastSegment = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
    const bool needsExtension = !lastSegment.contains(QLatin1Char('.'));
    QString name;
    for (QChar c : source)
        name += safe(c) ? c : QLatin1Char('_');
    // A leading dot would hide the file, or name the folder itself or its parent.
    for (qsizetype i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    const qsizetype room = MAX_NAME_BYTES - (needsExtension ? HTML_EXTENSION.size() : 0);
    name.truncate(room);
    if (needsExtension) name += HTML_EXTENSION;
    return name;
}

void archiveCurrentPage(int view, const QString& downloadFolder) {
    const QString address = currentAddress(view);
    const bool endsWithSeparator =
        downloadFolder.endsWith(QLatin1Char('/')) || downloadFolder.endsWith(QLatin1Char('\\'));
    const QString target = downloadFolder + (endsWithSeparator ? QString() : QStringLiteral("/")) +
                           archiveFileName(address);
    if (platform::downloadToFile(address, target) != 0)
        platform::messageBox(QStringLiteral("Orvelia"),
                             address +
                                 QStringLiteral("\nCette page va être archivée en mode lecture."
                                                "\nChemin : ") +
                                 target);
    else
        platform::messageBox(QStringLiteral("Orvelia"),
                             QStringLiteral("Impossible de télécharger ") + address);
}
