/*
 * Opens centred secondary windows and, when they close, puts back the placement container that was
 * current before each one opened. containersBefore maps each such window number to that container.
 * The container is held weakly, so if it is destroyed meanwhile only a null remains, and
 * closeNestedWindow then installs that null.
 */
#include "platform/gui/nested_window.h"

#include "platform/gui/gtk/objects.h"
#include "platform/gui/windows.h"

#include <map>

namespace platform {
namespace {

// A container remembered without holding it: the pointer turns null when GTK destroys it.
struct WeakContainer {
    GtkWidget* widget = nullptr;
    explicit WeakContainer(GtkWidget* container) : widget(container) {
        if (widget) g_object_add_weak_pointer(G_OBJECT(widget), (gpointer*)&widget);
    }
    ~WeakContainer() {
        if (widget) g_object_remove_weak_pointer(G_OBJECT(widget), (gpointer*)&widget);
    }
    // Not copyable: GTK writes to the address of widget, so a copy would leave GTK writing to the
    // old address.
    WeakContainer(const WeakContainer&) = delete;
    WeakContainer& operator=(const WeakContainer&) = delete;
};

// For each open nested window, the container that received new controls before it opened.
std::map<int, WeakContainer>& containersBefore() {
    static std::map<int, WeakContainer> containers;
    return containers;
}

void remember(int window, GtkWidget* before) {
    // An old entry for a reused window number is dropped first, which also removes its weak
    // pointer.
    containersBefore().erase(window);
    // Built in place, since the entry cannot be copied.
    containersBefore().try_emplace(window, before);
}

} // namespace

int openNestedWindow(int width, int height, const std::string& title, int colour) {
    GtkWidget* before = placementContainer();
    const int window = openWindow(NEW_NUMBER, 0, 0, width, height, title,
                                  WINDOW_TITLE_BAR | WINDOW_SYSTEM_MENU | WINDOW_MINIMISE_BOX |
                                      WINDOW_MAXIMISE_BOX | WINDOW_CENTRED);
    // -1 keeps the window's default colour.
    if (colour != -1) setWindowColour(window, colour);
    remember(window, before);
    return window;
}

int openNestedToolWindow(int ownerWindow, int width, int height, const std::string& title) {
    GtkWidget* before = placementContainer();
    const int window = openWindow(NEW_NUMBER, 0, 0, width, height, title,
                                  WINDOW_TITLE_BAR | WINDOW_SYSTEM_MENU | WINDOW_SIZABLE |
                                      WINDOW_TOOL | WINDOW_CENTRED | WINDOW_MODAL,
                                  ownerWindow);
    remember(window, before);
    return window;
}

void closeNestedWindow(int window) {
    closeWindow(window);
    auto it = containersBefore().find(window);
    // A window not opened through these functions is only closed.
    if (it == containersBefore().end()) return;
    setPlacementContainer(it->second.widget);
    containersBefore().erase(it);
}

} // namespace platform
