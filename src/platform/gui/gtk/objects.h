#pragma once

// The registries behind the numbered-object model on GTK: one number space per kind of object,
// all controls of all windows in one space. Inside platform/ and webview/ only.

#include "platform/gui/events.h"
#include "platform/numbers.h"
#include "platform/value_registry.h"

#include <gtk/gtk.h>
#include <map>
#include <vector>

namespace platform {

// Toolkit objects under numbers. The registry holds a reference to each object (a floating one
// is sunk), so objects that are not widgets (a tray icon) live as long as their number. Making an
// object under a number in use destroys the old one; a widget destroyed by the toolkit (with its
// parent, say) leaves the registry by itself, and the events it had queued are dropped.
class ObjectRegistry {
public:
    explicit ObjectRegistry(EventKind eventKind) : eventKind_(eventKind) {}
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // NEW_NUMBER asks for an assigned one. Returns the number the object got.
    int put(int number, gpointer object);
    GObject* find(int number) const;
    // The object as a widget; nullptr when none or not a widget.
    GtkWidget* widget(int number) const;
    // 0 when the object is not registered.
    int numberOf(gconstpointer object) const;
    // Widgets are destroyed (gtk_widget_destroy), other objects released.
    void destroy(int number);
    // Moves the object, and its queued events, to another number.
    void renumber(int from, int to);
    void destroyAll();
    std::vector<int> numbers() const;

private:
    struct Watch;
    struct Entry {
        GObject* object = nullptr;
        Watch* watch = nullptr;
    };
    void watch(int number, Entry& entry);
    static void unwatch(Entry& entry);
    // Forgets the number; returns the reference the registry held (to be released).
    GObject* forget(int number);
    static void onDestroyed(GtkWidget* widget, gpointer data);

    EventKind eventKind_;
    std::map<int, Entry> entries_;
    int nextAssigned_ = FIRST_ASSIGNED_NUMBER;
};

ObjectRegistry& windows();
ObjectRegistry& controls();
ObjectRegistry& menus();
ObjectRegistry& trayIcons();
ObjectRegistry& statusBars();

// The widget a control is drawn by; nullptr for an unknown number.
GtkWidget* controlWidget(int control);
// Puts a widget made elsewhere (a web view) into the control space, inside the container that
// receives new controls now, and shows it. Returns its number.
int adoptControl(int number, GtkWidget* widget);
// Gives the widget exactly this rectangle in its placement container (see place_box.h), whatever
// its own minimum size; a size below zero is shown as nothing rather than handed to the toolkit.
void placeWidget(GtkWidget* widget, int x, int y, int width, int height);
// Places the widget, then adopts it as a control.
int adoptControlAt(int number, GtkWidget* widget, int x, int y, int width, int height);
// The container that receives new controls: a window's client area or a tab page (a PlaceBox).
GtkWidget* placementContainer();
void setPlacementContainer(GtkWidget* container);
// The control number of the widget, NO_OBJECT when none.
int controlNumberOf(GtkWidget* widget);

} // namespace platform
