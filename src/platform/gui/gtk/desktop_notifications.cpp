#include "platform/gui/gtk/desktop_notifications.h"

#include <gio/gio.h>

namespace platform {
namespace {

const char* const SERVER = "org.freedesktop.Notifications";
const char* const SERVER_PATH = "/org/freedesktop/Notifications";
// As long as the toolkit's own balloons stay.
constexpr int SHOWN_FOR_MS = 10000;

struct Message {
    std::string title;
    std::string text;
    GdkPixbuf* icon; // held, or nullptr

    ~Message() {
        if (icon) g_object_unref(icon);
    }
};

// The number the server gave the last message shown, which the next one replaces.
guint32 lastShown = 0;

// The icon as the "image-data" hint: (iiibiiay), a GdkPixbuf's own layout.
GVariant* imageData(GdkPixbuf* icon) {
    if (!icon || gdk_pixbuf_get_colorspace(icon) != GDK_COLORSPACE_RGB) return nullptr;
    const int height = gdk_pixbuf_get_height(icon);
    const int stride = gdk_pixbuf_get_rowstride(icon);
    const int channels = gdk_pixbuf_get_n_channels(icon);
    const int bits = gdk_pixbuf_get_bits_per_sample(icon);
    // The last row is only as long as its pixels.
    const gsize size = static_cast<gsize>(height - 1) * stride +
                       gdk_pixbuf_get_width(icon) * ((channels * bits + 7) / 8);
    return g_variant_new(
        "(iiibii@ay)", gdk_pixbuf_get_width(icon), height, stride, gdk_pixbuf_get_has_alpha(icon),
        bits, channels,
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, gdk_pixbuf_read_pixels(icon), size, 1));
}

void onShown(GObject* source, GAsyncResult* result, gpointer) {
    if (GVariant* reply =
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr)) {
        g_variant_get(reply, "(u)", &lastShown);
        g_variant_unref(reply);
    }
}

void send(GDBusConnection* bus, const Message& message, bool bodyIsMarkup) {
    // A server that reads the body as markup gets it escaped: "<b>" shows as written.
    gchar* body = bodyIsMarkup ? g_markup_escape_text(message.text.c_str(), -1)
                               : g_strdup(message.text.c_str());
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("orvelia"));
    if (GVariant* image = imageData(message.icon))
        g_variant_builder_add(&hints, "{sv}", "image-data", image);
    const char* const noActions[] = {nullptr};
    g_dbus_connection_call(
        bus, SERVER, SERVER_PATH, SERVER, "Notify",
        g_variant_new("(susss^asa{sv}i)", "Orvelia", lastShown, "", message.title.c_str(), body,
                      noActions, &hints, SHOWN_FOR_MS),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, onShown, nullptr);
    g_free(body);
}

void onCapabilities(GObject* source, GAsyncResult* result, gpointer data) {
    auto* message = static_cast<Message*>(data);
    auto* bus = G_DBUS_CONNECTION(source);
    if (GVariant* reply = g_dbus_connection_call_finish(bus, result, nullptr)) {
        bool markup = false;
        GVariantIter* capabilities = nullptr;
        g_variant_get(reply, "(as)", &capabilities);
        const char* capability = nullptr;
        while (g_variant_iter_next(capabilities, "&s", &capability))
            markup = markup || g_strcmp0(capability, "body-markup") == 0;
        g_variant_iter_free(capabilities);
        g_variant_unref(reply);
        send(bus, *message, markup);
    }
    delete message;
}

void onBus(GObject*, GAsyncResult* result, gpointer data) {
    auto* message = static_cast<Message*>(data);
    GDBusConnection* bus = g_bus_get_finish(result, nullptr);
    if (!bus) {
        delete message;
        return;
    }
    // Asked for each message: the server may have changed since the last one.
    g_dbus_connection_call(bus, SERVER, SERVER_PATH, SERVER, "GetCapabilities", nullptr,
                           G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           onCapabilities, message);
    g_object_unref(bus);
}

} // namespace

void notifyDesktop(const std::string& title, const std::string& text, GdkPixbuf* icon) {
    auto* message = new Message{title, text, icon ? GDK_PIXBUF(g_object_ref(icon)) : nullptr};
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, onBus, message);
}

} // namespace platform
