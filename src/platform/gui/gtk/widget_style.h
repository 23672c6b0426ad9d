#pragma once

// What the program sets on one widget's looks (colours, font, a few sizes), kept on the widget
// and given to GTK as a CSS provider of that widget alone. Inside platform/ only.

#include <gtk/gtk.h>
#include <string>

namespace platform {

struct WidgetStyle {
    // Colour values as red + 256 * green + 65536 * blue; -1: the theme's.
    int front = -1;
    int back = -1;
    // The program's font number and its CSS declarations; empty: the inherited font.
    int font = 0;
    std::string fontCss;
    // Further rules for this widget alone, written as whole CSS rules.
    std::string extraRules;
};

// The style set on the widget so far (defaults when none).
WidgetStyle widgetStyle(GtkWidget* widget);
// Keeps the style on the widget and gives GTK its rules at once.
void setWidgetStyle(GtkWidget* widget, const WidgetStyle& style);
// "#rrggbb" of a colour value.
std::string cssColour(int colour);
// The widget's CSS node name ("button", "entry", "label"...), for rules of its own provider.
std::string cssName(GtkWidget* widget);

} // namespace platform
