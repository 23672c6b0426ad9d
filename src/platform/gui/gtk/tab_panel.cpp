/*
 * Implements tab panels with GtkNotebook, addressed by control numbers. `insertTabItem` adds a
 * page and sends newly created controls into it, remembering the earlier container until
 * `endTabPanelFilling` restores it. Page switches by the user are posted as control-changed
 * events; changes made through these functions block that handler with `Quiet`. Functions given a
 * number that is not a notebook do nothing, or return 0, -1 or an empty text.
 */
#include "platform/gui/tab_panel.h"

#include "platform/gui/events.h"
#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"
#include "platform/gui/gtk/place_box.h"

namespace platform {
namespace {

GtkNotebook* findPanel(int panel) {
    GtkWidget* widget = controlWidget(panel);
    return widget && GTK_IS_NOTEBOOK(widget) ? GTK_NOTEBOOK(widget) : nullptr;
}

// A number of 0 posts nothing.
void onSwitchPage(GtkNotebook* panel, GtkWidget*, guint, gpointer) {
    if (int number = controls().numberOf(panel))
        postEvent({EventKind::Control, number, EVENT_CHANGED});
}

// Only the user's choices arrive as events: the program's own changes are made with the
// handler blocked.
struct Quiet {
    // Blocks the handler for the guard's scope; the destructor unblocks it on every return path.
    // GLib counts blocks, so guards may nest.
    explicit Quiet(GtkNotebook* panel) : panel(panel) {
        g_signal_handlers_block_by_func(panel, (gpointer)onSwitchPage, nullptr);
    }
    ~Quiet() { g_signal_handlers_unblock_by_func(panel, (gpointer)onSwitchPage, nullptr); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    GtkNotebook* panel;
};

// Where new controls went before a page was being filled.
GtkWidget* containerBeforeFilling = nullptr;

// The weak pointer clears the remembered container if it is destroyed during filling, so
// `endTabPanelFilling` never restores a dead widget. The old weak pointer is removed before it is
// replaced.
void rememberContainer(GtkWidget* container) {
    if (containerBeforeFilling)
        g_object_remove_weak_pointer(G_OBJECT(containerBeforeFilling),
                                     (gpointer*)&containerBeforeFilling);
    containerBeforeFilling = container;
    if (container)
        g_object_add_weak_pointer(G_OBJECT(container), (gpointer*)&containerBeforeFilling);
}

// Null for an index with no page, or for a tab label that is not a GtkLabel.
GtkLabel* tabLabel(GtkNotebook* panel, int index) {
    GtkWidget* page = gtk_notebook_get_nth_page(panel, index);
    GtkWidget* label = page ? gtk_notebook_get_tab_label(panel, page) : nullptr;
    return label && GTK_IS_LABEL(label) ? GTK_LABEL(label) : nullptr;
}

} // namespace

int createTabPanel(int number, int x, int y, int width, int height) {
    GtkWidget* panel = gtk_notebook_new();
    // More tabs than the width holds scroll, as a tab bar with arrows does.
    gtk_notebook_set_scrollable(GTK_NOTEBOOK(panel), TRUE);
    gtk_notebook_set_show_border(GTK_NOTEBOOK(panel), TRUE);
    // Connected with null data, matching the `block_by_func` calls in `Quiet`.
    g_signal_connect(panel, "switch-page", G_CALLBACK(onSwitchPage), nullptr);
    return adoptControlAt(number, panel, x, y, width, height);
}

int insertTabItem(int panel, int index, const std::string& text) {
    GtkNotebook* tabs = findPanel(panel);
    if (!tabs) return -1;
    Quiet quiet(tabs);
    GtkWidget* page = newPlaceBox();
    gtk_widget_show(page);
    // Tab texts are shown as they are: "&" and "_" are no shortcut markers, nothing is markup.
    GtkWidget* label = gtk_label_new(gtkText(text).c_str());
    const int count = gtk_notebook_get_n_pages(tabs);
    // An index out of range appends: with 3 pages, index 7 becomes 3.
    if (index < 0 || index > count) index = count;
    index = gtk_notebook_insert_page(tabs, page, label, index);
    // Only the first page since the last `endTabPanelFilling` remembers the container, so filling
    // several pages in a row still returns to the one from before the first.
    if (!containerBeforeFilling) rememberContainer(placementContainer());
    setPlacementContainer(page);
    return index;
}

void removeTabItem(int panel, int index) {
    GtkNotebook* tabs = findPanel(panel);
    if (!tabs || index < 0 || index >= gtk_notebook_get_n_pages(tabs)) return;
    // A page switch the removal causes is not posted as the user's.
    Quiet quiet(tabs);
    // The page's controls leave the registry, and their queued events, as they are destroyed.
    gtk_widget_destroy(gtk_notebook_get_nth_page(tabs, index));
}

void endTabPanelFilling() {
    // With no filling in progress this changes nothing.
    if (containerBeforeFilling) setPlacementContainer(containerBeforeFilling);
    rememberContainer(nullptr);
}

int tabCount(int panel) {
    GtkNotebook* tabs = findPanel(panel);
    return tabs ? gtk_notebook_get_n_pages(tabs) : 0;
}

int selectedTab(int panel) {
    GtkNotebook* tabs = findPanel(panel);
    // GTK also gives -1 for a notebook with no pages.
    return tabs ? gtk_notebook_get_current_page(tabs) : -1;
}

void selectTab(int panel, int index) {
    GtkNotebook* tabs = findPanel(panel);
    if (!tabs || index < 0 || index >= gtk_notebook_get_n_pages(tabs)) return;
    Quiet quiet(tabs);
    gtk_notebook_set_current_page(tabs, index);
}

void setTabText(int panel, int index, const std::string& text) {
    GtkNotebook* tabs = findPanel(panel);
    GtkLabel* label = tabs ? tabLabel(tabs, index) : nullptr;
    if (!label) return;
    const std::string shown = gtkText(text);
    // The label is set only when its text differs.
    if (fromGtk(gtk_label_get_text(label)) != shown) gtk_label_set_text(label, shown.c_str());
}

std::string tabText(int panel, int index) {
    GtkNotebook* tabs = findPanel(panel);
    GtkLabel* label = tabs ? tabLabel(tabs, index) : nullptr;
    return label ? fromGtk(gtk_label_get_text(label)) : std::string();
}

} // namespace platform
