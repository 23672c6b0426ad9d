#include "platform/gui/gtk/place_box.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

struct Placed {
    GtkWidget* child;
    GdkRectangle rect;
};

struct PlaceState {
    std::vector<Placed> children;
    PlaceBoxResized resized = nullptr;
    gpointer resizedData = nullptr;
    int width = -1, height = -1;
};

} // namespace
} // namespace platform

extern "C" {

typedef struct {
    GtkContainer parent;
    platform::PlaceState* state;
} OrveliaPlaceBox;

typedef struct {
    GtkContainerClass parent;
} OrveliaPlaceBoxClass;

G_DEFINE_TYPE(OrveliaPlaceBox, orvelia_place_box, GTK_TYPE_CONTAINER)

} // extern "C"

namespace platform {
namespace {

#define PLACE_BOX(object)                                                                          \
    (G_TYPE_CHECK_INSTANCE_CAST((object), orvelia_place_box_get_type(), OrveliaPlaceBox))

PlaceState& stateOf(GtkWidget* box) {
    return *PLACE_BOX(box)->state;
}

Placed* findPlaced(PlaceState& state, GtkWidget* child) {
    for (Placed& placed : state.children)
        if (placed.child == child) return &placed;
    return nullptr;
}

// Where a child asked to be before it had a box (placeWidget on a widget not yet adopted).
GdkRectangle pendingRect(GtkWidget* child) {
    auto* rect = static_cast<GdkRectangle*>(g_object_get_data(G_OBJECT(child), "orvelia-rect"));
    return rect ? *rect : GdkRectangle{0, 0, 0, 0};
}

// What the child's border, padding and margin take: GTK warns about a rectangle smaller than
// that, and can draw nothing in it.
GtkBorder extentsOf(GtkWidget* child) {
    GtkStyleContext* style = gtk_widget_get_style_context(child);
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder border, padding, margin;
    gtk_style_context_get_border(style, state, &border);
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_margin(style, state, &margin);
    return {gint16(border.left + padding.left + margin.left),
            gint16(border.right + padding.right + margin.right),
            gint16(border.top + padding.top + margin.top),
            gint16(border.bottom + padding.bottom + margin.bottom)};
}

// Controls that show one text (and links, pictures): GTK lays them out in any rectangle at
// least as large as their own borders, their text cut at the edge. A check box's box is not cut.
bool takesAnyRectangle(GtkWidget* child) {
    return GTK_IS_LABEL(child) || (GTK_IS_BUTTON(child) && !GTK_IS_CHECK_BUTTON(child)) ||
           GTK_IS_ENTRY(child) || GTK_IS_EVENT_BOX(child);
}

void allocateChild(GtkWidget* box, const Placed& placed) {
    // A rectangle too small for the child's borders keeps the child, but undrawn.
    const GtkBorder extents = extentsOf(placed.child);
    const bool drawn = placed.rect.width > 0 && placed.rect.height > 0 &&
                       placed.rect.width >= extents.left + extents.right &&
                       placed.rect.height >= extents.top + extents.bottom;
    gtk_widget_set_child_visible(placed.child, drawn);
    if (!drawn || !gtk_widget_get_visible(placed.child)) return;
    GtkAllocation own;
    gtk_widget_get_allocation(box, &own);
    GtkAllocation rect = placed.rect;
    // GTK asks for a size request before any allocation. A control made of several parts (a
    // tab panel, a list, a bar) gets at least its smallest size, drawn cut to its rectangle
    // (placeBoxDraw): its parts would not fit a smaller one.
    int minimumWidth = 0, naturalWidth = 0, minimumHeight = 0, naturalHeight = 0;
    gtk_widget_get_preferred_width(placed.child, &minimumWidth, &naturalWidth);
    gtk_widget_get_preferred_height_for_width(placed.child, std::max(rect.width, minimumWidth),
                                              &minimumHeight, &naturalHeight);
    if (!takesAnyRectangle(placed.child)) {
        rect.width = std::max(rect.width, minimumWidth);
        rect.height = std::max(rect.height, minimumHeight);
    }
    rect.x += own.x;
    rect.y += own.y;
    gtk_widget_size_allocate(placed.child, &rect);
}

void placeBoxAdd(GtkContainer* container, GtkWidget* child) {
    GtkWidget* box = GTK_WIDGET(container);
    stateOf(box).children.push_back({child, pendingRect(child)});
    gtk_widget_set_parent(child, box);
}

void placeBoxRemove(GtkContainer* container, GtkWidget* child) {
    PlaceState& state = stateOf(GTK_WIDGET(container));
    auto it = std::find_if(state.children.begin(), state.children.end(),
                           [&](const Placed& placed) { return placed.child == child; });
    if (it == state.children.end()) return;
    const bool wasVisible = gtk_widget_get_visible(child);
    state.children.erase(it);
    gtk_widget_unparent(child);
    if (wasVisible) gtk_widget_queue_resize(GTK_WIDGET(container));
}

void placeBoxForall(GtkContainer* container, gboolean, GtkCallback callback, gpointer data) {
    // The callback may remove children (destroying them): walk a copy.
    std::vector<GtkWidget*> children;
    for (const Placed& placed : stateOf(GTK_WIDGET(container)).children)
        children.push_back(placed.child);
    for (GtkWidget* child : children)
        callback(child, data);
}

GType placeBoxChildType(GtkContainer*) {
    return GTK_TYPE_WIDGET;
}

// The box asks for nothing: its window or page gives it its size.
void placeBoxPreferred(GtkWidget*, int* minimum, int* natural) {
    *minimum = 0;
    *natural = 0;
}

void placeBoxAllocate(GtkWidget* box, GtkAllocation* allocation) {
    gtk_widget_set_allocation(box, allocation);
    PlaceState& state = stateOf(box);
    // Later children come over earlier ones, as GTK draws them in order; allocate a copy, since
    // the resize callback below may move children.
    for (const Placed& placed : std::vector<Placed>(state.children))
        allocateChild(box, placed);
    if (allocation->width != state.width || allocation->height != state.height) {
        state.width = allocation->width;
        state.height = allocation->height;
        if (state.resized) state.resized(box, state.width, state.height, state.resizedData);
    }
}

// Each child is drawn inside its rectangle only: a text larger than its control is cut at the
// control's edge, as the program's layouts expect, rather than drawn over its neighbours.
gboolean placeBoxDraw(GtkWidget* box, cairo_t* cr) {
    GtkStyleContext* style = gtk_widget_get_style_context(box);
    gtk_render_background(style, cr, 0, 0, gtk_widget_get_allocated_width(box),
                          gtk_widget_get_allocated_height(box));
    for (const Placed& placed : std::vector<Placed>(stateOf(box).children)) {
        if (!gtk_widget_get_visible(placed.child) || !gtk_widget_get_child_visible(placed.child))
            continue;
        cairo_save(cr);
        cairo_rectangle(cr, placed.rect.x, placed.rect.y, placed.rect.width, placed.rect.height);
        cairo_clip(cr);
        gtk_container_propagate_draw(GTK_CONTAINER(box), placed.child, cr);
        cairo_restore(cr);
    }
    return FALSE;
}

void placeBoxFinalize(GObject* object) {
    delete PLACE_BOX(object)->state;
    G_OBJECT_CLASS(orvelia_place_box_parent_class)->finalize(object);
}

} // namespace
} // namespace platform

