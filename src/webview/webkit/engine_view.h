#pragma once

// The widgets behind a web view control on WebKitGTK, and the view's load state. The control is
// an overlay holding the WebKitWebView and, over it, the notice shown once the page's process
// died. The record lives as long as the overlay; the engine's signals reach it until GTK
// destroys the overlay. Inside webview/ only.

#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

namespace webview {

struct FullScreen;

struct EngineView {
    GtkWidget* control = nullptr; // the overlay, under the view's number
    WebKitWebView* page = nullptr;
    GtkWidget* crashNotice = nullptr;
    // GTK destroyed the control: no signal is followed and nothing is posted any more.
    bool gone = false;

    // A load was asked for and the engine has not reported it started yet; it ends the wait for
    // a load that never starts (an address the engine refuses).
    bool requested = false;
    guint requestTimeout = 0;
    bool loading = false;
    // A load failed and the page saying why is asked for; it starts only after the failed load
    // has finished.
    bool errorPageComing = false;
    int progress = 0;
    int progressMax = 0;

    std::string title; // of the shown page, as the page itself or the engine last told it
    // Steps through the history asked for and not yet taken: the engine moves its history only
    // once the page asked for is shown, and a second step asked before that counts from there.
    int historySteps = 0;
    bool menuBlocked = false;
    std::string hoveredLink; // the link under the mouse, "" when none
    // The process drawing the page died and the view shows so, until the next load.
    bool crashed = false;
    FullScreen* fullScreen = nullptr;

    // The search in the page: the text last looked for, what the engine found.
    std::string findText;
    bool findBackward = false;
    bool findStepping = false; // the last search went to the next or previous match
    int matchCount = 0;
    int activeMatch = 0;

    // Once a document has shown a dialog, the next ones offer to stop its dialogs, so a page that
    // shows them in a loop cannot hold the browser. Both are reset when a new load starts.
    int dialogsShown = 0;
    bool dialogsStopped = false;
    // Set while the browser asks whether the page may be closed.
    bool closeAnswered = false;
    bool leaveRefused = false;
};

// Makes a view, not yet placed anywhere (the caller owns the floating control). With a related
// view, the page shares that view's web process, so the opener's script reaches it.
EngineView* makeEngineView(WebKitWebView* related);
// The view behind a control (or behind the WebKitWebView itself); nullptr for any other widget.
EngineView* engineViewOf(GtkWidget* widget);
EngineView* findEngineView(int control);

// Posts a control event under the view's number, looked up afresh (closing a tab renumbers the
// views after it); nothing when the view has none.
void post(EngineView* view, int type);
// The address shown, "" before the first page.
std::string pageAddress(EngineView* view);

// Starts loading the address; the view counts as busy from here, not only from the engine's
// report that the load started, which comes a moment later.
void startLoad(EngineView* view, const std::string& address);
bool isBusy(const EngineView* view);
// Lets the page run what it runs before it is closed; a page that asks before it is left puts
// its question to the user. False when the user chose to stay. A page that does not answer within
// a moment is taken to agree.
bool allowsClosing(EngineView* view);
// Loads the page again. A page whose script never returns would never let go of its process:
// when it does not answer within a moment, that process is ended first, as after a crash.
void reloadEvenIfHung(EngineView* view);
// Goes the steps back (negative) or forward through the history, counting from the page a step
// asked for a moment ago; nothing when the history does not reach that far.
void goThroughHistory(EngineView* view, int steps);
// Highlights the next (or previous) match of the text; an empty text clears the highlights.
void find(EngineView* view, const std::string& text, bool backward);
void setCrashNoticeShown(EngineView* view, bool shown);

} // namespace webview
