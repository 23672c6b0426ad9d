/*
 * Publishes a tray icon as a StatusNotifierItem object on the session bus and keeps a listener
 * told whether a host shows it. The constructor fetches the bus asynchronously. `connected`
 * registers the object, owns a per-item name and subscribes to the watcher's host signal. Once the
 * name is acquired it watches for the watcher; each appearance of the watcher, or each host
 * signal, runs `queryHost`, which asks whether a host exists and then registers the item's name.
 * Every outcome passes through `tell`, which forwards only changes. Asynchronous callbacks are
 * given a counted `Link` rather than the item, so one that arrives after destruction finds no item
 * and only releases its hold.
 */
#include "platform/gui/gtk/status_notifier_item.h"

#include <unistd.h>

namespace platform {
namespace {

const char* const ITEM_INTERFACE = "org.kde.StatusNotifierItem";
const char* const ITEM_PATH = "/StatusNotifierItem";
const char* const WATCHER_NAME = "org.kde.StatusNotifierWatcher";
const char* const WATCHER_PATH = "/StatusNotifierWatcher";
const char* const WATCHER_INTERFACE = "org.kde.StatusNotifierWatcher";

// Introspection data for the exported object: `onGetProperty` answers each property here and
// `onMethodCall` replies to each method. Of the signals, only `NewTitle` and `NewToolTip` are
// emitted, by `setToolTip`.
const char* const ITEM_XML = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="Activate"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="Scroll"><arg name="delta" type="i"/><arg name="orientation" type="s"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

GDBusInterfaceInfo* itemInterface() {
    // Parsed once, on first use, and kept for the process; `interfaces[0]` is the single interface
    // in `ITEM_XML`.
    static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(ITEM_XML, nullptr);
    return node->interfaces[0];
}

// Given for pixmaps the item does not have, and for an icon whose format `pixmaps` cannot convert.
GVariant* noPixmaps() {
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

} // namespace

// What the bus's callbacks hold of the item: they may come after it is gone, and then find
// nothing.
struct StatusNotifierItem::Link {
    // Cleared by the destructor; every callback checks it before touching the item.
    StatusNotifierItem* item;
    // Starts with the item's own hold, released at the end of the destructor. Each pending
    // callback adds one through `hold`, and the link is deleted when the last holder, item or
    // callback, lets go.
    int holders = 1;

    gpointer hold() {
        ++holders;
        return this;
    }
    static void release(gpointer data) {
        auto* link = static_cast<Link*>(data);
        if (--link->holders == 0) delete link;
    }
    // The item, and the callback's hold released.
    static StatusNotifierItem* take(gpointer data) {
        // The item is read before the release, since the release may delete the link.
        StatusNotifierItem* item = static_cast<Link*>(data)->item;
        release(data);
        return item;
    }
};

// Only 8-bit RGB with at least three channels is converted; anything else gives an empty array.
// Rows are read through the rowstride, since they may be padded.
GVariant* StatusNotifierItem::pixmaps(GdkPixbuf* icon) {
    const int width = gdk_pixbuf_get_width(icon);
    const int height = gdk_pixbuf_get_height(icon);
    const int channels = gdk_pixbuf_get_n_channels(icon);
    if (gdk_pixbuf_get_colorspace(icon) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(icon) != 8 || channels < 3)
        return noPixmaps();
    // Without an alpha channel each pixel is written opaque, 255.
    const bool alpha = gdk_pixbuf_get_has_alpha(icon) && channels == 4;
    const int stride = gdk_pixbuf_get_rowstride(icon);
    const guchar* rows = gdk_pixbuf_read_pixels(icon);
    std::string bytes;
    bytes.reserve(4 * static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const guchar* pixel = rows + static_cast<std::size_t>(y) * stride + x * channels;
            // Each pixel becomes alpha, red, green, blue: RGBA (10,20,30,40) is written as
            // 40,10,20,30.
            bytes += static_cast<char>(alpha ? pixel[3] : 255);
            bytes.append(reinterpret_cast<const char*>(pixel), 3);
        }
    // GLib copies the bytes into the variant, so the local string may go out of scope.
    GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
    GVariant* pixmap = g_variant_new("(ii@ay)", width, height, data);
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), &pixmap, 1);
}

