/*
 * Maps the program's window numbers to Qt top-level widgets held in the windows() registry and
 * runs every window operation through that lookup; an unknown number does nothing or reads back 0
 * or empty. Each TopWindow keeps a ClientArea child in a margin-free vertical layout, with an
 * optional menu bar set as that layout's menu bar above it. Resizes and close requests are not
 * acted on here: they are posted as Size and Close events carrying the window's number. openWindow
 * registers the window, sizes and places it, and points new controls at its client area before
 * showing it.
 */
#include "platform/gui/windows.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"
#include "platform/gui/qt/top_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

namespace {

// The height of a bar holding titles. An empty bar is flat, and would grow into the client area
// once its titles come.
int lineHeightOf(QMenuBar* bar) {
    // A temporary one-letter title gives the bar a line to measure; it is removed again before the
    // local action is destroyed on return.
    QAction probe(QStringLiteral("M"));
    bar->addAction(&probe);
    const int height = bar->sizeHint().height();
    bar->removeAction(&probe);
    return height;
}

} // namespace

void ClientArea::setStatusBar(QWidget* bar) {
    statusBar_ = bar;
    placeStatusBar();
}

// The status bar sits over the bottom of the client area rather than in a layout, so it is placed
// by hand on each resize and raised above sibling controls.
void ClientArea::placeStatusBar() {
    if (!statusBar_) return;
    int height = statusBar_->sizeHint().height();
    statusBar_->setGeometry(0, this->height() - height, width(), height);
    statusBar_->raise();
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeStatusBar();
    QWidget* top = window();
    // A minimised window posts no Size event, and neither does a window the registry has no number
    // for (numberOf gives 0).
    if (top->isMinimized()) return;
    if (int number = windows().numberOf(top)) postEvent({EventKind::Size, number, 0});
}

TopWindow::TopWindow(int flags, QWidget* owner) : QWidget(owner), flags_(flags) {
    // CustomizeWindowHint makes Qt show only the title, menu and buttons added below, so each box
    // appears only when its WINDOW_* flag is set.
    Qt::WindowFlags qtFlags = (flags & WINDOW_TOOL) ? Qt::Tool : Qt::Window;
    qtFlags |= Qt::CustomizeWindowHint;
    if (flags & WINDOW_TITLE_BAR) qtFlags |= Qt::WindowTitleHint;
    if (flags & WINDOW_SYSTEM_MENU) qtFlags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (flags & WINDOW_MINIMISE_BOX) qtFlags |= Qt::WindowMinimizeButtonHint;
    if (flags & WINDOW_MAXIMISE_BOX) qtFlags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(qtFlags);
    if (flags & WINDOW_MODAL) setWindowModality(Qt::WindowModal);
    // Closing never deletes the widget; it goes only through closeWindow and the registry.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new ClientArea(this);
    client_->setAutoFillBackground(true);
    layout->addWidget(client_);
    if (flags & WINDOW_MENU_BAR) {
        auto* bar = new QMenuBar(this);
        // The minimum height is fixed now so the client area does not shrink later, when menu
        // titles arrive.
        bar->setMinimumHeight(lineHeightOf(bar));
        setMenuBar(bar);
    }
}

void TopWindow::setMenuBar(QWidget* menuBar) {
    layout()->setMenuBar(menuBar);
}

QMenuBar* TopWindow::menuBar() const {
    return qobject_cast<QMenuBar*>(layout()->menuBar());
}

int TopWindow::menuBarHeight() const {
    QMenuBar* bar = menuBar();
    // The larger of the two, so an empty bar still counts the line height set when it was made; no
    // bar gives 0.
    return bar ? std::max(bar->minimumHeight(), bar->sizeHint().height()) : 0;
}

void TopWindow::closeEvent(QCloseEvent* event) {
    // The program decides when a window goes: a close request is only reported.
    event->ignore();
    if (int number = windows().numberOf(this)) postEvent({EventKind::Close, number, 0});
}

TopWindow* findWindow(int window) {
    return windows().get<TopWindow>(window);
}

