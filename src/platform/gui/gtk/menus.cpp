/*
 * Builds menu bars and popup menus kept by number in the menus registry, and reports their
 * contents back. A bar holds titles, each a menu item with a submenu, and items are appended to
 * the last title's submenu, so a bar is filled title by title. Each item stores its command number
 * as object data, and choosing it posts a Menu event with that number. Popups are shown at a
 * screen point, and both the pointer's screen position and a shown popup's corner can be read.
 */
#include "platform/gui/menus.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/top_window.h"

namespace platform {
namespace {

// Object-data key under which an item holds its command number; items without it, such as
// separators, read as 0.
const char* const COMMAND_KEY = "orvelia-command";

void onItemChosen(GtkMenuItem* item, gpointer) {
    postEvent(
        {EventKind::Menu, GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), COMMAND_KEY)), 0});
}

// The menu that receives new items: a popup menu, or a menu bar's last title's menu.
GtkMenuShell* itemTarget(int menu) {
    // Null for an unregistered number, for a bar with no titles yet, and for any other kind of
    // object.
    GObject* object = menus().find(menu);
    if (GTK_IS_MENU_BAR(object)) {
        GList* titles = gtk_container_get_children(GTK_CONTAINER(object));
        GList* last = g_list_last(titles);
        GtkWidget* submenu = last ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(last->data)) : nullptr;
        g_list_free(titles);
        return submenu ? GTK_MENU_SHELL(submenu) : nullptr;
    }
    return GTK_IS_MENU(object) ? GTK_MENU_SHELL(object) : nullptr;
}

// The items of a popup menu, or of one title of a menu bar; empty for anything else.
std::vector<GtkWidget*> itemsOf(int menu, int title) {
    GObject* object = menus().find(menu);
    GtkWidget* shell = nullptr;
    if (GTK_IS_MENU_BAR(object)) {
        GList* titles = gtk_container_get_children(GTK_CONTAINER(object));
        // Titles count from 0; a negative or too large index leaves no shell and so no items.
        if (title >= 0)
            if (GList* chosen = g_list_nth(titles, title))
                shell = gtk_menu_item_get_submenu(GTK_MENU_ITEM(chosen->data));
        g_list_free(titles);
    } else if (GTK_IS_MENU(object)) {
        shell = GTK_WIDGET(object);
    }
    std::vector<GtkWidget*> items;
    if (!shell) return items;
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* child = children; child; child = child->next)
        items.push_back(GTK_WIDGET(child->data));
    g_list_free(children);
    return items;
}

// A popup opened from the program's loop has no event of the toolkit to open it with; GTK needs
// one (it warns and takes no pointer grab without it): a press made up at the place.
GdkEvent* madeUpPress() {
    GdkDisplay* display = gdk_display_get_default();
    GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
    // The event holds a reference to its window, which gdk_event_free drops later, hence the
    // reference added here.
    press->button.window =
        GDK_WINDOW(g_object_ref(gdk_screen_get_root_window(gdk_screen_get_default())));
    press->button.send_event = TRUE;
    press->button.time = GDK_CURRENT_TIME;
    press->button.button = GDK_BUTTON_SECONDARY;
    gdk_event_set_device(press, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    return press;
}

} // namespace

int createMenuBar(int number, int window) {
    TopWindow* top = findWindow(window);
    // 0 when the window number is unknown.
    if (!top) return 0;
    // The bar a window was opened with, as long as no number holds it yet.
    GtkWidget* bar = menuBar(top);
    // A bar already registered under a number is not taken a second time: a fresh bar replaces it
    // on the window.
    if (!bar || menus().find(menus().numberOf(bar)) == G_OBJECT(bar)) {
        bar = gtk_menu_bar_new();
        setMenuBar(top, bar);
    }
    gtk_widget_show(bar);
    return menus().put(number, bar);
}

void addMenuTitle(int menu, const std::string& title) {
    GObject* object = menus().find(menu);
    if (!GTK_IS_MENU_BAR(object)) return;
    // Texts are shown as they are: "_" is no mnemonic marker.
    GtkWidget* item = gtk_menu_item_new_with_label(title.c_str());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), gtk_menu_new());
    gtk_menu_shell_append(GTK_MENU_SHELL(object), item);
    gtk_widget_show(item);
}

