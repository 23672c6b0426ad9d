#include "webview/downloads.h"
#include "webview/profile_downloads.h"

#include "platform/io/download_files.h"
#include "platform/gui/downloads_window.h"
#include "platform/io/files.h"
#include "platform/text/qt/qt_text.h"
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

using platform::qt;
using platform::utf8;

// The settings' download folder, read afresh at each download.
const std::string* givenFolder = nullptr;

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
    return platform::fileExists(utf8(path)) || platform::fileExists(utf8(temporaryPath(path))) ||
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
        platform::showDownloadRow(
            row, utf8(download.name), utf8(download.path()),
            utf8(progressText(request->receivedBytes(), request->totalBytes())), false);
        return;
    case Request::DownloadCompleted:
        platform::showDownloadRow(row, utf8(download.name), utf8(download.path()),
                                  utf8(finishedText()), false);
        break;
    case Request::DownloadCancelled:
        platform::deleteFile(utf8(temporaryPath(download.path())));
        platform::showDownloadRow(row, utf8(download.name), utf8(download.folder),
                                  utf8(cancelledText()), false);
        break;
    case Request::DownloadInterrupted:
        // The engine keeps what it had to resume later; this browser does not resume.
        platform::deleteFile(utf8(temporaryPath(download.path())));
        platform::showDownloadRow(row, utf8(download.name), utf8(download.folder),
                                  utf8(failureText(request->interruptReason())), true);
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
    const std::string given = downloadFolderInUse();
    const std::string wanted = given.empty() ? platform::userDownloadFolder() : given;
    const QString folder = qt(platform::makeFolder(wanted));
    if (folder.isEmpty()) {
        platform::showDownloadRow(row, utf8(name), wanted, utf8(folderFailureText()), true);
        request->cancel();
        return;
    }
    const QString freeName = freeDownloadName(name, [&](const QString& candidate) {
        return taken(folder + QLatin1Char('/') + candidate);
    });
    if (freeName.isEmpty()) {
        platform::showDownloadRow(row, utf8(name), utf8(folder), utf8(noFreeNameText()), true);
        request->cancel();
        return;
    }
    request->setDownloadDirectory(folder);
    request->setDownloadFileName(freeName);
    running().push_back({request, request->id(), folder, freeName});
    follow(request);
    request->accept();
    platform::showDownloadRow(row, utf8(freeName), utf8(folder + QLatin1Char('/') + freeName),
                              utf8(progressText(0, request->totalBytes())), true);
}

} // namespace

void saveDownloadsOf(QWebEngineProfile* profile) {
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &start);
}

void cancelDownloads() {
    for (const Running& download : std::exchange(running(), {})) {
        if (download.request) download.request->cancel();
        platform::deleteFile(utf8(temporaryPath(download.path())));
    }
    platform::closeDownloadsWindow();
}

void readDownloadFolderFrom(const std::string* folder) {
    givenFolder = folder;
}

std::string downloadFolderInUse() {
    return givenFolder ? *givenFolder : std::string();
}

} // namespace webview
