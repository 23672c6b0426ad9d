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

signals:
    // The user chose to stay on the page when it asked before being left.
    void leaveRefused();

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    void javaScriptAlert(const QUrl& origin, const QString& text) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& proposed,
                          QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    // Once a document has shown a dialog, the next ones offer to stop its dialogs, so a page that
    // shows them in a loop cannot hold the browser. Both are reset when a new load starts.
    bool offerToStop() const { return dialogsShown_ > 0; }
    void count(bool stopDialogs);
    int dialogsShown_ = 0;
    bool dialogsStopped_ = false;
};

} // namespace webview
