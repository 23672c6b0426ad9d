/*
 * Moves a web view out of its place into a window of its own that covers the screen, and back
 * again. The constructor records the view's parent, geometry and visibility before taking the view
 * in. The destructor restores all three and reactivates the old window. If dropView has already
 * let the view go, the destructor restores nothing.
 */
#include "webview/qt/full_screen.h"

#include <QShortcut>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace webview {

FullScreenWindow::FullScreenWindow(QWebEngineView* view)
    : view_(view), home_(view->parentWidget()), place_(view->geometry()),
      wasVisible_(view->isVisible()) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(view->title());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // Escape does not close this window; it asks the page to leave full screen, just as the page
    // could itself.
    connect(escape, &QShortcut::activated, this, [this] {
        if (view_) view_->page()->triggerAction(QWebEnginePage::ExitFullScreen);
    });
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    showFullScreen();
    activateWindow();
    view->setFocus();
}

FullScreenWindow::~FullScreenWindow() {
    if (!view_) return;
    QWebEngineView* view = view_;
    view_ = nullptr;
    view->setParent(home_);
    view->setGeometry(place_);
    view->setVisible(wasVisible_);
    if (home_) home_->window()->activateWindow();
    view->setFocus();
}

void FullScreenWindow::dropView() {
    if (view_) view_->setParent(nullptr);
    view_ = nullptr;
}

void FullScreenWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (view_) view_->setGeometry(rect());
}

} // namespace webview
