#pragma once

// What a view shows once the process that drew its page has died: a short page in French over the
// view, until the next load begins. The view keeps its address, title and history.

#include <QLabel>

namespace webview {

class CrashNotice : public QLabel {
    Q_OBJECT
public:
    // Covers the view from now on, hidden.
    explicit CrashNotice(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace webview
