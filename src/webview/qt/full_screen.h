#pragma once

// A page's full screen: the view leaves its place in the browser's window for a window of its
// own that covers the screen and shows only the page, and goes back to its place, geometry and
// all, when the page leaves full screen (Escape asks it to).

#include <QPointer>
#include <QRect>
#include <QWidget>

class QWebEngineView;

namespace webview {

class FullScreenWindow : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenWindow(QWebEngineView* view);
    // Puts the view back where it was.
    ~FullScreenWindow() override;
    // The view is being destroyed: it leaves this window now and is not put back.
    void dropView();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWebEngineView> view_;
    QPointer<QWidget> home_;
    QRect place_;
    bool wasVisible_ = false;
};

} // namespace webview