extern "C" {

static void orvelia_place_box_class_init(OrveliaPlaceBoxClass* klass) {
    using namespace platform;
    G_OBJECT_CLASS(klass)->finalize = placeBoxFinalize;
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    widget->get_preferred_width = placeBoxPreferred;
    widget->get_preferred_height = placeBoxPreferred;
    widget->size_allocate = placeBoxAllocate;
    widget->draw = placeBoxDraw;
    gtk_widget_class_set_css_name(widget, "orvelia-place");
    GtkContainerClass* container = GTK_CONTAINER_CLASS(klass);
    container->add = placeBoxAdd;
    container->remove = placeBoxRemove;
    container->forall = placeBoxForall;
    container->child_type = placeBoxChildType;
}

static void orvelia_place_box_init(OrveliaPlaceBox* box) {
    box->state = new platform::PlaceState;
    gtk_widget_set_has_window(GTK_WIDGET(box), FALSE);
}

} // extern "C"

namespace platform {

GtkWidget* newPlaceBox() {
    return GTK_WIDGET(g_object_new(orvelia_place_box_get_type(), nullptr));
}

bool isPlaceBox(GtkWidget* widget) {
    return widget && G_TYPE_CHECK_INSTANCE_TYPE(widget, orvelia_place_box_get_type());
}

void placeInBox(GtkWidget* box, GtkWidget* child, int x, int y, int width, int height) {
    if (!isPlaceBox(box)) return;
    const GdkRectangle rect{x, y, std::max(width, 0), std::max(height, 0)};
    PlaceState& state = stateOf(box);
    if (gtk_widget_get_parent(child) != box) {
        if (GtkWidget* parent = gtk_widget_get_parent(child)) {
            g_object_ref(child);
            gtk_container_remove(GTK_CONTAINER(parent), child);
            g_object_set_data_full(G_OBJECT(child), "orvelia-rect", g_memdup2(&rect, sizeof rect),
                                   g_free);
            gtk_container_add(GTK_CONTAINER(box), child);
            g_object_unref(child);
        } else {
            g_object_set_data_full(G_OBJECT(child), "orvelia-rect", g_memdup2(&rect, sizeof rect),
                                   g_free);
            gtk_container_add(GTK_CONTAINER(box), child);
        }
        return;
    }
    Placed* placed = findPlaced(state, child);
    if (!placed) return;
    placed->rect = rect;
    g_object_set_data_full(G_OBJECT(child), "orvelia-rect", g_memdup2(&rect, sizeof rect), g_free);
    if (gtk_widget_get_realized(box) || gtk_widget_get_visible(box)) gtk_widget_queue_resize(child);
}

GdkRectangle placedRect(GtkWidget* box, GtkWidget* child) {
    if (!isPlaceBox(box)) return {0, 0, 0, 0};
    Placed* placed = findPlaced(stateOf(box), child);
    return placed ? placed->rect : GdkRectangle{0, 0, 0, 0};
}

void onPlaceBoxResized(GtkWidget* box, PlaceBoxResized callback, gpointer data) {
    if (!isPlaceBox(box)) return;
    stateOf(box).resized = callback;
    stateOf(box).resizedData = data;
}

void raiseInBox(GtkWidget* box, GtkWidget* child) {
    if (!isPlaceBox(box)) return;
    PlaceState& state = stateOf(box);
    auto it = std::find_if(state.children.begin(), state.children.end(),
                           [&](const Placed& placed) { return placed.child == child; });
    if (it == state.children.end() || it + 1 == state.children.end()) return;
    Placed placed = *it;
    state.children.erase(it);
    state.children.push_back(placed);
    // A child with a window of its own is raised there too, for the clicks it takes.
    if (GdkWindow* window = gtk_widget_get_window(child);
        window && gtk_widget_get_has_window(child))
        gdk_window_raise(window);
    gtk_widget_queue_draw(box);
}

} // namespace platform
