#include "browser/external_browser.h"

#include "platform/file_types.h"
#include "platform/processes.h"

#include <QUrl>

namespace {

// Exact names: scripts and launchers are kinds of text/plain, and the desktop runs them.
bool shownByBrowsers(const QString& type) {
    static const QStringList shown = {
        "text/html",     "application/xhtml+xml",
        "text/plain",    "application/pdf",
        "image/png",     "image/jpeg",
        "image/gif",     "image/webp",
        "image/avif",    "image/bmp",
        "image/svg+xml", "image/vnd.microsoft.icon",
    };
    return shown.contains(type);
}

bool mayBeHandedOver(const QUrl& address) {
    if (!address.isValid()) return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("file") &&
           shownByBrowsers(platform::localFileType(address.toLocalFile()));
}

} // namespace

void openAddressInExternalBrowser(const QString& text) {
    const QUrl address(text);
    if (mayBeHandedOver(address)) platform::openWithDesktop(address.toString(QUrl::FullyEncoded));
}
