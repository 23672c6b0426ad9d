#include "support/browser_session.h"

#include "app/browser_state.h"
#include "app/main_loop.h"
#include "app/start_up.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gui/qt/objects.h"
#include "platform/gui/windows.h"
#include "webview/web_view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>

bool loaded(int view, const std::string& address) {
    return webview::currentAddress(view) == address && !webview::isBusy(view);
}

QString picturesFolder() {
    return QStringLiteral(ORVELIA_ASSETS_DIR);
}

BrowserSession::BrowserSession(const std::vector<std::string>& addresses, bool withPictures) {
    if (withPictures) {
        for (const QString& name : QDir(picturesFolder()).entryList(QDir::Files))
            QFile::copy(picturesFolder() + QLatin1Char('/') + name, path(name));
    }
    platform::answerDialogsFromQueue(true);
    startUp(addresses);
}

BrowserSession::~BrowserSession() {
    shutDown();
    platform::answerDialogsFromQueue(false);
}

bool BrowserSession::pass() {
    if (ended_) return false;
    ended_ = !mainLoopPass();
    return !ended_;
}

bool BrowserSession::passUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (ended_ || clock.elapsed() > timeoutMs) return false;
        pass();
    }
    return true;
}

int BrowserSession::shutDown() {
    if (shutDown_) return 0;
    shutDown_ = true;
    return ::shutDown();
}

void BrowserSession::chooseTab(int index) {
    if (auto* tabs = qobject_cast<QTabWidget*>(platform::controlWidget(mainWindow.tabPanel)))
        tabs->tabBar()->setCurrentIndex(index);
}

void BrowserSession::resizeClientArea(int width, int height) {
    QWidget* top = platform::controlWidget(mainWindow.tabPanel)->window();
    top->showNormal();
    top->resize(top->width() + width - platform::clientWidth(mainWindow.window),
                top->height() + height - platform::clientHeight(mainWindow.window));
}

QString BrowserSession::path(const QString& name) const {
    return folder_.filePath(name);
}
