/*
 * Handles what a page asks the user. Sign-in is answered at once with a session credential.
 * Certificate errors and permission requests are queued, per host and per site and feature
 * respectively, and asked from an idle callback; notifications go to the tray message. Pending
 * questions live in static maps, so a later request with the same key joins the open question
 * instead of asking again. Permission answers stay in permissionAnswers for the rest of the run.
 * Waiting loads hold their view's control through HeldView, so an answer arriving after the view
 * went skips it.
 */
#include "webview/webkit/page_questions.h"

#include "platform/dialogs/page_dialogs.h"
#include "platform/gui/tray_icon.h"
#include "webview/notice_pages.h"
#include "webview/page_question_texts.h"
#include "webview/webkit/engine_view.h"
#include "webview/webkit/web_context.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace webview {
namespace {

// Title of the certificate and permission questions.
const std::string TITLE = "Orvelia";

// A reference to the view's control, so an answer given later finds the view or knows it went.
struct HeldView {
    // Takes a reference on the control so it outlives the view. view() gives null once the control
    // no longer has its EngineView, and waiting loads skip that case.
    explicit HeldView(EngineView* view) : control(GTK_WIDGET(g_object_ref(view->control))) {}
    // Moving leaves the source null so only one destructor unrefs; copying is deleted for the same
    // reason.
    HeldView(HeldView&& other) noexcept : control(std::exchange(other.control, nullptr)) {}
    HeldView(const HeldView&) = delete;
    ~HeldView() {
        if (control) g_object_unref(control);
    }
    EngineView* view() const { return engineViewOf(control); }
    GtkWidget* control;
};

// --- Sign-in ----------------------------------------------------------------------------------

// Answered at once. A cancel goes on without credentials, and the engine shows what the site
// sent with its refusal.
gboolean onAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    // Defaults to the page's address; a site request replaces it with the security origin's string
    // form when there is one.
    std::string address = pageAddress(view);
    std::string proxy;
    if (webkit_authentication_request_is_for_proxy(request)) {
        proxy = webkit_authentication_request_get_host(request);
        // A proxy is shown as host:port; for example, host proxy.local with port 3128 gives
        // proxy.local:3128.
        proxy += ":" + std::to_string(webkit_authentication_request_get_port(request));
    } else if (WebKitSecurityOrigin* origin =
                   webkit_authentication_request_get_security_origin(request)) {
        gchar* site = webkit_security_origin_to_string(origin);
        if (site) address = site;
        g_free(site);
        webkit_security_origin_unref(origin);
    }
    const char* realm = webkit_authentication_request_get_realm(request);
    std::string user;
    std::string password;
    if (!platform::pageSignIn("Orvelia - Identification",
                              signInText(address, realm ? realm : "", proxy), &user, &password)) {
        // Authenticating with no credential is the cancel described above.
        webkit_authentication_request_authenticate(request, nullptr);
        return TRUE;
    }
    // The credential is kept for the session only, and the local object is freed right after the
    // request is answered.
    WebKitCredential* credential = webkit_credential_new(user.c_str(), password.c_str(),
                                                         WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
    webkit_authentication_request_authenticate(request, credential);
    webkit_credential_free(credential);
    return TRUE;
}

// --- Certificates -----------------------------------------------------------------------------

CertificateProblem problemOf(GTlsCertificateFlags errors) {
    // The first matching flag in this order wins. For example, a certificate from an unknown
    // authority that has also expired is reported as UnknownAuthority. With no recognised flag the
    // result is Unchecked.
    if (errors & G_TLS_CERTIFICATE_UNKNOWN_CA) return CertificateProblem::UnknownAuthority;
    if (errors & G_TLS_CERTIFICATE_BAD_IDENTITY) return CertificateProblem::OtherName;
    if (errors & (G_TLS_CERTIFICATE_NOT_ACTIVATED | G_TLS_CERTIFICATE_EXPIRED))
        return CertificateProblem::OutOfDate;
    if (errors & G_TLS_CERTIFICATE_REVOKED) return CertificateProblem::Revoked;
    if (errors & G_TLS_CERTIFICATE_INSECURE) return CertificateProblem::WeakSignature;
    if (errors & G_TLS_CERTIFICATE_GENERIC_ERROR) return CertificateProblem::Invalid;
    return CertificateProblem::Unchecked;
}

struct WaitingLoad {
    HeldView view;
    std::string address;
};

struct CertificateQuestion {
    std::string host;
    GTlsCertificate* certificate = nullptr; // a reference of ours
    CertificateProblem problem = CertificateProblem::Unchecked;
    // Every load that met this host while the question was pending; each one is reloaded or given
    // an error page once the question is answered.
    std::vector<WaitingLoad> loads;
};

// One question a host, asked from the main loop rather than inside the engine's call; loads
// that meet the same host meanwhile wait for its answer.
std::map<std::string, CertificateQuestion>& certificateQuestions() {
    static std::map<std::string, CertificateQuestion> questions;
    return questions;
}

gboolean askAboutCertificate(gpointer data) {
    // The callback owns the heap host string, so it copies it and frees it first, before any
    // return path.
    const std::string host = *static_cast<std::string*>(data);
    delete static_cast<std::string*>(data);
    auto found = certificateQuestions().find(host);
    // The entry may already be gone if forgetPageAnswers emptied the map before this idle callback
    // ran.
    if (found == certificateQuestions().end()) return G_SOURCE_REMOVE;
    const bool accepted = platform::pageQuestion(
        TITLE, certificateQuestion(host, found->second.problem), "Continuer", "Annuler");
    // Taken out only now: loads meeting the host while the question is open joined it.
    found = certificateQuestions().find(host);
    // The entry can also vanish while the question is open, if forgetPageAnswers runs; that call
    // has then already released the certificate.
    if (found == certificateQuestions().end()) return G_SOURCE_REMOVE;
    // The entry is moved out and erased before the loads are handled, so a load that fails again
    // on this host starts a new question.
    CertificateQuestion question = std::move(found->second);
    certificateQuestions().erase(found);
    // Allowing the certificate on the shared context makes it hold for every view using that
    // context.
    if (accepted)
        webkit_web_context_allow_tls_certificate_for_host(sharedContext(), question.certificate,
                                                          host.c_str());
    for (const WaitingLoad& load : question.loads) {
        EngineView* view = load.view.view();
        // A load whose view went is skipped; HeldView still releases the control when question is
        // destroyed.
        if (!view) continue;
        // On accept, the original address is loaded again; on refusal, the error page is shown
        // under that address instead.
        if (accepted)
            webkit_web_view_load_uri(view->page, load.address.c_str());
        else
            webkit_web_view_load_alternate_html(
                view->page,
                loadErrorPage(host, "le certificat de sécurité du site n'est pas fiable : " +
                                        certificateProblemText(question.problem))
                    .c_str(),
                load.address.c_str(), nullptr);
    }
    // Releases the reference taken in onTlsErrors.
    g_object_unref(question.certificate);
    return G_SOURCE_REMOVE;
}

gboolean onTlsErrors(WebKitWebView*, gchar* failingUri, GTlsCertificate* certificate,
                     GTlsCertificateFlags errors, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    const std::string address = failingUri ? failingUri : "";
    GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
    // An address with no host to parse is keyed by the address itself, so repeated failures on it
    // still share one question.
    const std::string host = uri && g_uri_get_host(uri) ? g_uri_get_host(uri) : address;
    if (uri) g_uri_unref(uri);
    // try_emplace creates an empty question only for a new host; fresh says whether to fill it in
    // and schedule the asking.
    auto [found, fresh] = certificateQuestions().try_emplace(host);
    found->second.loads.push_back({HeldView(view), address});
    if (fresh) {
        found->second.host = host;
        // Only the first load's certificate and flags are kept; later loads on the same host reuse
        // them.
        found->second.certificate = G_TLS_CERTIFICATE(g_object_ref(certificate));
        found->second.problem = problemOf(errors);
        // askAboutCertificate frees this heap copy of the host.
        g_idle_add(askAboutCertificate, new std::string(host));
    }
    // TRUE stops the engine's own handling; the load waits here until the answer loads the address
    // again.
    return TRUE;
}

// --- Permissions ------------------------------------------------------------------------------

SiteFeature featureOf(WebKitPermissionRequest* request) {
    // Display capture is checked before camera and microphone, so a screen request with audio
    // gives ScreenAndSound whatever the video flag says. A media request naming no device falls
    // through to Other.
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return SiteFeature::Notifications;
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return SiteFeature::Location;
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return SiteFeature::PointerLock;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        const bool audio = webkit_user_media_permission_is_for_audio_device(media);
        if (webkit_user_media_permission_is_for_display_device(media))
            return audio ? SiteFeature::ScreenAndSound : SiteFeature::Screen;
        const bool video = webkit_user_media_permission_is_for_video_device(media);
        if (audio && video) return SiteFeature::CameraAndMicrophone;
        if (video) return SiteFeature::Camera;
        if (audio) return SiteFeature::Microphone;
    }
    return SiteFeature::Other;
}

