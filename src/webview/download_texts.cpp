/*
 * Builds the French status texts of the downloads window: sizes in binary units with a decimal
 * comma, progress with a percentage when the total is known, and a reason for each failure.
 * sizeText feeds progressText, and frenchDecimal formats every size from Ko up.
 */
#include "webview/download_texts.h"

#include <cstdio>

namespace {

// French writes a decimal comma and groups thousands with a narrow no-break space.
std::string frenchDecimal(double value) {
    char digits[64];
    // One decimal, rounded: 1234.56 gives "1234.6", whole part "1234", one space inserted at 1,
    // result "1 234,6".
    std::snprintf(digits, sizeof digits, "%.1f", value);
    std::string text = digits;
    const std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    // Inserting from the right keeps the positions still to come unchanged.
    for (int at = int(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(std::size_t(at), "\u202f");
    return whole + "," + text.substr(point + 1);
}

} // namespace

std::string sizeText(std::int64_t bytes) {
    // Sizes below 1024, negative ones included, are whole bytes with no decimal.
    if (bytes < 1024) return std::to_string(bytes) + " octets";
    const char* const units[] = {"Ko", "Mo", "Go", "To"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // Example: 1258291 bytes is 1228.8 Ko, divided once more to 1.2, shown "1,2 Mo"; the unit
    // stops at To, and larger values keep growing there.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return frenchDecimal(value) + " " + units[unit];
}

std::string progressText(std::int64_t received, std::int64_t total) {
    // A total of zero or below counts as unknown.
    if (total <= 0) return "En cours : " + sizeText(received) + " reçus";
    // Counted in long double, so no size overflows.
    const auto percent = std::int64_t((long double)received * 100 / (long double)total);
    return "En cours : " + std::to_string(percent) + " % (" + sizeText(received) + " sur " +
           sizeText(total) + ")";
}

std::string finishedText() {
    return "Terminé";
}

std::string cancelledText() {
    return "Annulé, aucun fichier gardé";
}

std::string failureText(DownloadFailure failure) {
    // This default stays for NotSent, which breaks without setting one, and for any value outside
    // the listed ones.
    const char* reason = "le serveur n'a pas envoyé le fichier";
    switch (failure) {
    case DownloadFailure::FolderUnwritable:
        reason = "le dossier ne peut pas être écrit";
        break;
    case DownloadFailure::DiskFull:
        reason = "le disque est plein";
        break;
    case DownloadFailure::NameTooLong:
        reason = "le nom du fichier est trop long";
        break;
    case DownloadFailure::FileTooLarge:
        reason = "le fichier est trop grand pour le disque";
        break;
    case DownloadFailure::WriteFailed:
        reason = "le fichier n'a pas pu être écrit";
        break;
    case DownloadFailure::Blocked:
        reason = "le fichier a été bloqué";
        break;
    case DownloadFailure::ServerSilent:
        reason = "le serveur ne répond plus";
        break;
    case DownloadFailure::ServerUnreachable:
        reason = "le serveur est injoignable";
        break;
    case DownloadFailure::ConnectionBroken:
        reason = "la connexion a été interrompue avant la fin du fichier";
        break;
    case DownloadFailure::AccessRefused:
        reason = "le serveur refuse l'accès au fichier";
        break;
    case DownloadFailure::NotOnServer:
        reason = "le fichier n'existe pas sur le serveur";
        break;
    case DownloadFailure::BadCertificate:
        reason = "le certificat du serveur n'est pas valable";
        break;
    case DownloadFailure::NotSent:
        break;
    }
    return std::string("Échec : ") + reason + ", aucun fichier gardé";
}

std::string folderFailureText() {
    return "Échec : le dossier de téléchargement ne peut pas être créé";
}

std::string noFreeNameText() {
    return "Échec : aucun nom libre pour ce fichier dans le dossier";
}
