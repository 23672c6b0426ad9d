/*
 * Builds and queries a one-column list control: a tree view over a list store with one string
 * column, wrapped in a scrolled window that is the registered control. Every query goes from the
 * control number through findList to the view and its store, so a number that is unknown, or that
 * names another kind of control, gives the empty answer (0, -1 or an empty string). Left-button
 * releases on a row and row activations become Control events posted under the scroller's number.
 * A draw handler that runs after the view's own painting adds grid lines in the colour stored on
 * the view when it was made.
 */
#include "platform/gui/report_list.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"

namespace platform {
namespace {

// Key of the object data that holds the grid colour on the tree view, as an int packed into the
// pointer; createReportList sets it, and drawGrid and reportGridColour read it.
const char* const GRID_KEY = "orvelia-grid-colour";

// The control number names the scrolled window, and the view is its single child; anything else
// under the number gives nullptr.
GtkTreeView* findList(int list) {
    GtkWidget* widget = controlWidget(list);
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget)) return nullptr;
    GtkWidget* inside = gtk_bin_get_child(GTK_BIN(widget));
    return inside && GTK_IS_TREE_VIEW(inside) ? GTK_TREE_VIEW(inside) : nullptr;
}

GtkListStore* rowsOf(GtkTreeView* view) {
    return view ? GTK_LIST_STORE(gtk_tree_view_get_model(view)) : nullptr;
}

void postListEvent(GtkTreeView* view, int type) {
    // The control is the scrolled box around the view.
    GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(view));
    // numberOf gives 0 for an unregistered scroller, and then nothing is posted.
    if (int number = controls().numberOf(box)) postEvent({EventKind::Control, number, type});
}

// Releases in the header or in the view's other windows fail the bin-window test. Returning FALSE
// lets the view's own handling of the release go on.
gboolean onRelease(GtkTreeView* view, GdkEventButton* event, gpointer) {
    // A click is a release of the left button on a row.
    if (event->button != GDK_BUTTON_PRIMARY || event->window != gtk_tree_view_get_bin_window(view))
        return FALSE;
    // A release below the last row finds no path and posts nothing. The path is only needed as a
    // yes or no, so it is freed at once.
    GtkTreePath* path = nullptr;
    if (gtk_tree_view_get_path_at_pos(view, int(event->x), int(event->y), &path, nullptr, nullptr,
                                      nullptr)) {
        gtk_tree_path_free(path);
        postListEvent(view, CLICK_LEFT);
    }
    return FALSE;
}

// Connected to row-activated, which GTK emits for a double click on a row and also for activation
// from the keyboard.
void onActivated(GtkTreeView* view, GtkTreePath*, GtkTreeViewColumn*, gpointer) {
    postListEvent(view, CLICK_LEFT_DOUBLE);
}

// The grid in the list's own colour, over what the view drew: a line below each row shown and
// one at the column's right edge.
gboolean drawGrid(GtkWidget* widget, cairo_t* cr, gpointer) {
    GtkTreeView* view = GTK_TREE_VIEW(widget);
    // Drawn once, with the rows: the view is painted window by window.
    if (!gtk_cairo_should_draw_window(cr, gtk_tree_view_get_bin_window(view))) return FALSE;
    // The colour's bytes are read from low to high as red, green and blue: 0x804020 gives red
    // 0x20/255, green 0x40/255 and blue 0x80/255.
    const int colour = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(view), GRID_KEY));
    int top = 0, left = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(view, 0, 0, &left, &top);
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    // The clip starts at the bin window's top in widget coordinates, so no line is drawn across
    // the header.
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, width, height - top);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, (colour & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                         ((colour >> 16) & 255) / 255.0);
    cairo_set_line_width(cr, 1);
    GtkTreeViewColumn* column = gtk_tree_view_get_column(view, 0);
    GtkTreePath *first = nullptr, *last = nullptr;
    if (column && gtk_tree_view_get_visible_range(view, &first, &last)) {
        GtkTreePath* path = gtk_tree_path_copy(first);
        // Walks from the first visible row to the last, at most 10000 rows, adding a line at each
        // row's bottom. The half-pixel offset centres the one-pixel line on a pixel row, so it is
        // drawn sharp.
        for (int guard = 0; guard < 10000; ++guard) {
            GdkRectangle row;
            gtk_tree_view_get_background_area(view, path, column, &row);
            int x = 0, y = 0;
            gtk_tree_view_convert_bin_window_to_widget_coords(view, row.x, row.y, &x, &y);
            cairo_move_to(cr, 0, y + row.height - 0.5);
            cairo_line_to(cr, width, y + row.height - 0.5);
            if (gtk_tree_path_compare(path, last) >= 0) break;
            gtk_tree_path_next(path);
        }
        gtk_tree_path_free(path);
        gtk_tree_path_free(first);
        gtk_tree_path_free(last);
    }
    // The column's right edge is given in bin-window coordinates and converted like the rows; all
    // lines are stroked together below.
    if (column) {
        const int edge =
            gtk_tree_view_column_get_x_offset(column) + gtk_tree_view_column_get_width(column);
        int x = 0, y = 0;
        gtk_tree_view_convert_bin_window_to_widget_coords(view, edge, 0, &x, &y);
        cairo_move_to(cr, x - 0.5, top);
        cairo_line_to(cr, x - 0.5, height);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    return FALSE;
}

} // namespace

