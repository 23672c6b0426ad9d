/*
 * Turns a failed load into an error page of ours. followLoadErrors hooks onLoadFailed to the
 * page's load-failed signal, with the view as user data. onLoadFailed ignores the failures
 * meansNothing lists. For the others it builds the page from the failing address's host and the
 * French reason loadFailureReason picks from the error's domain and code, then loads that page as
 * alternate HTML under the failing address.
 */
#include "webview/webkit/load_errors.h"

#include "webview/notice_pages.h"
#include "webview/page_question_texts.h"
#include "webview/webkit/engine_view.h"

#include <cstring>

namespace webview {
namespace {

// Failures that are no failure to the user: a load replaced by another or stopped, a response
// saved as a download, media handed to the player.
bool meansNothing(const GError* error) {
    // Each case needs both the domain and the code to match; any other code in the same domain
    // counts as a real failure and gets an error page.
    return (error->domain == WEBKIT_NETWORK_ERROR &&
            error->code == WEBKIT_NETWORK_ERROR_CANCELLED) ||
           (error->domain == WEBKIT_POLICY_ERROR &&
            error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
           (error->domain == WEBKIT_PLUGIN_ERROR &&
            error->code == WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD) ||
           g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

gboolean onLoadFailed(WebKitWebView* page, WebKitLoadEvent, gchar* failingUri, GError* error,
                      gpointer data) {
    // A null error or an ignorable one returns FALSE, which leaves the failure to other handlers
    // and to the engine's default handling.
    if (!error || meansNothing(error)) return FALSE;
    // A null failing URI becomes an empty address, which is then also the alternate page's base.
    const std::string address = failingUri ? failingUri : "";
    const std::string host = hostOf(address);
    // When hostOf returns the address unchanged, the page gets an empty host rather than repeating
    // the whole address as a host.
    const std::string html =
        loadErrorPage(host == address ? std::string() : host, loadFailureReason(error));
    // The failing address is passed as the base URI, so the view keeps it as its address.
    webkit_web_view_load_alternate_html(page, html.c_str(), address.c_str(), nullptr);
    static_cast<EngineView*>(data)->errorPageComing = true;
    // Returning TRUE marks the failure as handled, so the engine shows no error page of its own.
    return TRUE;
}

} // namespace

void followLoadErrors(EngineView* view) {
    // The view pointer is the handler's user data, so the view must outlive this connection.
    g_signal_connect(view->page, "load-failed", G_CALLBACK(onLoadFailed), view);
}

// Domains are checked in a fixed order, resolver first. For example, a G_IO_ERROR with code
// TIMED_OUT gives "le serveur ne répond pas", while an I/O code not listed gives the
// interrupted-connection reason.
std::string loadFailureReason(const GError* error) {
    // The engine passes on the network library's errors under their own domains.
    const char* domain = g_quark_to_string(error->domain);
    // The substring test also catches resolver errors reported under another domain whose quark
    // name contains "resolver".
    if (error->domain == G_RESOLVER_ERROR || std::strstr(domain, "resolver"))
        return "l'adresse du serveur est introuvable";
    if (error->domain == G_TLS_ERROR) return "la connexion sécurisée au serveur a échoué";
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CONNECTION_REFUSED:
            return "le serveur refuse la connexion";
        case G_IO_ERROR_TIMED_OUT:
            return "le serveur ne répond pas";
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return "le serveur est injoignable";
        case G_IO_ERROR_NOT_FOUND:
            return "le fichier n'existe pas";
        case G_IO_ERROR_PERMISSION_DENIED:
            return "le fichier ne peut pas être lu";
        default:
            return "la connexion au serveur a été interrompue";
        }
    }
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        switch (error->code) {
        case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL:
            return "ce genre d'adresse n'est pas pris en charge";
        case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
            return "le fichier n'existe pas";
        default:
            return "la connexion au serveur a échoué";
        }
    }
    if (error->domain == WEBKIT_POLICY_ERROR) {
        switch (error->code) {
        case WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT:
            return "ce port est interdit aux pages web";
        case WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI:
            return "cette adresse ne peut pas être affichée";
        default:
            return "cette page ne peut pas être affichée";
        }
    }
    // Any domain not listed above ends here, including plugin errors other than the one
    // meansNothing skips.
    return "la page n'a pas pu être chargée";
}

} // namespace webview
