#pragma once

// The widget behind a web view control. It keeps the view's load state and turns the engine's
// notifications into control events under the view's number.

#include "webview/qt/full_screen.h"

#include <QPointer>
#include <QTimer>
#include <QWebEngineView>

class QWebEngineNewWindowRequest;
class QWebEngineFullScreenRequest;
class QWebEngineFindTextResult;

namespace webview {

class CrashNotice;

class EngineView : public QWebEngineView {
    Q_OBJECT
public:
    EngineView();
    ~EngineView() override;

    // Starts loading the address. The view counts as busy from here, not only from the engine's
    // report that the load started, which comes a moment later.
    void startLoad(const QUrl& address);
    bool isBusy() const { return busy_ || requested_; }
    int loadProgress() const { return progress_; }
    int loadProgressMax() const { return progressMax_; }
    void setContextMenuBlocked(bool blocked);
    // The title the engine last reported.
    const QString& reportedTitle() const { return reportedTitle_; }
    // The page's title as its history entry has it ("" when the document has none).
    const QString& entryTitle();
    // The process drawing the page died and the view shows so, until the next load.
    bool showsCrash() const;
    bool inFullScreen() const { return fullScreen_ != nullptr; }
    // Lets the page run what it runs before it is closed; a page that asks before it is left puts
    // its question to the user. False when the user chose to stay. A page that does not answer
    // within a moment is taken to agree.
    bool allowsClosing();
    // Loads the page again. A page whose script never returns would never let go of its process:
    // when it does not answer within a moment, that process is ended first, as after a crash.
    void reloadEvenIfHung();
    // Highlights the next (or previous) match of the text; an empty text clears the highlights.
    void find(const QString& text, bool backward);
    // What the last search found: how many matches, and which one is highlighted (from 1).
    int findMatchCount() const { return matchCount_; }
    int findActiveMatch() const { return activeMatch_; }

private:
    void post(int type);
    // Whether the page's scripts answer within the time.
    bool answersWithin(int deadlineMs);
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);
    void onLoadStarted();
    void onLoadProgress(int percent);
    void onLoadFinished();
    void onFullScreenRequested(QWebEngineFullScreenRequest request);
    void onRendererEnded(int status);

    // Ends the wait for a load that never starts (an address the engine refuses).
    QTimer requestTimeout_;

    QString reportedTitle_;
    // The entry's title, asked for on every pass of the browser's loop, is kept until the engine
    // reports a new title, address or load instead of being asked of the engine each time.
    QString entryTitle_;
    bool entryTitleKnown_ = false;
    bool downloading_ = false;
    // A load was asked for and the engine has not reported it started yet.
    bool requested_ = false;
    bool busy_ = false;
    int progress_ = 0;
    int progressMax_ = 0;
    CrashNotice* crashNotice_ = nullptr;
    QPointer<FullScreenWindow> fullScreen_;
    int matchCount_ = 0;
    int activeMatch_ = 0;
};

} // namespace webview
