// Must not compile outside webview/: the browser's core has no way to Qt WebEngine.
#include <QWebEngineView>
