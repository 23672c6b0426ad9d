/*
 * Opens a centred window, or a modal, sizable tool window owned by another window, and remembers
 * which container received new controls before it opened. Closing the window through
 * closeNestedWindow restores that container, so controls made afterwards go where they went
 * before. The saved container is a QPointer, so a container deleted in the meantime is restored as
 * null.
 */
#include "platform/gui/nested_window.h"

#include "platform/gui/qt/objects.h"
#include "platform/gui/windows.h"

#include <QPointer>
#include <QWidget>
#include <map>

namespace platform {
namespace {

// For each open nested window, the container that received new controls before it opened.
std::map<int, QPointer<QWidget>>& containersBefore() {
    static std::map<int, QPointer<QWidget>> containers;
    return containers;
}

} // namespace

int openNestedWindow(int width, int height, const std::string& title, int colour) {
    // The container is read before openWindow runs, so what is kept is the one from before this
    // window.
    QPointer<QWidget> before = placementContainer();
    const int window = openWindow(NEW_NUMBER, 0, 0, width, height, title,
                                  WINDOW_TITLE_BAR | WINDOW_SYSTEM_MENU | WINDOW_MINIMISE_BOX |
                                      WINDOW_MAXIMISE_BOX | WINDOW_CENTRED);
    // -1 leaves the window's default colour.
    if (colour != -1) setWindowColour(window, colour);
    containersBefore()[window] = before;
    return window;
}

int openNestedToolWindow(int ownerWindow, int width, int height, const std::string& title) {
    QPointer<QWidget> before = placementContainer();
    const int window = openWindow(NEW_NUMBER, 0, 0, width, height, title,
                                  WINDOW_TITLE_BAR | WINDOW_SYSTEM_MENU | WINDOW_SIZABLE |
                                      WINDOW_TOOL | WINDOW_CENTRED | WINDOW_MODAL,
                                  ownerWindow);
    containersBefore()[window] = before;
    return window;
}

void closeNestedWindow(int window) {
    closeWindow(window);
    auto it = containersBefore().find(window);
    // A window not opened by these functions is still closed, but nothing is restored.
    if (it == containersBefore().end()) return;
    setPlacementContainer(it->second.data());
    containersBefore().erase(it);
}

} // namespace platform
