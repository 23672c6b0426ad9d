#include "webview/qt/engine_view.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "webview/qt/crash_notice.h"
#include "webview/qt/engine_page.h"
#include "webview/qt/full_screen.h"
#include "webview/qt/page_questions.h"
#include "webview/qt/requested_windows.h"
#include "webview/web_view.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/types.h>

namespace webview {

namespace {

// How long closing waits for the page's answer before it closes it all the same.
constexpr int CLOSE_ANSWER_DEADLINE_MS = 2000;
// How long a page's scripts may take to answer "Actualiser" before the page counts as hung.
constexpr int HUNG_PAGE_DEADLINE_MS = 1000;

} // namespace

EngineView::EngineView() {
    auto* page = new EnginePage(this);
    setPage(page);
    answerPageQuestions(page);
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    crashNotice_ = new CrashNotice(this);
    requestTimeout_.setSingleShot(true);
    requestTimeout_.setInterval(5000);
    connect(&requestTimeout_, &QTimer::timeout, this, [this] { requested_ = false; });
    connect(this, &QWebEngineView::loadStarted, this, &EngineView::onLoadStarted);
    connect(this, &QWebEngineView::loadProgress, this, &EngineView::onLoadProgress);
    connect(this, &QWebEngineView::loadFinished, this, &EngineView::onLoadFinished);
    connect(this, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        reportedTitle_ = title;
        entryTitleKnown_ = false;
        post(VIEW_TITLE_CHANGED);
    });
    connect(this, &QWebEngineView::urlChanged, this, [this] { entryTitleKnown_ = false; });
    connect(page, &QWebEnginePage::linkHovered, this, [this] { post(VIEW_STATUS_TEXT); });
    connect(page, &QWebEnginePage::newWindowRequested, this, &EngineView::onNewWindowRequested);
    connect(page, &QWebEnginePage::fullScreenRequested, this, &EngineView::onFullScreenRequested);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                onRendererEnded(status);
            });
    connect(page, &QWebEnginePage::findTextFinished, this,
            [this](const QWebEngineFindTextResult& result) {
                matchCount_ = result.numberOfMatches();
                activeMatch_ = result.activeMatch();
                post(VIEW_FIND_RESULT);
            });
    // Only emitted while the engine's menu is blocked (custom context-menu policy).
    connect(this, &QWidget::customContextMenuRequested, this,
            [this] { post(VIEW_MENU_REQUESTED); });
}

EngineView::~EngineView() {
    // The engine may still signal while the view and its page are torn down: by then the view's
    // number is gone and its events are dropped, so nothing may be posted any more.
    disconnect(this, nullptr, this, nullptr);
    disconnect(page(), nullptr, this, nullptr);
    // Leaving a full screen that outlives the view: the view must not be put back.
    if (fullScreen_) {
        fullScreen_->dropView();
        delete fullScreen_.data();
    }
}

bool EngineView::allowsClosing() {
    // Without a live page there is nothing to ask.
    if (showsCrash() || page()->renderProcessPid() <= 0) return true;
    QEventLoop loop;
    bool allowed = true;
    connect(page(), &QWebEnginePage::windowCloseRequested, &loop, &QEventLoop::quit);
    connect(qobject_cast<EnginePage*>(page()), &EnginePage::leaveRefused, &loop, [&] {
        allowed = false;
        loop.quit();
    });
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(CLOSE_ANSWER_DEADLINE_MS, &loop, &QEventLoop::quit);
    page()->triggerAction(QWebEnginePage::RequestClose);
    loop.exec();
    return allowed;
}

bool EngineView::showsCrash() const {
    return !crashNotice_->isHidden();
}