using PermissionKey = std::pair<std::string, int>; // site, feature

// Answers are kept per site and feature for the rest of the run; forgetPageAnswers does not clear
// this map.
std::map<PermissionKey, bool>& permissionAnswers() {
    static std::map<PermissionKey, bool> answers;
    return answers;
}

struct PermissionQuestion {
    std::string origin;
    SiteFeature feature = SiteFeature::Other;
    std::vector<WebKitPermissionRequest*> requests; // references of ours
};

std::map<PermissionKey, PermissionQuestion>& permissionQuestions() {
    static std::map<PermissionKey, PermissionQuestion> questions;
    return questions;
}

void answer(WebKitPermissionRequest* request, bool granted) {
    if (granted)
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
}

gboolean askAboutPermission(gpointer data) {
    const PermissionKey key = *static_cast<PermissionKey*>(data);
    delete static_cast<PermissionKey*>(data);
    auto found = permissionQuestions().find(key);
    if (found == permissionQuestions().end()) return G_SOURCE_REMOVE;
    const bool granted = platform::pageQuestion(
        TITLE, permissionQuestion(found->second.origin, found->second.feature), "Autoriser",
        "Refuser");
    // The answer is stored before the requests are answered, so later requests for this key are
    // answered from it without asking.
    permissionAnswers()[key] = granted;
    found = permissionQuestions().find(key);
    // If forgetPageAnswers emptied the pending questions meanwhile, it has already denied these
    // requests.
    if (found == permissionQuestions().end()) return G_SOURCE_REMOVE;
    PermissionQuestion question = std::move(found->second);
    permissionQuestions().erase(found);
    for (WebKitPermissionRequest* request : question.requests) {
        answer(request, granted);
        // Drops the reference taken when the request joined the question.
        g_object_unref(request);
    }
    return G_SOURCE_REMOVE;
}

