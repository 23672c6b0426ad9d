#include "webview/webkit/downloads.h"

#include "platform/gui/downloads_window.h"
#include "platform/io/download_files.h"
#include "platform/io/files.h"
#include "webview/download_names.h"
#include "webview/download_texts.h"
#include "webview/downloads.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace webview {
namespace {

struct Running {
    WebKitDownload* download = nullptr; // a reference of ours
    int row = 0;
    std::string folder;
    std::string name;    // empty until the destination is decided
    std::string shownAt; // where the window says it goes
    std::string path() const { return folder + "/" + name; }
};

std::vector<std::unique_ptr<Running>>& running() {
    static std::vector<std::unique_ptr<Running>> downloads;
    return downloads;
}

int nextRow = 1;

bool taken(const std::string& path) {
    return platform::fileExists(path) || platform::fileExists(temporaryDownloadPath(path)) ||
           std::any_of(running().begin(), running().end(),
                       [&](const auto& download) { return download->path() == path; });
}

// Stops following the download and forgets it; later reports of it change nothing.
void forget(Running* download) {
    g_signal_handlers_disconnect_by_data(download->download, download);
    g_object_unref(download->download);
    std::erase_if(running(), [&](const auto& entry) { return entry.get() == download; });
}

std::int64_t totalOf(WebKitDownload* download) {
    WebKitURIResponse* response = webkit_download_get_response(download);
    return response ? std::int64_t(webkit_uri_response_get_content_length(response)) : 0;
}

DownloadFailure failureOf(const GError* error) {
    if (!error) return DownloadFailure::NotSent;
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_NO_SPACE:
            return DownloadFailure::DiskFull;
        case G_IO_ERROR_PERMISSION_DENIED:
        case G_IO_ERROR_READ_ONLY:
            return DownloadFailure::FolderUnwritable;
        case G_IO_ERROR_FILENAME_TOO_LONG:
            return DownloadFailure::NameTooLong;
        case G_IO_ERROR_TIMED_OUT:
            return DownloadFailure::ServerSilent;
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
        case G_IO_ERROR_CONNECTION_REFUSED:
            return DownloadFailure::ServerUnreachable;
        default:
            return DownloadFailure::ConnectionBroken;
        }
    }
    if (error->domain == G_TLS_ERROR) return DownloadFailure::BadCertificate;
    if (error->domain == WEBKIT_DOWNLOAD_ERROR && error->code == WEBKIT_DOWNLOAD_ERROR_DESTINATION)
        return DownloadFailure::WriteFailed;
    return DownloadFailure::ConnectionBroken;
}

void showProgress(Running* download, bool bringWindowUp) {
    platform::showDownloadRow(
        download->row, download->name, download->path(),
        progressText(std::int64_t(webkit_download_get_received_data_length(download->download)),
                     totalOf(download->download)),
        bringWindowUp);
}

gboolean onDecideDestination(WebKitDownload* webDownload, gchar* suggested, gpointer data) {
    auto* download = static_cast<Running*>(data);
    const std::string name = safeDownloadName(suggested ? suggested : "");
    const std::string given = downloadFolderInUse();
    const std::string wanted = given.empty() ? platform::userDownloadFolder() : given;
    const std::string folder = platform::makeFolder(wanted);
    const auto refuse = [&](const std::string& place, const std::string& state) {
        platform::showDownloadRow(download->row, name, place, state, true);
        forget(download);
        webkit_download_cancel(webDownload);
        return TRUE;
    };
    if (folder.empty()) return refuse(wanted, folderFailureText());
    const std::string freeName = freeDownloadName(
        name, [&](const std::string& candidate) { return taken(folder + "/" + candidate); });
    if (freeName.empty()) return refuse(folder, noFreeNameText());
    download->folder = folder;
    download->name = freeName;
    // The old API of the engine takes a URI; a path only from 2.40 on.
    gchar* uri = g_filename_to_uri(download->path().c_str(), nullptr, nullptr);
    if (!uri) return refuse(folder, failureText(DownloadFailure::NameTooLong));
    webkit_download_set_allow_overwrite(webDownload, FALSE);
    webkit_download_set_destination(webDownload, uri);
    g_free(uri);
    showProgress(download, true);
    return TRUE;
}

