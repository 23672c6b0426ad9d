/*
 * Keeps numbered registries of toolkit objects, one per kind, each holding one reference to every
 * object it maps. The destroy signal of each widget is watched, so the registry forgets a widget
 * the toolkit destroys on its own. Each time a number is forgotten, queued events of the
 * registry's event kind for that number are dropped too. A module-wide placement container, held
 * weakly, receives controls as adoptControl registers them, and placeWidget stores a rectangle for
 * a widget that is not yet in a place box.
 */
#include "platform/gui/gtk/objects.h"

#include "platform/gui/gtk/place_box.h"

#include <algorithm>

namespace platform {

// Allocated on the heap and passed as the destroy handler's data, so its address stays fixed while
// map entries are copied; renumber updates number inside it.
struct ObjectRegistry::Watch {
    ObjectRegistry* registry;
    int number;
    gulong handler;
};

void ObjectRegistry::watch(int number, Entry& entry) {
    entry.watch = new Watch{this, number, 0};
    // A widget may be destroyed by the toolkit on its own (with its parent): forget it then.
    if (GTK_IS_WIDGET(entry.object))
        entry.watch->handler =
            g_signal_connect(entry.object, "destroy", G_CALLBACK(onDestroyed), entry.watch);
}

void ObjectRegistry::unwatch(Entry& entry) {
    // Only widgets get a handler; other objects keep handler 0.
    if (entry.watch && entry.watch->handler)
        g_signal_handler_disconnect(entry.object, entry.watch->handler);
    delete entry.watch;
    entry.watch = nullptr;
}

void ObjectRegistry::onDestroyed(GtkWidget*, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    ObjectRegistry* registry = watch->registry;
    // The widget is already being destroyed, so only the registry's reference is dropped, with no
    // gtk_widget_destroy.
    if (GObject* object = registry->forget(watch->number)) g_object_unref(object);
}

int ObjectRegistry::put(int number, gpointer object) {
    if (number == NEW_NUMBER) {
        // Takes the first free number from nextAssigned_ upward: with 5 and 6 taken and
        // nextAssigned_ at 5, the object gets 7 and the next search starts at 8.
        while (entries_.count(nextAssigned_))
            ++nextAssigned_;
        number = nextAssigned_++;
    } else {
        // A given number replaces whatever held it before, and that object is destroyed.
        destroy(number);
    }
    Entry& entry = entries_[number];
    // Sinks a floating reference or adds one, so the registry owns exactly one reference either
    // way.
    entry.object = G_OBJECT(g_object_ref_sink(object));
    watch(number, entry);
    return number;
}

GObject* ObjectRegistry::find(int number) const {
    auto it = entries_.find(number);
    return it == entries_.end() ? nullptr : it->second.object;
}

GtkWidget* ObjectRegistry::widget(int number) const {
    GObject* object = find(number);
    return object && GTK_IS_WIDGET(object) ? GTK_WIDGET(object) : nullptr;
}

int ObjectRegistry::numberOf(gconstpointer object) const {
    // Linear search; 0 when the object is null or not registered.
    if (!object) return 0;
    for (const auto& [number, entry] : entries_)
        if (entry.object == object) return number;
    return 0;
}

GObject* ObjectRegistry::forget(int number) {
    auto it = entries_.find(number);
    if (it == entries_.end()) return nullptr;
    GObject* object = it->second.object;
    unwatch(it->second);
    entries_.erase(it);
    // Queued events for the number are dropped, so none arrives for an object that is no longer
    // registered.
    dropQueuedEvents(eventKind_, number);
    return object;
}

void ObjectRegistry::destroy(int number) {
    GObject* object = forget(number);
    if (!object) return;
    if (GTK_IS_WIDGET(object)) gtk_widget_destroy(GTK_WIDGET(object));
    g_object_unref(object);
}

void ObjectRegistry::renumber(int from, int to) {
    if (from == to || !find(from)) return;
    // Whatever held the target number is destroyed first.
    destroy(to);
    auto it = entries_.find(from);
    Entry entry = it->second;
    entries_.erase(it);
    entry.watch->number = to;
    entries_[to] = entry;
    // Queued events follow the object to its new number.
    renumberQueuedEvents(eventKind_, from, to);
}

void ObjectRegistry::destroyAll() {
    // begin() is read again on each pass, since destroying one widget may also destroy and forget
    // its children.
    while (!entries_.empty())
        destroy(entries_.begin()->first);
}

std::vector<int> ObjectRegistry::numbers() const {
    std::vector<int> result;
    for (const auto& [number, entry] : entries_)
        result.push_back(number);
    return result;
}

ObjectRegistry& windows() {
    static ObjectRegistry registry(EventKind::Close);
    return registry;
}
ObjectRegistry& controls() {
    static ObjectRegistry registry(EventKind::Control);
    return registry;
}
ObjectRegistry& menus() {
    static ObjectRegistry registry(EventKind::None);
    return registry;
}
ObjectRegistry& trayIcons() {
    static ObjectRegistry registry(EventKind::Tray);
    return registry;
}
ObjectRegistry& statusBars() {
    static ObjectRegistry registry(EventKind::None);
    return registry;
}

GtkWidget* controlWidget(int control) {
    return controls().widget(control);
}

int controlNumberOf(GtkWidget* widget) {
    const int number = controls().numberOf(widget);
    // An unregistered widget maps to NO_OBJECT rather than 0.
    return number ? number : NO_OBJECT;
}

namespace {
GtkWidget* container = nullptr;
}

GtkWidget* placementContainer() {
    return container;
}

void setPlacementContainer(GtkWidget* widget) {
    if (container == widget) return;
    if (container) g_object_remove_weak_pointer(G_OBJECT(container), (gpointer*)&container);
    container = widget;
    // Weak, so the pointer becomes null when the container is destroyed.
    if (container) g_object_add_weak_pointer(G_OBJECT(container), (gpointer*)&container);
}

void placeWidget(GtkWidget* widget, int x, int y, int width, int height) {
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (isPlaceBox(parent)) {
        placeInBox(parent, widget, x, y, width, height);
        return;
    }
    // Not in a box yet: the box it goes into reads the rectangle from here.
    const GdkRectangle rect{x, y, std::max(width, 0), std::max(height, 0)};
    g_object_set_data_full(G_OBJECT(widget), "orvelia-rect", g_memdup2(&rect, sizeof rect), g_free);
}

int adoptControlAt(int number, GtkWidget* widget, int x, int y, int width, int height) {
    placeWidget(widget, x, y, width, height);
    return adoptControl(number, widget);
}

int adoptControl(int number, GtkWidget* widget) {
    // Held while it changes parents, so that leaving the old one does not finalise it.
    g_object_ref_sink(widget);
    // With no placement container, or when the widget is already in it, the widget stays where it
    // is.
    if (container && gtk_widget_get_parent(widget) != container) {
        auto* rect =
            static_cast<GdkRectangle*>(g_object_get_data(G_OBJECT(widget), "orvelia-rect"));
        // A widget never placed goes in at 0,0 with size 0.
        const GdkRectangle at = rect ? *rect : GdkRectangle{0, 0, 0, 0};
        if (GtkWidget* parent = gtk_widget_get_parent(widget))
            gtk_container_remove(GTK_CONTAINER(parent), widget);
        if (isPlaceBox(container))
            placeInBox(container, widget, at.x, at.y, at.width, at.height);
        else
            gtk_container_add(GTK_CONTAINER(container), widget);
    }
    const int assigned = controls().put(number, widget);
    // The registry now holds its own reference, so the one taken above is released.
    g_object_unref(widget);
    gtk_widget_show(widget);
    return assigned;
}

} // namespace platform
