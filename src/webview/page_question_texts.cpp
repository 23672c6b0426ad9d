/*
 * Builds the French texts of the questions a page puts to the user. Addresses are parsed with
 * GLib's GUri into a lower-cased scheme, host and port, then reduced to a site or host string.
 * These strings are slotted into fixed sentences by a small %1/%2 filler. The sign-in, certificate
 * and permission texts each combine one address form with a phrase chosen from an enum. None of
 * the functions keeps any state.
 */
#include "webview/page_question_texts.h"

#include <glib.h>

namespace {

// Replaces every "%1" and "%2" of the pattern.
std::string filled(std::string pattern, const std::string& first, const std::string& second = {}) {
    // Builds a new string rather than replacing in place, so a %1 inside a substituted value, say
    // a realm of "50%1", is copied as it is and never expanded again. When no second value is
    // given, %2 vanishes. A % followed by anything else, or standing at the end, is kept.
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '%' && at + 1 < pattern.size() &&
            (pattern[at + 1] == '1' || pattern[at + 1] == '2')) {
            text += pattern[at + 1] == '1' ? first : second;
            // Steps over the digit just used, so "%1" adds one value and nothing more.
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

// The pieces of an address that siteOf and hostOf need. read stays false when GLib could not parse
// the address, and port stays -1 when none is named.
struct Address {
    std::string scheme;
    std::string host;
    int port = -1;
    bool read = false;
};

Address read(const std::string& address) {
    Address parts;
    // ENCODED keeps percent escapes as they are, NON_DNS keeps the host from being normalized as a
    // DNS name, and PARSE_RELAXED accepts addresses that are not strictly well formed.
    const auto flags =
        GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_NON_DNS | G_URI_FLAGS_PARSE_RELAXED);
    GUri* uri = g_uri_parse(address.c_str(), flags, nullptr);
    if (!uri) return parts;
    parts.read = true;
    // A parsed URI may have no scheme or host (null), which become empty strings here. The GUri is
    // released only after both are copied.
    parts.scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
    parts.host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
    parts.port = g_uri_get_port(uri);
    g_uri_unref(uri);
    for (char& c : parts.scheme)
        c = g_ascii_tolower(c);
    for (char& c : parts.host)
        c = g_ascii_tolower(c);
    return parts;
}

std::string withPort(const Address& parts) {
    // A host holding a colon is an IPv6 literal and gets its brackets back. Host "::1" with port
    // 8080 gives "[::1]:8080"; with no port it gives "[::1]".
    std::string host =
        parts.host.find(':') == std::string::npos ? parts.host : "[" + parts.host + "]";
    return parts.port == -1 ? host : host + ":" + std::to_string(parts.port);
}

} // namespace

std::string siteOf(const std::string& address) {
    const Address parts = read(address);
    if (!parts.read) return address;
    if (parts.host.empty()) return parts.scheme + ":";
    return parts.scheme + "://" + withPort(parts);
}

std::string hostOf(const std::string& address) {
    const Address parts = read(address);
    // Unlike siteOf, an address with no host is given back whole rather than cut to its scheme.
    if (!parts.read || parts.host.empty()) return address;
    return withPort(parts);
}

std::string signInText(const std::string& address, const std::string& realm,
                       const std::string& proxyHost) {
    std::string text =
        proxyHost.empty()
            ? filled("Le site %1 demande un nom d'utilisateur et un mot de passe.", siteOf(address))
            : filled("Le proxy %1 demande un nom d'utilisateur et un mot de passe pour aller sur "
                     "%2.",
                     proxyHost, siteOf(address));
    if (!realm.empty()) text += filled("\nIl indique : « %1 »", realm);
    // The unencrypted warning is only for a site asking on its own behalf. Any scheme other than
    // "https" adds it, and so does an unparsable address, whose scheme stays empty.
    if (proxyHost.empty() && read(address).scheme != "https")
        text += "\nLa connexion à ce site n'est pas chiffrée : le mot de passe peut être lu en "
                "chemin.";
    return text;
}

std::string certificateProblemText(CertificateProblem problem) {
    using P = CertificateProblem;
    switch (problem) {
    case P::UnexpectedKey:
        return "sa clé n'est pas celle attendue pour ce site";
    case P::OtherName:
        return "il a été établi pour un autre nom de site";
    case P::OutOfDate:
        return "il a expiré ou n'est pas encore valable";
    case P::UnknownAuthority:
        return "il n'est pas signé par une autorité de confiance";
    case P::ContainsErrors:
        return "il contient des erreurs";
    case P::RevocationUnknown:
        return "sa révocation ne peut pas être vérifiée";
    case P::Revoked:
        return "il a été révoqué";
    case P::Invalid:
        return "il n'est pas valable";
    case P::WeakSignature:
        return "sa signature est trop faible";
    case P::NameNotUnique:
        return "le nom du site n'est pas unique";
    case P::WeakKey:
        return "sa clé est trop faible";
    case P::NameNotCovered:
        return "il est établi pour un nom que son autorité ne couvre pas";
    case P::ValidTooLong:
        return "sa durée de validité est trop longue";
    case P::NotPublished:
        return "il n'est pas publié comme il se doit";
    case P::AuthorityDropped:
        return "son autorité n'est plus reconnue";
    case P::Interception:
        return "il sert à intercepter les connexions";
    case P::ObsoleteProtocol:
        return "le site utilise une version dépassée du chiffrement";
    // Unchecked leaves the switch for the generic text below, which also answers any value outside
    // the listed ones.
    case P::Unchecked:
        break;
    }
    return "il n'a pas pu être vérifié";
}

std::string certificateQuestion(const std::string& host, CertificateProblem problem) {
    // %1 appears twice, and both places receive the host.
    return filled("Le certificat de sécurité de %1 n'est pas fiable : %2.\n"
                  "Quelqu'un pourrait se faire passer pour ce site ou lire ce que vous "
                  "lui envoyez.\n\n"
                  "Continuer vers %1 malgré tout ?",
                  host, certificateProblemText(problem));
}

std::string certificateRefusal(const std::string& host, CertificateProblem problem) {
    return filled("Le certificat de sécurité de %1 n'est pas fiable : %2.\n"
                  "Ce site ne peut pas être affiché.",
                  host, certificateProblemText(problem));
}

std::string featureRequest(SiteFeature feature) {
    switch (feature) {
    case SiteFeature::Notifications:
        return "afficher des notifications";
    case SiteFeature::Location:
        return "connaître votre position";
    case SiteFeature::Microphone:
        return "utiliser votre micro";
    case SiteFeature::Camera:
        return "utiliser votre caméra";
    case SiteFeature::CameraAndMicrophone:
        return "utiliser votre caméra et votre micro";
    case SiteFeature::PointerLock:
        return "cacher le pointeur de la souris et le garder dans la page";
    case SiteFeature::Screen:
        return "voir votre écran";
    case SiteFeature::ScreenAndSound:
        return "voir votre écran et entendre le son de l'ordinateur";
    // Other leaves the switch and gets the empty text.
    case SiteFeature::Other:
        break;
    }
    return {};
}

std::string permissionQuestion(const std::string& origin, SiteFeature feature) {
    return filled("Le site %1 demande à %2.\n\nAutoriser ce site jusqu'à la fermeture du "
                  "navigateur ?",
                  siteOf(origin), featureRequest(feature));
}
