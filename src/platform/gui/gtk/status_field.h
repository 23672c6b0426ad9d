#pragma once

// One field of a status bar on GTK: a sunken panel showing a line of plain text, left-aligned
// and cut at the panel's edge. Inside platform/ only.
//
// The clock's field gets a new text every second, for as long as the window is open. A label
// would ask for a new layout of the whole window each time; a field is drawn instead by the bar
// that holds it, and a new text repaints only the characters whose look or place changed.

#include "platform/gui/text_cells.h"

#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace platform {

class StatusField {
public:
    // The panel's rectangle in the widget that draws it, frame included.
    StatusField(GtkWidget* owner, GdkRectangle panel);
    ~StatusField();
    StatusField(const StatusField&) = delete;
    StatusField& operator=(const StatusField&) = delete;

    const std::string& text() const { return text_; }
    const GdkRectangle& panel() const { return panel_; }
    // Repaints what the new text changes.
    void setText(const std::string& text);
    void draw(cairo_t* cr);
    // The owner's font or theme changed: texts are laid out again and repainted whole.
    void restyle();

    // The height of a panel for one line of the owner's font, frame included.
    static int panelHeight(GtkWidget* owner);

private:
    // The text's rectangle inside the panel, in the owner's coordinates, for the owner's style
    // now: measured once per style, not for each new text.
    GdkRectangle measureTextArea() const;
    PangoLayout* layout();

    GtkWidget* owner_;
    GdkRectangle panel_;
    GdkRectangle textArea_;
    std::string text_;
    PangoLayout* layout_ = nullptr;
};

// The cells of a layout's text (text_cells.h), in the text's order.
std::vector<TextCell> textCells(PangoLayout* layout);

} // namespace platform
