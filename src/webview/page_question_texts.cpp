#include "webview/page_question_texts.h"

using Type = QWebEngineCertificateError::Type;
using Feature = QWebEnginePage::Feature;

QString siteOf(const QUrl& address) {
    return address
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                  QUrl::RemoveFragment)
        .toString();
}

QString signInText(const QUrl& address, const QString& realm, const QString& proxyHost) {
    QString text = proxyHost.isEmpty()
                       ? QStringLiteral("Le site %1 demande un nom d'utilisateur et un mot de "
                                        "passe.")
                             .arg(siteOf(address))
                       : QStringLiteral("Le proxy %1 demande un nom d'utilisateur et un mot de "
                                        "passe pour aller sur %2.")
                             .arg(proxyHost, siteOf(address));
    if (!realm.isEmpty()) text += QStringLiteral("\nIl indique : « %1 »").arg(realm);
    if (proxyHost.isEmpty() && address.scheme() != QLatin1String("https"))
        text += QStringLiteral("\nLa connexion à ce site n'est pas chiffrée : le mot de passe "
                               "peut être lu en chemin.");
    return text;
}

QString certificateProblem(Type type) {
    switch (type) {
    case Type::SslPinnedKeyNotInCertificateChain:
        return QStringLiteral("sa clé n'est pas celle attendue pour ce site");
    case Type::CertificateCommonNameInvalid:
        return QStringLiteral("il a été établi pour un autre nom de site");
    case Type::CertificateDateInvalid:
        return QStringLiteral("il a expiré ou n'est pas encore valable");
    case Type::CertificateAuthorityInvalid:
        return QStringLiteral("il n'est pas signé par une autorité de confiance");
    case Type::CertificateContainsErrors:
        return QStringLiteral("il contient des erreurs");
    case Type::CertificateNoRevocationMechanism:
    case Type::CertificateUnableToCheckRevocation:
        return QStringLiteral("sa révocation ne peut pas être vérifiée");
    case Type::CertificateRevoked:
        return QStringLiteral("il a été révoqué");
    case Type::CertificateInvalid:
        return QStringLiteral("il n'est pas valable");
    case Type::CertificateWeakSignatureAlgorithm:
        return QStringLiteral("sa signature est trop faible");
    case Type::CertificateNonUniqueName:
        return QStringLiteral("le nom du site n'est pas unique");
    case Type::CertificateWeakKey:
        return QStringLiteral("sa clé est trop faible");
    case Type::CertificateNameConstraintViolation:
        return QStringLiteral("il est établi pour un nom que son autorité ne couvre pas");
    case Type::CertificateValidityTooLong:
        return QStringLiteral("sa durée de validité est trop longue");
    case Type::CertificateTransparencyRequired:
        return QStringLiteral("il n'est pas publié comme il se doit");
    case Type::CertificateSymantecLegacy:
        return QStringLiteral("son autorité n'est plus reconnue");
    case Type::CertificateKnownInterceptionBlocked:
        return QStringLiteral("il sert à intercepter les connexions");
    case Type::SslObsoleteVersion:
        return QStringLiteral("le site utilise une version dépassée du chiffrement");
    }
    return QStringLiteral("il n'a pas pu être vérifié");
}

QString certificateQuestion(const QString& host, Type type) {
    return QStringLiteral("Le certificat de sécurité de %1 n'est pas fiable : %2.\n"
                          "Quelqu'un pourrait se faire passer pour ce site ou lire ce que vous "
                          "lui envoyez.\n\n"
                          "Continuer vers %1 malgré tout ?")
        .arg(host, certificateProblem(type));
}

QString certificateRefusal(const QString& host, Type type) {
    return QStringLiteral("Le certificat de sécurité de %1 n'est pas fiable : %2.\n"
                          "Ce site ne peut pas être affiché.")
        .arg(host, certificateProblem(type));
}

QString featureRequest(Feature feature) {
    switch (feature) {
    case Feature::Notifications:
        return QStringLiteral("afficher des notifications");
    case Feature::Geolocation:
        return QStringLiteral("connaître votre position");
    case Feature::MediaAudioCapture:
        return QStringLiteral("utiliser votre micro");
    case Feature::MediaVideoCapture:
        return QStringLiteral("utiliser votre caméra");
    case Feature::MediaAudioVideoCapture:
        return QStringLiteral("utiliser votre caméra et votre micro");
    case Feature::MouseLock:
        return QStringLiteral("cacher le pointeur de la souris et le garder dans la page");
    case Feature::DesktopVideoCapture:
        return QStringLiteral("voir votre écran");
    case Feature::DesktopAudioVideoCapture:
        return QStringLiteral("voir votre écran et entendre le son de l'ordinateur");
    }
    return {};
}

QString permissionQuestion(const QUrl& origin, Feature feature) {
    return QStringLiteral("Le site %1 demande à %2.\n\nAutoriser ce site jusqu'à la fermeture du "
                          "navigateur ?")
        .arg(siteOf(origin), featureRequest(feature));
}
