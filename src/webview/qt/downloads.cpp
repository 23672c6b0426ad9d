/*
 * Hooks a profile's download requests to start, which picks an unused, safe name in the download
 * folder, records the request in a process-wide list and accepts it. Each later size or state
 * report goes through renew, which updates the downloads window row keyed by the request's id.
 * renew drops the entry once the download is over. A request that comes back under a recorded id
 * keeps that entry's folder and name. cancelDownloads empties the list, cancels live requests and
 * removes their temporary files.
 */
#include "webview/downloads.h"
#include "webview/qt/profile_downloads.h"

#include "platform/gui/downloads_window.h"
#include "platform/io/download_files.h"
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

// A reason the engine gives that its download request does not name: the server sent less than
// it announced.
constexpr int SERVER_CONTENT_LENGTH_MISMATCH = 38;

// Sorts the engine's interrupt reasons into the browser's failure kinds. Any reason not listed,
// including none, counts as NotSent.
DownloadFailure failureOf(int interruptReason) {
    switch (interruptReason) {
    case Request::FileAccessDenied:
        return DownloadFailure::FolderUnwritable;
    case Request::FileNoSpace:
        return DownloadFailure::DiskFull;
    case Request::FileNameTooLong:
        return DownloadFailure::NameTooLong;
    case Request::FileTooLarge:
        return DownloadFailure::FileTooLarge;
    case Request::FileFailed:
    case Request::FileTransientError:
    case Request::FileTooShort:
    case Request::FileHashMismatch:
        return DownloadFailure::WriteFailed;
    case Request::FileVirusInfected:
    case Request::FileBlocked:
    case Request::FileSecurityCheckFailed:
        return DownloadFailure::Blocked;
    case Request::NetworkTimeout:
        return DownloadFailure::ServerSilent;
    case Request::NetworkServerDown:
    case Request::ServerUnreachable:
        return DownloadFailure::ServerUnreachable;
    case Request::NetworkFailed:
    case Request::NetworkDisconnected:
    case SERVER_CONTENT_LENGTH_MISMATCH:
        return DownloadFailure::ConnectionBroken;
    case Request::ServerUnauthorized:
    case Request::ServerForbidden:
        return DownloadFailure::AccessRefused;
    case Request::ServerBadContent:
        return DownloadFailure::NotOnServer;
    case Request::ServerCertProblem:
        return DownloadFailure::BadCertificate;
    default:
        return DownloadFailure::NotSent;
    }
}

// request is a QPointer and becomes null once the engine deletes the request. id is kept apart so
// that a restarted download can still be matched after its old request is gone.
struct Running {
    QPointer<Request> request;
    quint32 id = 0;
    QString folder;
    QString name;
    QString path() const { return folder + QLatin1Char('/') + name; }
};

std::vector<Running>& running() {
    // One list for the whole process, shared by every profile hooked with saveDownloadsOf.
    static std::vector<Running> downloads;
    return downloads;
}

QString temporaryPath(const QString& path) {
    return qt(temporaryDownloadPath(utf8(path)));
}

// A path is taken when its final file or its ".download" file exists on disk, or when a running
// download already aims at it. Two downloads started together therefore never pick the same name
// before either has written anything.
bool taken(const QString& path) {
    return platform::fileExists(utf8(path)) || platform::fileExists(utf8(temporaryPath(path))) ||
           std::any_of(running().begin(), running().end(),
                       [&](const Running& download) { return download.path() == path; });
}

