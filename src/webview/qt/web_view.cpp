#include "webview/web_view.h"

#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"
#include "webview/addresses.h"
#include "webview/qt/engine_profile.h"
#include "webview/qt/engine_view.h"
#include "webview/qt/profile_downloads.h"
#include "webview/qt/requested_windows.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

namespace webview {
namespace {

using platform::qt;
using platform::utf8;

// How long pageSource waits for the engine to serialise the document.
constexpr int PAGE_SOURCE_DEADLINE_MS = 5000;

EngineView* findView(int view) {
    return qobject_cast<EngineView*>(platform::controlWidget(view));
}

QUrl addressToUrl(const std::string& text) {
    return QUrl(qt(addressOfText(text)), QUrl::TolerantMode);
}

} // namespace

int createWebView(int number, int x, int y, int width, int height, const std::string& address) {
    auto* view = new EngineView;
    int assigned = platform::adoptControlAt(number, view, x, y, width, height);
    if (!address.empty()) view->startLoad(addressToUrl(address));
    return assigned;
}

void releaseWebEngine() {
    cancelDownloads();
    dropRequestedWindows();
    releaseSharedProfile();
}

bool requestedWindowWaits() {
    return requestedWindowWaiting();
}

int createWebViewForRequestedWindow(int number, int x, int y, int width, int height) {
    EngineView* view = takeRequestedWindow();
    if (!view) return platform::NO_OBJECT;
    return platform::adoptControlAt(number, view, x, y, width, height);
}

bool isWebView(int control) {
    return findView(control) != nullptr;
}

void navigate(int view, const std::string& text) {
    EngineView* engineView = findView(view);
    if (!engineView || text.empty()) return;
    engineView->startLoad(addressToUrl(text));
}

std::string currentAddress(int view) {
    EngineView* engineView = findView(view);
    if (!engineView) return {};
    // Encoded as it was requested: the decoded form of a path or query is no valid address.
    // Asked for on every pass of the loop, the text is kept for the last address seen. Local
    // files are written out each time: "file:/x" and "file:///x" count as the same address.
    static QUrl seen;
    static std::string text = "about:blank";
    const QUrl url = engineView->url();
    if (url != seen || url.isLocalFile()) {
        text = url.isEmpty() ? "about:blank" : utf8(url.toString(QUrl::FullyEncoded));
        seen = url;
    }
    return text;
}

bool pageAllowsClosing(int view) {
    EngineView* engineView = findView(view);
    return !engineView || engineView->allowsClosing();
}

void goBack(int view) {
    if (EngineView* engineView = findView(view)) engineView->back();
}

void goForward(int view) {
    if (EngineView* engineView = findView(view)) engineView->forward();
}

void reload(int view) {
    if (EngineView* engineView = findView(view)) engineView->reloadEvenIfHung();
}

std::string pageTitle(int view) {
    EngineView* engineView = findView(view);
    if (!engineView) return {};
    // The page's title falls back to the address when the document has none; the history
    // entry keeps the document's own title.
    return utf8(engineView->entryTitle());
}

std::string pageSource(int view) {
    QPointer<EngineView> engineView = findView(view);
    if (!engineView) return {};
    // The answer may come after the deadline, or never: it must not touch this frame then.
    auto source = std::make_shared<std::optional<QString>>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting = &loop;
    engineView->page()->toHtml([source, waiting](const QString& html) {
        *source = html;
        if (waiting) waiting->quit();
    });
    if (!source->has_value()) {
        QTimer::singleShot(PAGE_SOURCE_DEADLINE_MS, &loop, &QEventLoop::quit);
        // The view may be destroyed while the toolkit runs here.
        QObject::connect(engineView, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return utf8(source->value_or(QString()));
}

bool isBusy(int view) {
    EngineView* engineView = findView(view);
    return engineView && engineView->isBusy();
}

int loadProgress(int view) {
    EngineView* engineView = findView(view);
    return engineView ? engineView->loadProgress() : 0;
}

int loadProgressMax(int view) {
    EngineView* engineView = findView(view);
    return engineView ? engineView->loadProgressMax() : 0;
}

void setContextMenuBlocked(int view, bool blocked) {
    if (EngineView* engineView = findView(view)) engineView->setContextMenuBlocked(blocked);
}

double zoomFactor(int view) {
    EngineView* engineView = findView(view);
    return engineView ? engineView->zoomFactor() : 0;
}

void setZoomFactor(int view, double factor) {
    if (EngineView* engineView = findView(view)) engineView->setZoomFactor(factor);
}

void findInPage(int view, const std::string& text, bool backward) {
    if (EngineView* engineView = findView(view)) engineView->find(qt(text), backward);
}

int findMatchCount(int view) {
    EngineView* engineView = findView(view);
    return engineView ? engineView->findMatchCount() : 0;
}

int findActiveMatch(int view) {
    EngineView* engineView = findView(view);
    return engineView ? engineView->findActiveMatch() : 0;
}

} // namespace webview