int windowNumberOf(const QWidget* widget) {
    return widget ? windows().numberOf(widget->window()) : 0;
}

int openWindow(int number, int x, int y, int width, int height, const std::string& title, int flags,
               int ownerWindow) {
    auto* window = new TopWindow(flags, findWindow(ownerWindow));
    // put may assign a number in place of the one asked for; the one it gives is what the program
    // gets back.
    number = windows().put(number, window);
    window->setWindowTitle(qt(title));
    window->client()->setMinimumSize(0, 0);
    // The client area gets the size asked for; a menu bar comes on top of it.
    const int windowHeight = height + window->menuBarHeight();
    // Example: height 300 with a 22-pixel menu bar makes the window 322 high.
    window->resize(width, windowHeight);
    if (flags & WINDOW_SIZABLE) {
        window->setMinimumSize(0, 0);
    } else {
        window->setFixedSize(width, windowHeight);
    }
    if (flags & WINDOW_CENTRED) {
        QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Example: an 800-wide window on a 1920-wide area starting at x 0 gets x 560; a window
        // larger than the area goes to 0 instead.
        x = width > screen.width() ? 0 : screen.x() + (screen.width() - width) / 2;
        y = windowHeight > screen.height() ? 0 : screen.y() + (screen.height() - windowHeight) / 2;
    }
    window->move(x, y);
    // From here on, new controls are made in this window's client area.
    setPlacementContainer(window->client());
    if (flags & WINDOW_MAXIMISED)
        window->showMaximized();
    else
        window->show();
    return number;
}

void closeWindow(int window) {
    windows().destroy(window);
}

void closeAllWindows() {
    windows().destroyAll();
}

bool windowExists(int window) {
    return findWindow(window) != nullptr;
}

void useWindowForNewControls(int window) {
    if (TopWindow* top = findWindow(window)) setPlacementContainer(top->client());
}

void setWindowTitle(int window, const std::string& title) {
    TopWindow* top = findWindow(window);
    if (!top) return;
    const QString text = qt(title);
    // The title is set only when it differs from the one shown.
    if (top->windowTitle() != text) top->setWindowTitle(text);
}

std::string windowTitle(int window) {
    TopWindow* top = findWindow(window);
    return top ? utf8(top->windowTitle()) : std::string();
}

void setWindowColour(int window, int colour) {
    TopWindow* top = findWindow(window);
    if (!top) return;
    top->colour = colour;
    QPalette palette = top->client()->palette();
    // -1 goes back to the window's own background colour; any other value packs red + 256 * green
    // + 65536 * blue, so 255 gives pure red.
    if (colour == -1)
        palette.setColor(QPalette::Window, top->palette().color(QPalette::Window));
    else
        palette.setColor(QPalette::Window,
                         QColor(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255));
    top->client()->setPalette(palette);
}

int windowColour(int window) {
    TopWindow* top = findWindow(window);
    // The stored value is returned as set, -1 included.
    return top ? top->colour : 0;
}

int clientWidth(int window) {
    TopWindow* top = findWindow(window);
    return top ? top->client()->width() : 0;
}

int clientHeight(int window) {
    TopWindow* top = findWindow(window);
    return top ? top->client()->height() : 0;
}

void hideWindow(int window) {
    if (TopWindow* top = findWindow(window)) top->hide();
}

void showWindow(int window) {
    // The window state (maximised, minimised) survives hiding; show() brings it back as it was.
    if (TopWindow* top = findWindow(window)) top->show();
}

void bringWindowToFront(int window) {
    TopWindow* top = findWindow(window);
    if (!top) return;
    top->show();
    // Only the minimised flag is cleared, so a maximised window comes back maximised.
    top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    top->raise();
    top->activateWindow();
}

bool windowVisible(int window) {
    TopWindow* top = findWindow(window);
    return top && top->isVisible();
}

int windowFlags(int window) {
    TopWindow* top = findWindow(window);
    return top ? top->flags() : 0;
}

} // namespace platform
