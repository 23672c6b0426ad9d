#include "webview/downloads.h"

#include "platform/download_files.h"
#include "platform/downloads_window.h"
#include "platform/files.h"
#include "webview/download_names.h"
#include "webview/download_texts.h"

#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <algorithm>
#include <vector>

using Request = QWebEngineDownloadRequest;

namespace webview {
namespace {

QString& chosenFolder() {
    static QString folder;
    return folder;
}

struct Running {
    QPointer<Request> request;
    quint32 id = 0;
    QString folder;
    QString name;
    QString path() const { return folder + QLatin1Char('/') + name; }
};

std::vector<Running>& running() {
    static std::vector<Running> downloads;
    return downloads;
}

// The engine writes into the final name plus this until the file is complete, then renames it.
QString temporaryPath(const QString& path) {
    return path + QStringLiteral(".download");
}

bool taken(const QString& path) {
    return platform::fileExists(path) || platform::fileExists(temporaryPath(path)) ||
           std::any_of(running().begin(), running().end(),
                       [&](const Running& download) { return download.path() == path; });
}

// Shows the download's state; ends its run when it is over, its temporary file removed unless
// it was complete.
void renew(Request* request) {
    auto found = std::find_if(running().begin(), running().end(),
                              [&](const Running& download) { return download.request == request; });
    if (found == running().end()) return;
    const Running download = *found;
    const int row = int(request->id());
    switch (request->state()) {
    case Request::DownloadRequested:
    case Request::DownloadInProgress:
        platform::showDownloadRow(row, download.name, download.path(),
                                  progressText(request->receivedBytes(), request->totalBytes()),
                                  false);
        return;
    case Request::DownloadCompleted:
        platform::showDownloadRow(row, download.name, download.path(), finishedText(), false);
        break;
    case Request::DownloadCancelled:
        platform::removeFile(temporaryPath(download.path()));
        platform::showDownloadRow(row, download.name, download.folder, cancelledText(), false);
        break;
    case Request::DownloadInterrupted:
        // The engine keeps what it had to resume later; this browser does not resume.
        platform::removeFile(temporaryPath(download.path()));
        platform::showDownloadRow(row, download.name, download.folder,
                                  failureText(request->interruptReason()), true);
        break;
    }
    // Later reports of the request find no running download and change nothing.
    running().erase(found);
}

void follow(Request* request) {
    QObject::connect(request, &Request::receivedBytesChanged, [request] { renew(request); });
    QObject::connect(request, &Request::totalBytesChanged, [request] { renew(request); });
    QObject::connect(request, &Request::stateChanged, [request] { renew(request); });
}

// The engine starts a download over, under the same number, when the server broke off: it keeps
// the name it had.
bool startedOver(Request* request) {
    auto same = std::find_if(running().begin(), running().end(),
                             [&](const Running& download) { return download.id == request->id(); });
    if (same == running().end()) return false;
    same->request = request;
    request->setDownloadDirectory(same->folder);
    request->setDownloadFileName(same->name);
    follow(request);
    request->accept();
    return true;
}

void start(Request* request) {
    // Saving a page as a file is never asked for by this browser.
    if (request->isSavePageDownload() || startedOver(request)) return;
    const int row = int(request->id());
    QString name = request->suggestedFileName();
    if (name.isEmpty()) name = request->downloadFileName();
    name = safeDownloadName(name);
    const QString wanted =
        chosenFolder().isEmpty() ? platform::userDownloadFolder() : chosenFolder();
    const QString folder = platform::makeFolder(wanted);
    if (folder.isEmpty()) {
        platform::showDownloadRow(row, name, wanted, folderFailureText(), true);
        request->cancel();
        return;
    }
    const QString freeName = freeDownloadName(name, [&](const QString& candidate) {
        return taken(folder + QLatin1Char('/') + candidate);
    });
    if (freeName.isEmpty()) {
        platform::showDownloadRow(row, name, folder, noFreeNameText(), true);
        request->cancel();
        return;
    }
    request->setDownloadDirectory(folder);
    request->setDownloadFileName(freeName);
    running().push_back({request, request->id(), folder, freeName});
    follow(request);
    request->accept();
    platform::showDownloadRow(row, freeName, folder + QLatin1Char('/') + freeName,
                              progressText(0, request->totalBytes()), true);
}

} // namespace

void saveDownloadsOf(QWebEngineProfile* profile) {
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &start);
}

void cancelDownloads() {
    for (const Running& download : std::exchange(running(), {})) {
        if (download.request) download.request->cancel();
        platform::removeFile(temporaryPath(download.path()));
    }
    platform::closeDownloadsWindow();
}

} // namespace webview

void setDownloadFolder(const QString& folder) {
    webview::chosenFolder() = folder;
}

QString downloadFolderInUse() {
    return webview::chosenFolder();
}
