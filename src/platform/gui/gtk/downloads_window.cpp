#include "platform/gui/downloads_window.h"

#include "platform/gui/gtk/objects.h"

#include <algorithm>
#include <map>

namespace platform {
namespace {

enum Column { NAME, PLACE, STATE, STATE_TIP, COLUMNS };

constexpr int WIDTH = 720;
constexpr int HEIGHT = 220;

struct DownloadsWindow {
    GtkWidget* window = nullptr;
    GtkListStore* rows = nullptr;
    // Each download's row, by its place in the list (rows are only ever added).
    std::map<int, int> rowOf;
};

DownloadsWindow& downloads() {
    static DownloadsWindow shown;
    return shown;
}

void onDestroyed(GtkWidget*, gpointer) {
    downloads() = {};
}

// In the middle of the screen's work area, as the program's other windows, not over the
// toolbar of the window the user works in.
void placeCentred(GtkWindow* window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, WIDTH, HEIGHT};
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    gtk_window_move(window, area.x + std::max(0, (area.width - WIDTH) / 2),
                    area.y + std::max(0, (area.height - HEIGHT) / 2));
}

void addColumn(GtkTreeView* list, const char* title, int column, bool last) {
    GtkCellRenderer* text = gtk_cell_renderer_text_new();
    GtkTreeViewColumn* shown =
        gtk_tree_view_column_new_with_attributes(title, text, "text", column, nullptr);
    // Each column as wide as its texts; the last one takes the rest.
    gtk_tree_view_column_set_sizing(shown, GTK_TREE_VIEW_COLUMN_AUTOSIZE);
    gtk_tree_view_column_set_resizable(shown, TRUE);
    gtk_tree_view_column_set_expand(shown, last);
    gtk_tree_view_append_column(list, shown);
}

DownloadsWindow openWindow() {
    DownloadsWindow opened;
    opened.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(opened.window);
    gtk_window_set_title(window, "Orvelia - Téléchargements");
    gtk_window_set_default_size(window, WIDTH, HEIGHT);
    // A download must not take the keyboard from the page the user reads.
    gtk_window_set_focus_on_map(window, FALSE);
    // The close box hides it: downloads go on, and the next one brings it back with its rows.
    g_signal_connect(window, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(onDestroyed), nullptr);
    opened.rows =
        gtk_list_store_new(COLUMNS, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
    GtkWidget* list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(opened.rows));
    g_object_unref(opened.rows); // the list holds it
    auto* view = GTK_TREE_VIEW(list);
    addColumn(view, "Fichier", NAME, false);
    addColumn(view, "Emplacement", PLACE, false);
    addColumn(view, "État", STATE, true);
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(view), GTK_SELECTION_NONE);
    // A failure's reason may be wider than its column. The tip is markup: the column holds the
    // reason escaped.
    gtk_tree_view_set_tooltip_column(view, STATE_TIP);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(scrolled), list);
    gtk_container_add(GTK_CONTAINER(window), scrolled);
    gtk_widget_show_all(scrolled);
    placeCentred(window);
    return opened;
}

} // namespace

void showDownloadRow(int download, const std::string& fileName, const std::string& place,
                     const std::string& state, bool bringWindowUp) {
    DownloadsWindow& shown = downloads();
    if (!shown.window) shown = openWindow();
    GtkTreeIter row;
    auto known = shown.rowOf.find(download);
    if (known == shown.rowOf.end() ||
        !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(shown.rows), &row, nullptr, known->second)) {
        shown.rowOf[download] = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(shown.rows), nullptr);
        gtk_list_store_append(shown.rows, &row);
    }
    gchar* tip = state.empty() ? nullptr : g_markup_escape_text(state.c_str(), -1);
    gtk_list_store_set(shown.rows, &row, NAME, fileName.c_str(), PLACE, place.c_str(), STATE,
                       state.c_str(), STATE_TIP, tip, -1);
    g_free(tip);
    if (bringWindowUp) {
        gtk_widget_show(shown.window);
        if (GdkWindow* window = gtk_widget_get_window(shown.window)) gdk_window_raise(window);
    }
}

std::vector<DownloadRow> downloadRows() {
    std::vector<DownloadRow> listed;
    DownloadsWindow& shown = downloads();
    if (!shown.window) return listed;
    auto* model = GTK_TREE_MODEL(shown.rows);
    GtkTreeIter row;
    for (bool more = gtk_tree_model_get_iter_first(model, &row); more;
         more = gtk_tree_model_iter_next(model, &row)) {
        gchar* texts[3] = {};
        gtk_tree_model_get(model, &row, NAME, &texts[0], PLACE, &texts[1], STATE, &texts[2], -1);
        listed.push_back(
            {texts[0] ? texts[0] : "", texts[1] ? texts[1] : "", texts[2] ? texts[2] : ""});
        for (gchar* text : texts)
            g_free(text);
    }
    return listed;
}

bool downloadsWindowShown() {
    return downloads().window && gtk_widget_get_visible(downloads().window);
}

void closeDownloadsWindow() {
    if (GtkWidget* window = downloads().window) gtk_widget_destroy(window);
    downloads() = {};
}

} // namespace platform
