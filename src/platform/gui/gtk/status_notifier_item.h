#pragma once

// The tray icon as desktops with a StatusNotifier host show it: an item on the session bus
// (org.kde.StatusNotifierItem) registered with the org.kde.StatusNotifierWatcher. Inside
// platform/ only.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <string>

namespace platform {

class StatusNotifierItem {
public:
    enum class Click { Primary, Secondary, Menu };
    struct Listener {
        // Whether a host shows the item now: false when the bus, the watcher or a host is
        // missing, or the watcher refused it. Told once at least, later on every change.
        virtual void hostChanged(bool shown) = 0;
        virtual void clicked(Click click) = 0;

    protected:
        ~Listener() = default;
    };

    // Goes on the bus at once; the listener hears of it from GLib's default main context.
    StatusNotifierItem(Listener& listener, GdkPixbuf* icon, const std::string& toolTip);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    void setToolTip(const std::string& toolTip);

    // ARGB32 in network byte order, as the item's pixmaps are written: a(iiay).
    static GVariant* pixmaps(GdkPixbuf* icon);

private:
    struct Link;
    static void onBus(GObject* source, GAsyncResult* result, gpointer link);
    static void onWatcherAppeared(GDBusConnection*, const char*, const char*, gpointer link);
    static void onWatcherVanished(GDBusConnection*, const char*, gpointer link);
    static void onHostQueried(GObject* source, GAsyncResult* result, gpointer link);
    static void onRegistered(GObject* source, GAsyncResult* result, gpointer link);
    static void onWatcherSignal(GDBusConnection*, const char*, const char*, const char*,
                                const char* signal, GVariant*, gpointer link);
    static void onMethodCall(GDBusConnection*, const char*, const char*, const char*,
                             const char* method, GVariant*, GDBusMethodInvocation* invocation,
                             gpointer self);
    static GVariant* onGetProperty(GDBusConnection*, const char*, const char*, const char*,
                                   const char* property, GError**, gpointer self);
    void connected(GDBusConnection* bus);
    void queryHost();
    void tell(bool shown);

    Listener& listener_;
    GdkPixbuf* icon_;
    std::string toolTip_;
    std::string busName_;
    Link* link_;
    GCancellable* cancellable_;
    GDBusConnection* bus_ = nullptr;
    unsigned object_ = 0;
    unsigned ownedName_ = 0;
    unsigned watchedName_ = 0;
    unsigned hostSignal_ = 0;
    int shown_ = -1; // not told yet
};

} // namespace platform
