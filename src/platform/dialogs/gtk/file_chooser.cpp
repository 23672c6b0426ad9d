/*
 * Bridges the shared filter parser to GtkFileChooser and reads the chosen paths back. Each parsed
 * FileFilter is copied to the heap and given to GTK as the data of a custom filter. GTK calls
 * matches with that copy for each display name, and calls forget when the filter goes, so the copy
 * lives exactly as long as the GTK filter.
 */
#include "platform/dialogs/gtk/file_chooser.h"

#include "platform/dialogs/file_filters.h"

namespace platform {
namespace {

gboolean matches(const GtkFileFilterInfo* info, gpointer filter) {
    // A row with no display name never matches.
    return info->display_name &&
           fileFilterMatches(*static_cast<const FileFilter*>(filter), info->display_name);
}

void forget(gpointer filter) {
    delete static_cast<FileFilter*>(filter);
}

} // namespace

void addFileFilters(GtkFileChooser* chooser, const std::string& filterList) {
    bool first = true;
    for (const FileFilter& filter : parseFileFilters(filterList)) {
        GtkFileFilter* shown = gtk_file_filter_new();
        gtk_file_filter_set_name(shown, filter.name.c_str());
        // GTK's own patterns tell letter cases apart and "*.*" from "*": the program's filters
        // do neither.
        gtk_file_filter_add_custom(shown, GTK_FILE_FILTER_DISPLAY_NAME, matches,
                                   new FileFilter(filter), forget);
        gtk_file_chooser_add_filter(chooser, shown);
        // Only the first parsed filter is made current; a list that yields no filter adds none,
        // and the chooser stays unfiltered.
        if (first) gtk_file_chooser_set_filter(chooser, shown);
        first = false;
    }
}

std::vector<std::string> chosenFiles(GtkFileChooser* chooser) {
    std::vector<std::string> paths;
    GSList* chosen = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = chosen; item; item = item->next)
        paths.emplace_back(static_cast<const char*>(item->data));
    // gtk_file_chooser_get_filenames hands over both the list and its strings, so each string is
    // freed once it has been copied.
    g_slist_free_full(chosen, g_free);
    return paths;
}

} // namespace platform
