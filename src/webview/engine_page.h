#pragma once

// The page behind a web view. Its script dialogs, the question before leaving it and its file
// choosers are asked through the platform's page dialogs; console messages are dropped, as the
// browser logs nothing.

#include <QWebEnginePage>

namespace webview {

class EnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit EnginePage(QObject* parent);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    void javaScriptAlert(const QUrl& origin, const QString& text) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& proposed,
                          QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
};

} // namespace webview
