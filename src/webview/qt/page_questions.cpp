/*
 * Answers the questions a page raises: sign-in for a site or a proxy, certificate errors, and
 * requests to use a device or feature. Each question goes to the user through the platform's
 * dialogs. Certificate acceptances and permission answers are kept in function-local static tables
 * for the rest of the run, keyed by host plus certificate digest, or by origin plus feature. A
 * request that arrives while the same question is pending joins a waiting list instead of asking
 * again. The one question runs later from the event loop, and its answer settles every request in
 * the list.
 */
#include "webview/qt/page_questions.h"
#include "platform/text/qt/qt_text.h"

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/page_dialogs.h"
#include "webview/page_question_texts.h"

#include <QAuthenticator>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <map>
#include <vector>

using CertificateError = QWebEngineCertificateError;
using Feature = QWebEnginePage::Feature;

namespace webview {
namespace {

const std::string TITLE = "Orvelia";

// Any type not listed falls out of the switch to Unchecked, so an engine type unknown here still
// gets a question.
CertificateProblem problemOf(CertificateError::Type type) {
    using Type = CertificateError::Type;
    using P = CertificateProblem;
    switch (type) {
    case Type::SslPinnedKeyNotInCertificateChain:
        return P::UnexpectedKey;
    case Type::CertificateCommonNameInvalid:
        return P::OtherName;
    case Type::CertificateDateInvalid:
        return P::OutOfDate;
    case Type::CertificateAuthorityInvalid:
        return P::UnknownAuthority;
    case Type::CertificateContainsErrors:
        return P::ContainsErrors;
    case Type::CertificateNoRevocationMechanism:
    case Type::CertificateUnableToCheckRevocation:
        return P::RevocationUnknown;
    case Type::CertificateRevoked:
        return P::Revoked;
    case Type::CertificateInvalid:
        return P::Invalid;
    case Type::CertificateWeakSignatureAlgorithm:
        return P::WeakSignature;
    case Type::CertificateNonUniqueName:
        return P::NameNotUnique;
    case Type::CertificateWeakKey:
        return P::WeakKey;
    case Type::CertificateNameConstraintViolation:
        return P::NameNotCovered;
    case Type::CertificateValidityTooLong:
        return P::ValidTooLong;
    case Type::CertificateTransparencyRequired:
        return P::NotPublished;
    case Type::CertificateSymantecLegacy:
        return P::AuthorityDropped;
    case Type::CertificateKnownInterceptionBlocked:
        return P::Interception;
    case Type::SslObsoleteVersion:
        return P::ObsoleteProtocol;
    }
    return P::Unchecked;
}

// Any feature not listed becomes Other; onPermissionRequested refuses, without asking, every
// feature whose request text is empty.
SiteFeature featureOf(Feature feature) {
    switch (feature) {
    case Feature::Notifications:
        return SiteFeature::Notifications;
    case Feature::Geolocation:
        return SiteFeature::Location;
    case Feature::MediaAudioCapture:
        return SiteFeature::Microphone;
    case Feature::MediaVideoCapture:
        return SiteFeature::Camera;
    case Feature::MediaAudioVideoCapture:
        return SiteFeature::CameraAndMicrophone;
    case Feature::MouseLock:
        return SiteFeature::PointerLock;
    case Feature::DesktopVideoCapture:
        return SiteFeature::Screen;
    case Feature::DesktopAudioVideoCapture:
        return SiteFeature::ScreenAndSound;
    }
    return SiteFeature::Other;
}

std::string addressOf(const QUrl& url) {
    return platform::utf8(url.toString(QUrl::FullyEncoded));
}

// --- Sign-in ----------------------------------------------------------------------------------

// Answered at once: the engine needs the answer before the signal returns. A cancel leaves the
// authenticator empty, and the engine shows what the site sent with its refusal.
void signIn(const QUrl& address, QAuthenticator* authenticator, const QString& proxyHost) {
    std::string user;
    std::string password;
    // The proxy host is empty for a site's own sign-in, because answerPageQuestions passes an
    // empty string there.
    const std::string text = signInText(addressOf(address), platform::utf8(authenticator->realm()),
                                        platform::utf8(proxyHost));
    if (!platform::pageSignIn("Orvelia - Identification", text, &user, &password)) {
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(platform::qt(user));
    authenticator->setPassword(platform::qt(password));
}

// --- Certificates -----------------------------------------------------------------------------

// A host with the certificate it showed, once the user chose to go on.
QSet<QString>& acceptedCertificates() {
    // This set only grows, so a host and certificate once accepted are never asked about again
    // during the run.
    static QSet<QString> accepted;
    return accepted;
}

// Errors waiting for the answer of the one question asked about their host and certificate.
std::map<QString, std::vector<CertificateError>>& waitingErrors() {
    static std::map<QString, std::vector<CertificateError>> waiting;
    return waiting;
}

// The key has the form "<host> <64 hex digits of the leaf certificate's SHA-256>". An empty chain
// leaves only the host and a space, so all chainless errors from one host share one answer.
QString certificateKey(const CertificateError& error) {
    const QList<QSslCertificate> chain = error.certificateChain();
    const QByteArray digest =
        chain.isEmpty() ? QByteArray() : chain.first().digest(QCryptographicHash::Sha256).toHex();
    return error.url().host() + QLatin1Char(' ') + QString::fromLatin1(digest);
}

// The waiting list is taken only after the dialog returns, so errors that joined while it was open
// get the same answer.
void askAboutCertificate(const QString& key, const QString& host, CertificateError::Type type) {
    const bool accepted = platform::pageQuestion(
        TITLE, certificateQuestion(platform::utf8(host), problemOf(type)), "Continuer", "Annuler");
    if (accepted) acceptedCertificates().insert(key);
    // The entry is moved out and erased before the errors are settled. An error arriving for this
    // key afterwards then starts a fresh question or is accepted from the set, instead of joining
    // a list nothing will answer.
    std::vector<CertificateError> waiting = std::move(waitingErrors()[key]);
    waitingErrors().erase(key);
    for (CertificateError& error : waiting) {
        if (accepted)
            error.acceptCertificate();
        else
            error.rejectCertificate();
    }
}

void onCertificateError(CertificateError error) {
    const QString host = error.url().host();
    // An error the engine forbids overriding is refused at once and only reported. The message box
    // waits for the event loop so it is not shown inside the engine's call.
    if (!error.isOverridable()) {
        error.rejectCertificate();
        const std::string text = certificateRefusal(platform::utf8(host), problemOf(error.type()));
        QTimer::singleShot(0, [text] { platform::messageBox(TITLE, text); });
        return;
    }
    const QString key = certificateKey(error);
    // Only acceptances are remembered; after a refusal, the next error for the same key asks
    // again.
    if (acceptedCertificates().contains(key)) {
        error.acceptCertificate();
        return;
    }
    // The question is asked from the event loop, not inside the engine's call.
    error.defer();
    std::vector<CertificateError>& waiting = waitingErrors()[key];
    waiting.push_back(error);
    // Only the first error for a key schedules the question. The question shows that first error's
    // type, even if later errors under the same key differ.
    if (waiting.size() > 1) return;
    QTimer::singleShot(0,
                       [key, host, type = error.type()] { askAboutCertificate(key, host, type); });
}

// --- Permissions ------------------------------------------------------------------------------

using PermissionKey = std::pair<QString, int>; // origin, feature

// Both grants and refusals are kept, so each origin is asked once per feature per run.
std::map<PermissionKey, bool>& permissionAnswers() {
    static std::map<PermissionKey, bool> answers;
    return answers;
}

// The pages are guarded pointers, so a page destroyed while the dialog is open is skipped rather
// than answered.
std::map<PermissionKey, std::vector<QPointer<QWebEnginePage>>>& waitingPages() {
    static std::map<PermissionKey, std::vector<QPointer<QWebEnginePage>>> waiting;
    return waiting;
}

void answerPermission(QWebEnginePage* page, const QUrl& origin, Feature feature, bool granted) {
    page->setFeaturePermission(origin, feature,
                               granted ? QWebEnginePage::PermissionGrantedByUser
                                       : QWebEnginePage::PermissionDeniedByUser);
}

void askAboutPermission(const PermissionKey& key, const QUrl& origin, Feature feature) {
    const bool granted = platform::pageQuestion(
        TITLE, permissionQuestion(addressOf(origin), featureOf(feature)), "Autoriser", "Refuser");
    // The answer is recorded before the waiting pages are served, so any request arriving from
    // here on is answered from the table.
    permissionAnswers()[key] = granted;
    std::vector<QPointer<QWebEnginePage>> waiting = std::move(waitingPages()[key]);
    waitingPages().erase(key);
    for (const QPointer<QWebEnginePage>& page : waiting)
        if (page) answerPermission(page, origin, feature, granted);
}

void onPermissionRequested(QWebEnginePage* page, const QUrl& origin, Feature feature) {
    if (featureRequest(featureOf(feature)).empty()) {
        answerPermission(page, origin, feature, false);
        return;
    }
    // The key uses the origin's default string form, while the question shows the fully encoded
    // form.
    const PermissionKey key{origin.toString(), int(feature)};
    if (auto answer = permissionAnswers().find(key); answer != permissionAnswers().end()) {
        answerPermission(page, origin, feature, answer->second);
        return;
    }
    // As with certificates, only the first page waiting on a key schedules the question. The
    // others are answered when it returns.
    auto& waiting = waitingPages()[key];
    waiting.push_back(page);
    if (waiting.size() > 1) return;
    QTimer::singleShot(0, [key, origin, feature] { askAboutPermission(key, origin, feature); });
}

} // namespace

// Each connection uses the page as its context, so it ends when the page is destroyed. Proxy
// sign-in connects signIn directly, with the proxy host as its third argument.
void answerPageQuestions(QWebEnginePage* page) {
    QObject::connect(page, &QWebEnginePage::authenticationRequired, page,
                     [](const QUrl& address, QAuthenticator* authenticator) {
                         signIn(address, authenticator, QString());
                     });
    QObject::connect(page, &QWebEnginePage::proxyAuthenticationRequired, page, &signIn);
    QObject::connect(page, &QWebEnginePage::certificateError, page, &onCertificateError);
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [page](const QUrl& origin, Feature feature) {
                         onPermissionRequested(page, origin, feature);
                     });
}

} // namespace webview