// Shows the download's state; ends its run when it is over, its temporary file removed unless
// it was complete.
void renew(Request* request) {
    // Found by request pointer: a request that was never recorded, or whose entry is gone, is
    // ignored.
    auto found = std::find_if(running().begin(), running().end(),
                              [&](const Running& download) { return download.request == request; });
    if (found == running().end()) return;
    const Running download = *found;
    // The row is the engine's id, so a download started over under the same id keeps its row.
    const int row = int(request->id());
    switch (request->state()) {
    case Request::DownloadRequested:
    case Request::DownloadInProgress:
        // Only these two states return early; every other state falls through to the erase at the
        // end.
        platform::showDownloadRow(row, utf8(download.name), utf8(download.path()),
                                  progressText(request->receivedBytes(), request->totalBytes()),
                                  false);
        return;
    case Request::DownloadCompleted:
        platform::showDownloadRow(row, utf8(download.name), utf8(download.path()), finishedText(),
                                  false);
        break;
    case Request::DownloadCancelled:
        platform::deleteFile(utf8(temporaryPath(download.path())));
        // The folder is shown instead of the path, since no file is left there.
        platform::showDownloadRow(row, utf8(download.name), utf8(download.folder), cancelledText(),
                                  false);
        break;
    case Request::DownloadInterrupted:
        // The engine keeps what it had to resume later; this browser does not resume.
        platform::deleteFile(utf8(temporaryPath(download.path())));
        platform::showDownloadRow(row, utf8(download.name), utf8(download.folder),
                                  failureText(failureOf(request->interruptReason())), true);
        break;
    }
    // Later reports of the request find no running download and change nothing.
    running().erase(found);
}

void follow(Request* request) {
    // All three reports go to renew, which reads the request's current state each time.
    QObject::connect(request, &Request::receivedBytesChanged, [request] { renew(request); });
    QObject::connect(request, &Request::totalBytesChanged, [request] { renew(request); });
    QObject::connect(request, &Request::stateChanged, [request] { renew(request); });
}

// The engine starts a download over, under the same number, when the server broke off: it keeps
// the name it had.
bool startedOver(Request* request) {
    // Matched by id, not by pointer, because the restarted download comes as a new request object.
    auto same = std::find_if(running().begin(), running().end(),
                             [&](const Running& download) { return download.id == request->id(); });
    if (same == running().end()) return false;
    same->request = request;
    // Folder and name are forced back to the recorded ones, since the engine's own suggestion
    // could differ.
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
    QString suggested = request->suggestedFileName();
    // When no name is suggested, the engine's default file name is used.
    if (suggested.isEmpty()) suggested = request->downloadFileName();
    const QString name = qt(safeDownloadName(utf8(suggested)));
    const std::string given = downloadFolderInUse();
    // A folder chosen in the browser wins; an empty one falls back to the user's download folder.
    const std::string wanted = given.empty() ? platform::userDownloadFolder() : given;
    const QString folder = qt(platform::makeFolder(wanted));
    // An empty result means the folder could not be made, and the download is refused with its row
    // showing why.
    if (folder.isEmpty()) {
        platform::showDownloadRow(row, utf8(name), wanted, folderFailureText(), true);
        request->cancel();
        return;
    }
    // Candidates are checked against disk and running downloads through taken. An empty answer
    // means no free name was found.
    const QString freeName = qt(freeDownloadName(utf8(name), [&](const std::string& candidate) {
        return taken(folder + QLatin1Char('/') + qt(candidate));
    }));
    if (freeName.isEmpty()) {
        platform::showDownloadRow(row, utf8(name), utf8(folder), noFreeNameText(), true);
        request->cancel();
        return;
    }
    request->setDownloadDirectory(folder);
    request->setDownloadFileName(freeName);
    // The entry is recorded before follow and accept, so that any report coming once the request
    // is accepted finds it.
    running().push_back({request, request->id(), folder, freeName});
    follow(request);
    request->accept();
    platform::showDownloadRow(row, utf8(freeName), utf8(folder + QLatin1Char('/') + freeName),
                              progressText(0, request->totalBytes()), true);
}

} // namespace

void saveDownloadsOf(QWebEngineProfile* profile) {
    // The connection's context is the profile, so it ends when the profile is deleted.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &start);
}

void cancelDownloads() {
    // The list is emptied before any cancel: reports that the cancels cause reach renew, find no
    // entry and leave the rows alone. The temporary file is removed even when the request is
    // already gone.
    for (const Running& download : std::exchange(running(), {})) {
        if (download.request) download.request->cancel();
        platform::deleteFile(utf8(temporaryPath(download.path())));
    }
    platform::closeDownloadsWindow();
}

// The engine writes into the final name plus this until the file is complete, then renames it.
std::string temporaryDownloadPath(const std::string& path) {
    // For example, "/dl/a.pdf" is written as "/dl/a.pdf.download" until it is complete.
    return path + ".download";
}

} // namespace webview