// Returns the number from adoptControlAt, which places the scroller and registers it as the
// control.
int createReportList(int number, int x, int y, int width, int height,
                     const std::string& columnTitle, int columnWidth, int gridColour) {
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller), FALSE);
    GtkListStore* rows = gtk_list_store_new(1, G_TYPE_STRING);
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(rows));
    // The view holds its own reference to the store, so the creator's reference is dropped here
    // and the store lives as long as the view.
    g_object_unref(rows);
    GtkTreeView* tree = GTK_TREE_VIEW(view);
    GtkCellRenderer* cell = gtk_cell_renderer_text_new();
    g_object_set(cell, "ellipsize", PANGO_ELLIPSIZE_NONE, "ypad", 1, nullptr);
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(
        gtkText(columnTitle).c_str(), cell, "text", 0, nullptr);
    // Rows of one height, never measured one by one: long lists fill and scroll quickly.
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(column, std::max(columnWidth, 1));
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_append_column(tree, column);
    // An empty column takes the width left over, which GTK would otherwise add to the last one.
    GtkTreeViewColumn* rest = gtk_tree_view_column_new();
    gtk_tree_view_column_set_sizing(rest, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_expand(rest, TRUE);
    gtk_tree_view_append_column(tree, rest);
    // Fixed-height mode needs every column in fixed sizing, which both columns set above.
    gtk_tree_view_set_fixed_height_mode(tree, TRUE);
    gtk_tree_view_set_headers_visible(tree, TRUE);
    gtk_tree_view_set_headers_clickable(tree, FALSE);
    gtk_tree_view_set_enable_search(tree, FALSE);
    gtk_tree_view_set_reorderable(tree, FALSE);
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(tree), GTK_SELECTION_SINGLE);
    g_object_set_data(G_OBJECT(view), GRID_KEY, GINT_TO_POINTER(gridColour));
    // Connected after the view's own handler, so the grid is drawn over the rows rather than under
    // them.
    g_signal_connect_after(view, "draw", G_CALLBACK(drawGrid), nullptr);
    g_signal_connect(view, "button-release-event", G_CALLBACK(onRelease), nullptr);
    g_signal_connect(view, "row-activated", G_CALLBACK(onActivated), nullptr);
    gtk_container_add(GTK_CONTAINER(scroller), view);
    gtk_widget_show(view);
    return adoptControlAt(number, scroller, x, y, width, height);
}

void addReportRows(int list, const std::vector<std::string>& texts) {
    GtkTreeView* view = findList(list);
    GtkListStore* rows = rowsOf(view);
    if (!rows || texts.empty()) return;
    // Rows of a fixed height: the view takes each in without measuring it, and keeps the
    // selection and the scrolled place it has.
    for (const std::string& text : texts)
        gtk_list_store_insert_with_values(rows, nullptr, -1, 0, gtkText(text).c_str(), -1);
}

int reportRowCount(int list) {
    GtkListStore* rows = rowsOf(findList(list));
    return rows ? gtk_tree_model_iter_n_children(GTK_TREE_MODEL(rows), nullptr) : 0;
}

std::string reportRowText(int list, int row) {
    GtkListStore* rows = rowsOf(findList(list));
    GtkTreeIter at;
    // Negative rows and rows past the end give an empty string. gtk_tree_model_get hands back a
    // copy, which is freed after conversion.
    if (!rows || row < 0 || !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(rows), &at, nullptr, row))
        return {};
    gchar* text = nullptr;
    gtk_tree_model_get(GTK_TREE_MODEL(rows), &at, 0, &text, -1);
    std::string result = fromGtk(text);
    g_free(text);
    return result;
}

int selectedReportRow(int list) {
    GtkTreeView* view = findList(list);
    if (!view) return -1;
    GtkTreeModel* model = nullptr;
    GtkTreeIter at;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(view), &model, &at)) return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &at);
    // The list is flat, so the path's first index is the row number.
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
}

void selectReportRow(int list, int row) {
    GtkTreeView* view = findList(list);
    if (!view) return;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
    // An index outside the rows clears the selection: with 3 rows, row 3 or row -1 unselects all.
    if (row < 0 || row >= reportRowCount(list)) {
        gtk_tree_selection_unselect_all(selection);
        return;
    }
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_path_free(path);
}

std::string reportColumnTitle(int list) {
    GtkTreeView* view = findList(list);
    GtkTreeViewColumn* column = view ? gtk_tree_view_get_column(view, 0) : nullptr;
    return column ? fromGtk(gtk_tree_view_column_get_title(column)) : std::string();
}

int reportColumnWidth(int list) {
    GtkTreeView* view = findList(list);
    GtkTreeViewColumn* column = view ? gtk_tree_view_get_column(view, 0) : nullptr;
    if (!column) return 0;
    // The width the user dragged it to, once it is shown; the one it was made with before.
    const int shown = gtk_tree_view_column_get_width(column);
    return shown > 0 ? shown : gtk_tree_view_column_get_fixed_width(column);
}

// Gives 0 both for a list whose grid colour is 0 and for an unknown number.
int reportGridColour(int list) {
    GtkTreeView* view = findList(list);
    return view ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(view), GRID_KEY)) : 0;
}

} // namespace platform
