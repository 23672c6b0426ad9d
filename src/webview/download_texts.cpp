#include "webview/download_texts.h"

#include <QLocale>
#include <QWebEngineDownloadRequest>

using Request = QWebEngineDownloadRequest;

namespace {
// A reason the engine gives that its download request does not name: the server sent less than
// it announced.
constexpr int SERVER_CONTENT_LENGTH_MISMATCH = 38;
} // namespace

QString sizeText(qint64 bytes) {
    const QLocale french(QLocale::French);
    if (bytes < 1024) return QStringLiteral("%1 octets").arg(bytes);
    const char* const units[] = {"Ko", "Mo", "Go", "To"};
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return french.toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString progressText(qint64 received, qint64 total) {
    if (total <= 0) return QStringLiteral("En cours : %1 reçus").arg(sizeText(received));
    return QStringLiteral("En cours : %1 % (%2 sur %3)")
        .arg(received * 100 / total)
        .arg(sizeText(received), sizeText(total));
}

QString finishedText() {
    return QStringLiteral("Terminé");
}

QString cancelledText() {
    return QStringLiteral("Annulé, aucun fichier gardé");
}

QString failureText(int interruptReason) {
    QString reason;
    switch (interruptReason) {
    case Request::FileAccessDenied:
        reason = QStringLiteral("le dossier ne peut pas être écrit");
        break;
    case Request::FileNoSpace:
        reason = QStringLiteral("le disque est plein");
        break;
    case Request::FileNameTooLong:
        reason = QStringLiteral("le nom du fichier est trop long");
        break;
    case Request::FileTooLarge:
        reason = QStringLiteral("le fichier est trop grand pour le disque");
        break;
    case Request::FileFailed:
    case Request::FileTransientError:
    case Request::FileTooShort:
    case Request::FileHashMismatch:
        reason = QStringLiteral("le fichier n'a pas pu être écrit");
        break;
    case Request::FileVirusInfected:
    case Request::FileBlocked:
    case Request::FileSecurityCheckFailed:
        reason = QStringLiteral("le fichier a été bloqué");
        break;
    case Request::NetworkTimeout:
        reason = QStringLiteral("le serveur ne répond plus");
        break;
    case Request::NetworkServerDown:
    case Request::ServerUnreachable:
        reason = QStringLiteral("le serveur est injoignable");
        break;
    case Request::NetworkFailed:
    case Request::NetworkDisconnected:
    case SERVER_CONTENT_LENGTH_MISMATCH:
        reason = QStringLiteral("la connexion a été interrompue avant la fin du fichier");
        break;
    case Request::ServerUnauthorized:
    case Request::ServerForbidden:
        reason = QStringLiteral("le serveur refuse l'accès au fichier");
        break;
    case Request::ServerBadContent:
        reason = QStringLiteral("le fichier n'existe pas sur le serveur");
        break;
    case Request::ServerCertProblem:
        reason = QStringLiteral("le certificat du serveur n'est pas valable");
        break;
    default:
        reason = QStringLiteral("le serveur n'a pas envoyé le fichier");
        break;
    }
    return QStringLiteral("Échec : ") + reason + QStringLiteral(", aucun fichier gardé");
}

QString folderFailureText() {
    return QStringLiteral("Échec : le dossier de téléchargement ne peut pas être créé");
}

QString noFreeNameText() {
    return QStringLiteral("Échec : aucun nom libre pour ce fichier dans le dossier");
}
