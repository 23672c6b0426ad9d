#pragma once

// The French texts of the questions a page puts to the user. Addresses are UTF-8 text as the
// engine gives them.

#include <string>

// "http://127.0.0.1:8080": the site an address belongs to, as the user knows it (scheme, host
// and port, without user name, path, query or fragment). An address that cannot be read is given
// back as it is.
std::string siteOf(const std::string& address);
// "127.0.0.1:8080": the host and port a page's dialogs are titled with; the whole address for a
// page with no host (a local file).
std::string hostOf(const std::string& address);

// A site (proxyHost empty) or a proxy asks for a user name and a password.
std::string signInText(const std::string& address, const std::string& realm,
                       const std::string& proxyHost);

// What is wrong with a site's certificate. Each engine sorts its own reasons.
enum class CertificateProblem {
    UnexpectedKey,
    OtherName,
    OutOfDate,
    UnknownAuthority,
    ContainsErrors,
    RevocationUnknown,
    Revoked,
    Invalid,
    WeakSignature,
    NameNotUnique,
    WeakKey,
    NameNotCovered,
    ValidTooLong,
    NotPublished,
    AuthorityDropped,
    Interception,
    ObsoleteProtocol,
    Unchecked,
};

// "il n'est pas signé par une autorité de confiance".
std::string certificateProblemText(CertificateProblem problem);
// The question whether to go on to the host despite the problem.
std::string certificateQuestion(const std::string& host, CertificateProblem problem);
// The message when the engine allows no going on.
std::string certificateRefusal(const std::string& host, CertificateProblem problem);

// What a site may ask to use.
enum class SiteFeature {
    Notifications,
    Location,
    Microphone,
    Camera,
    CameraAndMicrophone,
    PointerLock,
    Screen,
    ScreenAndSound,
    Other, // never granted
};

// "afficher des notifications": what a site asks to do; empty for a feature never granted.
std::string featureRequest(SiteFeature feature);
std::string permissionQuestion(const std::string& origin, SiteFeature feature);