void EngineView::find(const QString& text, bool backward) {
    if (text.isEmpty()) {
        matchCount_ = 0;
        activeMatch_ = 0;
    }
    page()->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void EngineView::onFullScreenRequested(QWebEngineFullScreenRequest request) {
    request.accept();
    if (request.toggleOn() && !fullScreen_) {
        fullScreen_ = new FullScreenWindow(this);
    } else if (!request.toggleOn() && fullScreen_) {
        delete fullScreen_.data();
    }
}

bool EngineView::answersWithin(int deadlineMs) {
    // The answer may come after the deadline: it must not touch this frame then.
    auto answered = std::make_shared<bool>(false);
    QEventLoop loop;
    QPointer<QEventLoop> waiting = &loop;
    page()->runJavaScript(QStringLiteral("0"), [answered, waiting](const QVariant&) {
        *answered = true;
        if (waiting) waiting->quit();
    });
    if (!*answered) {
        QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
        // The view may be destroyed while the toolkit runs here.
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return *answered;
}

void EngineView::reloadEvenIfHung() {
    const QPointer<EngineView> self = this;
    const qint64 process = page()->renderProcessPid();
    if (process > 0 && !busy_ && !showsCrash() && !answersWithin(HUNG_PAGE_DEADLINE_MS) && self) {
        // Its end is reported before a new process takes the page.
        QEventLoop loop;
        connect(page(), &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(HUNG_PAGE_DEADLINE_MS, &loop, &QEventLoop::quit);
        ::kill(pid_t(process), SIGKILL);
        loop.exec();
    }
    if (self) reload();
}

void EngineView::onRendererEnded(int status) {
    if (status == QWebEnginePage::NormalTerminationStatus) return;
    // Nothing is drawn any more; the page says so until "Actualiser" loads it again.
    if (fullScreen_) delete fullScreen_.data();
    crashNotice_->setGeometry(rect());
    crashNotice_->show();
    crashNotice_->raise();
    if (busy_ || requested_) {
        requested_ = false;
        onLoadFinished();
    }
}

void EngineView::setContextMenuBlocked(bool blocked) {
    setContextMenuPolicy(blocked ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void EngineView::post(int type) {
    // Looked up afresh: closing a tab gives the views after it new numbers.
    if (int number = platform::controls().numberOf(this))
        platform::postEvent({platform::EventKind::Control, number, type});
}

void EngineView::onNewWindowRequested(QWebEngineNewWindowRequest& request) {
    // The script gets the new view's page as its window at once (window.opener, writing into an
    // empty window); the browser gives the view a tab of its own when it handles the event.
    const QUrl address = request.requestedUrl();
    const bool empty = address.isEmpty() || address.scheme() == QLatin1String("about");
    EngineView* window = newRequestedWindow(empty);
    request.openIn(window->page());
    if (!empty) {
        post(VIEW_WINDOW_REQUESTED);
        return;
    }
    // An empty window is placed once the script has sent it somewhere. Until then it stays
    // hidden: the engine of this toolkit version crashes when a shown window that was opened
    // empty is written into, or shown after it was written into.
    QPointer<EngineView> opener = this;
    connect(window, &QWebEngineView::urlChanged, this, [window, opener](const QUrl& url) {
        if (url.scheme() == QLatin1String("about")) return;
        requestedWindowFilled(window);
        if (opener) opener->post(VIEW_WINDOW_REQUESTED);
    });
}

void EngineView::startLoad(const QUrl& address) {
    // A move within the shown document starts no load, so it never makes the view busy.
    const bool sameDocument = address.hasFragment() && address.adjusted(QUrl::RemoveFragment) ==
                                                           url().adjusted(QUrl::RemoveFragment);
    if (address.isValid() && !sameDocument) {
        requested_ = true;
        requestTimeout_.start();
    }
    load(address);
}

const QString& EngineView::entryTitle() {
    if (entryTitleKnown_) return entryTitle_;
    // A view without an entry yet (a window a script opened, before its first page) must not ask
    // the engine for it: the engine of this toolkit version fails then. The title last reported
    // stands in.
    QWebEngineHistory* entries = history();
    entryTitle_ = entries->count() == 0 ? reportedTitle_ : entries->currentItem().title();
    entryTitleKnown_ = true;
    return entryTitle_;
}

void EngineView::onLoadStarted() {
    entryTitleKnown_ = false;
    crashNotice_->hide();
    requested_ = false;
    downloading_ = true;
    busy_ = true;
    progress_ = 0;
    progressMax_ = 0;
    post(VIEW_DOWNLOAD_BEGAN);
}

void EngineView::onLoadProgress(int percent) {
    if (!downloading_) return;
    // The engine counts in percent of the whole page, so the maximum is 100 from the first report.
    progress_ = std::clamp(percent, 0, 100);
    progressMax_ = 100;
    post(VIEW_PROGRESS);
}

void EngineView::onLoadFinished() {
    entryTitleKnown_ = false;
    requested_ = false;
    downloading_ = false;
    busy_ = false;
    progress_ = progressMax_;
    post(VIEW_DOWNLOAD_COMPLETE);
}

} // namespace webview