// The engine makes the final file empty at once, to hold the name, and writes into the temporary
// one; this report may come after the engine already moved the whole file in. The folder shows
// the final name only once the file is whole: the name stays held in our list of running
// downloads, and the engine's move at the end makes the file again.
void onCreatedDestination(WebKitDownload*, gchar*, gpointer data) {
    auto* download = static_cast<Running*>(data);
    if (!download->name.empty())
        platform::dropNamePlaceholder(download->path(), temporaryDownloadPath(download->path()));
}

void onReceivedData(WebKitDownload*, guint64, gpointer data) {
    auto* download = static_cast<Running*>(data);
    if (!download->name.empty()) showProgress(download, false);
}

void onFailed(WebKitDownload*, GError* error, gpointer data) {
    auto* download = static_cast<Running*>(data);
    // The engine may keep what it had to resume later; this browser does not resume.
    if (!download->name.empty()) platform::deleteFile(temporaryDownloadPath(download->path()));
    const bool cancelled = error->domain == WEBKIT_DOWNLOAD_ERROR &&
                           error->code == WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER;
    const std::string name = download->name.empty() ? FALLBACK_DOWNLOAD_NAME : download->name;
    const std::string folder = download->folder.empty() ? downloadFolderInUse() : download->folder;
    platform::showDownloadRow(download->row, name, folder,
                              cancelled ? cancelledText() : failureText(failureOf(error)),
                              !cancelled);
    forget(download);
}

void onFinished(WebKitDownload* webDownload, gpointer data) {
    auto* download = static_cast<Running*>(data);
    // Less than the server announced is a failure, and no file is kept, whatever the engine says:
    // it reports a transfer the server broke off with a clean close as finished.
    const std::int64_t total = totalOf(webDownload);
    if (total > 0 && std::int64_t(webkit_download_get_received_data_length(webDownload)) < total) {
        platform::deleteFile(download->path());
        platform::deleteFile(temporaryDownloadPath(download->path()));
        platform::showDownloadRow(download->row, download->name, download->folder,
                                  failureText(DownloadFailure::ConnectionBroken), true);
    } else {
        platform::showDownloadRow(download->row, download->name, download->path(), finishedText(),
                                  false);
    }
    forget(download);
}

void onStarted(WebKitWebContext*, WebKitDownload* webDownload, gpointer) {
    auto download = std::make_unique<Running>();
    download->download = WEBKIT_DOWNLOAD(g_object_ref(webDownload));
    download->row = nextRow++;
    Running* followed = download.get();
    running().push_back(std::move(download));
    g_signal_connect(webDownload, "decide-destination", G_CALLBACK(onDecideDestination), followed);
    g_signal_connect(webDownload, "created-destination", G_CALLBACK(onCreatedDestination),
                     followed);
    g_signal_connect(webDownload, "received-data", G_CALLBACK(onReceivedData), followed);
    g_signal_connect(webDownload, "failed", G_CALLBACK(onFailed), followed);
    g_signal_connect(webDownload, "finished", G_CALLBACK(onFinished), followed);
}

} // namespace

void saveDownloadsOf(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(onStarted), nullptr);
}

void cancelDownloads() {
    while (!running().empty()) {
        Running* download = running().front().get();
        WebKitDownload* webDownload = WEBKIT_DOWNLOAD(g_object_ref(download->download));
        const std::string temporary =
            download->name.empty() ? std::string() : temporaryDownloadPath(download->path());
        forget(download);
        webkit_download_cancel(webDownload);
        g_object_unref(webDownload);
        if (!temporary.empty()) platform::deleteFile(temporary);
    }
    platform::closeDownloadsWindow();
}

// The engine writes into the final name plus this until the file is complete, then renames it.
std::string temporaryDownloadPath(const std::string& path) {
    return path + ".wkdownload";
}

} // namespace webview
