#pragma once

// The page behind a web view. Pages' console messages are dropped, as the browser logs nothing.

#include <QWebEnginePage>

namespace webview {

class EnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit EnginePage(QObject* parent);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

} // namespace webview