int createPopupMenu(int number) {
    return menus().put(number, gtk_menu_new());
}

void addMenuItem(int menu, int command, const std::string& text) {
    // Items go under the last title of a bar, so addMenuTitle must come before the items meant for
    // it; nothing is added when there is no target.
    GtkMenuShell* target = itemTarget(menu);
    if (!target) return;
    GtkWidget* item = gtk_menu_item_new_with_label(text.c_str());
    g_object_set_data(G_OBJECT(item), COMMAND_KEY, GINT_TO_POINTER(command));
    g_signal_connect(item, "activate", G_CALLBACK(onItemChosen), nullptr);
    gtk_menu_shell_append(target, item);
    gtk_widget_show(item);
}

void addMenuSeparator(int menu) {
    GtkMenuShell* target = itemTarget(menu);
    if (!target) return;
    GtkWidget* separator = gtk_separator_menu_item_new();
    gtk_menu_shell_append(target, separator);
    gtk_widget_show(separator);
}

void showPopupMenu(int menu, int x, int y) {
    GObject* object = menus().find(menu);
    if (!GTK_IS_MENU(object)) return;
    // The current event is a copy owned here, like a made-up press, so either one is freed after
    // use.
    GdkEvent* trigger = gtk_get_current_event();
    if (!trigger) trigger = madeUpPress();
    // A 1 by 1 rectangle in root-window coordinates, with both gravities north-west, puts the
    // menu's top-left corner at the point.
    const GdkRectangle place{x, y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(object), gdk_screen_get_root_window(gdk_screen_get_default()),
                           &place, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
}

void freeAllMenus() {
    // Destroys every registered bar and popup and drops the registry's references to them.
    menus().destroyAll();
}

namespace {
// The pointer device of the default display's default seat.
GdkDevice* pointer() {
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}
} // namespace

int pointerX() {
    int x = 0;
    // The position is in root-window (screen) coordinates.
    gdk_device_get_position(pointer(), nullptr, &x, nullptr);
    return x;
}
int pointerY() {
    int y = 0;
    gdk_device_get_position(pointer(), nullptr, nullptr, &y);
    return y;
}

std::vector<std::string> menuTitles(int menu) {
    std::vector<std::string> titles;
    GObject* object = menus().find(menu);
    if (!GTK_IS_MENU_BAR(object)) return titles;
    GList* items = gtk_container_get_children(GTK_CONTAINER(object));
    for (GList* item = items; item; item = item->next)
        titles.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(item->data)));
    g_list_free(items);
    return titles;
}

std::vector<std::string> menuItemTexts(int menu, int title) {
    std::vector<std::string> texts;
    for (GtkWidget* item : itemsOf(menu, title))
        texts.emplace_back(
            GTK_IS_SEPARATOR_MENU_ITEM(item) ? "-" : gtk_menu_item_get_label(GTK_MENU_ITEM(item)));
    return texts;
}

std::vector<int> menuItemCommands(int menu, int title) {
    std::vector<int> commands;
    for (GtkWidget* item : itemsOf(menu, title))
        commands.push_back(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), COMMAND_KEY)));
    return commands;
}

bool popupMenuShown(int menu, int* x, int* y) {
    GObject* object = menus().find(menu);
    // False for anything but a popup, and for a popup that is not mapped, that is, not on screen.
    if (!GTK_IS_MENU(object) || !gtk_widget_get_mapped(GTK_WIDGET(object))) return false;
    // The menu is drawn in a popup window of its own, whose corner is the menu's.
    GtkWidget* popup = gtk_widget_get_toplevel(GTK_WIDGET(object));
    int left = 0, top = 0;
    if (GdkWindow* window = gtk_widget_get_window(popup))
        gdk_window_get_origin(window, &left, &top);
    if (x) *x = left;
    if (y) *y = top;
    return true;
}

} // namespace platform
