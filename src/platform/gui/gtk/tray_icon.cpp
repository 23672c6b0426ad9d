#include "platform/gui/tray_icon.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/desktop_notifications.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/picture_pixbuf.h"
#include "platform/gui/gtk/status_notifier_item.h"
#include "platform/gui/tray_presses.h"

#include <memory>

namespace platform {
namespace {

const char* const STATE_KEY = "orvelia-tray-icon";

// As the toolkit's setting has it.
int doubleClickMs() {
    int time = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, nullptr);
    return time;
}

// One icon: on the session bus for a StatusNotifier host while one shows it, else in the
// window system's notification area (XEmbed).
class TrayIcon final : public StatusNotifierItem::Listener {
public:
    TrayIcon(GObject* self, GdkPixbuf* picture, const std::string& toolTip)
        : self_(self), picture_(picture), toolTip_(toolTip) {
        item_ = std::make_unique<StatusNotifierItem>(*this, picture_, toolTip_);
    }
    ~TrayIcon() {
        item_.reset();
        dropEmbedded();
        g_object_unref(picture_);
    }

    const std::string& toolTip() const { return toolTip_; }
    GdkPixbuf* picture() const { return picture_; }
    std::string lastMessage;

    void hostChanged(bool shown) override {
        if (shown)
            dropEmbedded();
        else
            embed();
    }

    void clicked(StatusNotifierItem::Click click) override {
        using Click = StatusNotifierItem::Click;
        // The host tells of clicks, not presses; the middle button's has no type.
        if (click == Click::Secondary) return;
        post(presses_.press(click == Click::Primary, g_get_monotonic_time() / 1000,
                            doubleClickMs()));
    }

private:
    void post(int type) {
        const int number = trayIcons().numberOf(self_);
        if (type >= 0 && number) postEvent({EventKind::Tray, number, type});
    }

    // GtkStatusIcon is deprecated since GTK 3.14, and is still the only way to an XEmbed tray.
    void embed() {
        if (embedded_) return;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        embedded_ = gtk_status_icon_new_from_pixbuf(picture_);
        gtk_status_icon_set_tooltip_text(embedded_, toolTip_.c_str());
        gtk_status_icon_set_title(embedded_, toolTip_.c_str());
        G_GNUC_END_IGNORE_DEPRECATIONS
        g_signal_connect(embedded_, "button-press-event", G_CALLBACK(onPress), this);
    }

    void dropEmbedded() {
        if (!embedded_) return;
        g_signal_handlers_disconnect_by_data(embedded_, this);
        g_object_unref(embedded_);
        embedded_ = nullptr;
    }

    static gboolean onPress(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
        // GTK follows a double-click's second press with one more event of its own: not a press.
        if (event->type != GDK_BUTTON_PRESS) return TRUE;
        if (event->button == GDK_BUTTON_PRIMARY || event->button == GDK_BUTTON_SECONDARY) {
            auto* icon = static_cast<TrayIcon*>(self);
            icon->post(icon->presses_.press(event->button == GDK_BUTTON_PRIMARY, event->time,
                                            doubleClickMs()));
        }
        return TRUE;
    }

    GObject* self_;
    GdkPixbuf* picture_;
    std::string toolTip_;
    std::unique_ptr<StatusNotifierItem> item_;
    GtkStatusIcon* embedded_ = nullptr;
    TrayPresses presses_;
};

TrayIcon* findIcon(int icon) {
    GObject* object = trayIcons().find(icon);
    return object ? static_cast<TrayIcon*>(g_object_get_data(object, STATE_KEY)) : nullptr;
}

void forget(gpointer icon) {
    delete static_cast<TrayIcon*>(icon);
}

} // namespace

int addTrayIcon(int number, int, int image, const std::string& toolTip) {
    GdkPixbuf* picture = pixbufOf(image);
    if (!picture) return 0;
    // The registry holds a plain object; the icon goes with it.
    GObject* self = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_object_set_data_full(self, STATE_KEY, new TrayIcon(self, picture, toolTip), forget);
    number = trayIcons().put(number, self);
    g_object_unref(self);
    return number;
}

void removeAllTrayIcons() {
    trayIcons().destroyAll();
}

bool trayIconExists(int icon) {
    return findIcon(icon) != nullptr;
}

std::string trayIconToolTip(int icon) {
    TrayIcon* tray = findIcon(icon);
    return tray ? tray->toolTip() : std::string();
}

void showTrayMessage(const std::string& title, const std::string& text) {
    const std::vector<int> icons = trayIcons().numbers();
    TrayIcon* tray = icons.empty() ? nullptr : findIcon(icons.front());
    if (!tray) return;
    tray->lastMessage = title + '\n' + text;
    notifyDesktop(title, text, tray->picture());
}

std::string trayIconMessage(int icon) {
    TrayIcon* tray = findIcon(icon);
    return tray ? tray->lastMessage : std::string();
}

} // namespace platform