StatusNotifierItem::StatusNotifierItem(Listener& listener, GdkPixbuf* icon,
                                       const std::string& toolTip)
    : listener_(listener), icon_(GDK_PIXBUF(g_object_ref(icon))), toolTip_(toolTip),
      link_(new Link{this}), cancellable_(g_cancellable_new()) {
    // Counts the items made in this process, so each one's name differs. Example: process 1234's
    // second item is named with "-1234-2".
    static int made = 0;
    busName_ =
        "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
    // The bus callback gets its own hold, so a bus that arrives after destruction is only
    // released.
    g_bus_get(G_BUS_TYPE_SESSION, cancellable_, onBus, link_->hold());
}

StatusNotifierItem::~StatusNotifierItem() {
    // The item is cleared first, then pending calls are cancelled. Subscriptions, the names and
    // the object go before the bus they were made on, and the item's hold on the link is released
    // last.
    link_->item = nullptr;
    g_cancellable_cancel(cancellable_);
    if (hostSignal_) g_dbus_connection_signal_unsubscribe(bus_, hostSignal_);
    if (watchedName_) g_bus_unwatch_name(watchedName_);
    if (ownedName_) g_bus_unown_name(ownedName_);
    if (object_) g_dbus_connection_unregister_object(bus_, object_);
    if (bus_) g_object_unref(bus_);
    g_object_unref(cancellable_);
    g_object_unref(icon_);
    Link::release(link_);
}

void StatusNotifierItem::tell(bool shown) {
    // `shown_` starts at -1, so the first call always reaches the listener, whatever its value;
    // later calls reach it only on a change.
    if (shown_ == static_cast<int>(shown)) return;
    shown_ = shown;
    listener_.hostChanged(shown);
}

void StatusNotifierItem::onBus(GObject*, GAsyncResult* result, gpointer link) {
    // The bus is finished and the hold released even when the item is gone, and then the bus is
    // unreferenced, since nothing keeps it.
    GDBusConnection* bus = g_bus_get_finish(result, nullptr);
    StatusNotifierItem* item = Link::take(link);
    if (!item) {
        if (bus) g_object_unref(bus);
        return;
    }
    if (!bus) return item->tell(false);
    // The item keeps this reference; the destructor drops it.
    item->connected(bus);
}

// Method and property calls get `this` directly, not the link; the destructor unregisters the
// object before the item goes.
void StatusNotifierItem::connected(GDBusConnection* bus) {
    bus_ = bus;
    static const GDBusInterfaceVTable calls{onMethodCall, onGetProperty, nullptr, {}};
    object_ = g_dbus_connection_register_object(bus_, ITEM_PATH, itemInterface(), &calls, this,
                                                nullptr, nullptr);
    // Without the object, no name is owned and the listener hears false.
    if (!object_) return tell(false);
    // The watcher is watched only once the name that `RegisterStatusNotifierItem` sends is owned.
    // The check stops a second acquisition from watching twice.
    const auto acquired = [](GDBusConnection*, const char*, gpointer data) {
        StatusNotifierItem* item = static_cast<Link*>(data)->item;
        if (!item || item->watchedName_) return;
        item->watchedName_ = g_bus_watch_name_on_connection(
            item->bus_, WATCHER_NAME, G_BUS_NAME_WATCHER_FLAGS_NONE, onWatcherAppeared,
            onWatcherVanished, item->link_->hold(), Link::release);
    };
    const auto lost = [](GDBusConnection*, const char*, gpointer data) {
        if (StatusNotifierItem* item = static_cast<Link*>(data)->item) item->tell(false);
    };
    // Each of the three registrations takes its own hold, which GLib releases through
    // `Link::release` when it is undone.
    ownedName_ = g_bus_own_name_on_connection(bus_, busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                              acquired, lost, link_->hold(), Link::release);
    // A host that comes after the watcher: the item registers again to be shown there.
    hostSignal_ = g_dbus_connection_signal_subscribe(
        bus_, WATCHER_NAME, WATCHER_INTERFACE, "StatusNotifierHostRegistered", WATCHER_PATH,
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onWatcherSignal, link_->hold(), Link::release);
}

void StatusNotifierItem::onWatcherAppeared(GDBusConnection*, const char*, const char*,
                                           gpointer link) {
    if (StatusNotifierItem* item = static_cast<Link*>(link)->item) item->queryHost();
}

