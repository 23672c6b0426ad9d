#pragma once

// What the file choosers of dialogs/gtk/ share. Inside platform/ only.

#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace platform {

// Gives the chooser the filters of a filter list (file_filters.h), the first one selected.
void addFileFilters(GtkFileChooser* chooser, const std::string& filterList);
// The local paths chosen, in the order the chooser gives them.
std::vector<std::string> chosenFiles(GtkFileChooser* chooser);

} // namespace platform