gboolean onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    const SiteFeature feature = featureOf(request);
    // A feature for which featureRequest gives no text is refused without asking.
    if (featureRequest(feature).empty()) {
        answer(request, false);
        return TRUE;
    }
    // The key pairs the site of the view's page address with the feature's int value.
    const std::string origin = siteOf(pageAddress(view));
    const PermissionKey key{origin, int(feature)};
    if (auto known = permissionAnswers().find(key); known != permissionAnswers().end()) {
        answer(request, known->second);
        return TRUE;
    }
    auto [found, fresh] = permissionQuestions().try_emplace(key);
    // Each joining request is referenced so it stays alive until the idle callback answers it.
    found->second.requests.push_back(WEBKIT_PERMISSION_REQUEST(g_object_ref(request)));
    if (fresh) {
        found->second.origin = origin;
        found->second.feature = feature;
        g_idle_add(askAboutPermission, new PermissionKey(key));
    }
    return TRUE;
}

// --- Notifications ----------------------------------------------------------------------------

gboolean onNotification(WebKitWebView*, WebKitNotification* notification, gpointer data) {
    auto* view = static_cast<EngineView*>(data);
    const char* title = webkit_notification_get_title(notification);
    const char* body = webkit_notification_get_body(notification);
    // A missing title or body becomes empty, and the body is followed by a line naming the site.
    platform::showTrayMessage(title ? title : "",
                              std::string(body ? body : "") + "\n" + siteOf(pageAddress(view)));
    // TRUE means the engine shows no notification of its own.
    return TRUE;
}

} // namespace

// Each handler gets the view as user data, so the view must outlive these connections.
void followPageQuestions(EngineView* view) {
    g_signal_connect(view->page, "authenticate", G_CALLBACK(onAuthenticate), view);
    g_signal_connect(view->page, "load-failed-with-tls-errors", G_CALLBACK(onTlsErrors), view);
    g_signal_connect(view->page, "permission-request", G_CALLBACK(onPermissionRequest), view);
    g_signal_connect(view->page, "show-notification", G_CALLBACK(onNotification), view);
}

void forgetPageAnswers() {
    // std::exchange empties the map before the loop runs. Waiting loads' controls are released by
    // HeldView when the moved-out map is destroyed.
    for (auto& [host, question] : std::exchange(certificateQuestions(), {}))
        g_object_unref(question.certificate);
    for (auto& [key, question] : std::exchange(permissionQuestions(), {}))
        for (WebKitPermissionRequest* request : question.requests) {
            // Pending requests are denied, keeping refusal as the default.
            webkit_permission_request_deny(request);
            g_object_unref(request);
        }
}

} // namespace webview