void StatusNotifierItem::onWatcherVanished(GDBusConnection*, const char*, gpointer link) {
    if (StatusNotifierItem* item = static_cast<Link*>(link)->item) item->tell(false);
}

void StatusNotifierItem::onWatcherSignal(GDBusConnection*, const char*, const char*, const char*,
                                         const char*, GVariant*, gpointer link) {
    if (StatusNotifierItem* item = static_cast<Link*>(link)->item) item->queryHost();
}

// A watcher with no host shows nothing: the item counts as shown only once a host is there.
void StatusNotifierItem::queryHost() {
    // Reads the watcher's `IsStatusNotifierHostRegistered` property through the standard
    // Properties interface. The hold is released in `onHostQueried`, and destruction cancels the
    // call.
    g_dbus_connection_call(
        bus_, WATCHER_NAME, WATCHER_PATH, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", WATCHER_INTERFACE, "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable_, onHostQueried,
        link_->hold());
}

void StatusNotifierItem::onHostQueried(GObject* source, GAsyncResult* result, gpointer link) {
    // The reply is freed even when the item is gone. A failed call leaves `hosted` true, so the
    // item still tries to register.
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    StatusNotifierItem* item = Link::take(link);
    // A watcher that does not say is taken at its word that it shows items.
    bool hosted = true;
    if (reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
            hosted = g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    if (!item) return;
    if (!hosted) return item->tell(false);
    // Registers the item's bus name; the watcher's answer decides `shown` in `onRegistered`.
    g_dbus_connection_call(
        item->bus_, WATCHER_NAME, WATCHER_PATH, WATCHER_INTERFACE, "RegisterStatusNotifierItem",
        g_variant_new("(s)", item->busName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        item->cancellable_, onRegistered, item->link_->hold());
}

void StatusNotifierItem::onRegistered(GObject* source, GAsyncResult* result, gpointer link) {
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    StatusNotifierItem* item = Link::take(link);
    if (reply) g_variant_unref(reply);
    // Shown exactly when the watcher accepted the registration; an error reply gives false.
    if (item) item->tell(reply != nullptr);
}

void StatusNotifierItem::onMethodCall(GDBusConnection*, const char*, const char*, const char*,
                                      const char* method, GVariant*,
                                      GDBusMethodInvocation* invocation, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    // The empty reply goes out before the listener runs. `Scroll` and any other method get only
    // that reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    const std::string name = method;
    if (name == "Activate")
        item->listener_.clicked(Click::Primary);
    else if (name == "SecondaryActivate")
        item->listener_.clicked(Click::Secondary);
    else if (name == "ContextMenu")
        item->listener_.clicked(Click::Menu);
}

// Each answer is a new value built from the item's current state, so a read after `setToolTip`
// sees the new text.
GVariant* StatusNotifierItem::onGetProperty(GDBusConnection*, const char*, const char*, const char*,
                                            const char* property, GError**, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    const std::string name = property;
    if (name == "Category") return g_variant_new_string("ApplicationStatus");
    if (name == "Id") return g_variant_new_string("orvelia");
    if (name == "Title") return g_variant_new_string(item->toolTip_.c_str());
    if (name == "Status") return g_variant_new_string("Active");
    if (name == "WindowId") return g_variant_new_int32(0);
    // The pixmap is rebuilt from `icon_` on every read.
    if (name == "IconPixmap") return pixmaps(item->icon_);
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return noPixmaps();
    // The tool tip's title: hosts read its body as markup, the title as it is.
    if (name == "ToolTip")
        return g_variant_new("(s@a(iiay)ss)", "", noPixmaps(), item->toolTip_.c_str(), "");
    if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    // No menu of its own: hosts ask for one with ContextMenu.
    if (name == "Menu") return g_variant_new_object_path("/NO_DBUSMENU");
    return g_variant_new_string(""); // the icon, overlay and attention names, the movie
}

void StatusNotifierItem::setToolTip(const std::string& toolTip) {
    // Kept even before the object exists, so later property reads return it.
    toolTip_ = toolTip;
    if (!object_) return;
    // Sent only once the object is registered, with no destination; hosts then read `Title` and
    // `ToolTip` again.
    for (const char* signal : {"NewTitle", "NewToolTip"})
        g_dbus_connection_emit_signal(bus_, nullptr, ITEM_PATH, ITEM_INTERFACE, signal, nullptr,
                                      nullptr);
}

} // namespace platform
