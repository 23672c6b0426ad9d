/*
 * Keeps a copy of a WidgetStyle on each widget and turns it into CSS in a provider that belongs to
 * that widget alone. setWidgetStyle stores the copy, makes the provider on the first call and
 * reloads its rules on every call. widgetStyle reads the stored copy back, so a caller changes one
 * field by reading, editing and setting the whole style again.
 */
#include "platform/gui/gtk/widget_style.h"

#include <cstdio>

namespace platform {
namespace {

const char* const STYLE_KEY = "orvelia-style";
const char* const PROVIDER_KEY = "orvelia-css";

// Above the theme and our shared compact style (control_style.cpp): a widget's own colours win.
constexpr guint WIDGET_PRIORITY = GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10;

// With no colour or font set, only the extra rules are returned.
std::string rulesOf(GtkWidget* widget, const WidgetStyle& style) {
    const std::string node = cssName(widget);
    std::string declarations;
    if (style.front != -1) declarations += "color: " + cssColour(style.front) + ";";
    if (style.back != -1)
        declarations += "background-color: " + cssColour(style.back) + "; background-image: none;";
    declarations += style.fontCss;
    // The theme animates changes of look (Adwaita: 200 ms on entries and buttons); what the
    // program sets is shown at once, not reached a frame at a time.
    if (!declarations.empty()) declarations += " transition: none;";
    std::string rules;
    if (!declarations.empty()) rules = node + " { " + declarations + " }\n";
    return rules + style.extraRules;
}

} // namespace

std::string cssColour(int colour) {
    // Eight bytes hold "#rrggbb" and its terminator; the value 255 gives "#ff0000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 255, (colour >> 8) & 255,
                  (colour >> 16) & 255);
    return text;
}

std::string cssName(GtkWidget* widget) {
    const char* name = gtk_widget_class_get_css_name(GTK_WIDGET_GET_CLASS(widget));
    // "*" is used when the class names no CSS node.
    return name ? name : "*";
}

WidgetStyle widgetStyle(GtkWidget* widget) {
    auto* style = static_cast<WidgetStyle*>(g_object_get_data(G_OBJECT(widget), STYLE_KEY));
    return style ? *style : WidgetStyle{};
}

void setWidgetStyle(GtkWidget* widget, const WidgetStyle& style) {
    // The widget owns the copy, and storing a new one deletes the old.
    g_object_set_data_full(G_OBJECT(widget), STYLE_KEY, new WidgetStyle(style),
                           [](gpointer data) { delete static_cast<WidgetStyle*>(data); });
    auto* provider =
        static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), PROVIDER_KEY));
    // The provider is made once; the widget's data then holds its only reference.
    if (!provider) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                       GTK_STYLE_PROVIDER(provider), WIDGET_PRIORITY);
        g_object_set_data_full(G_OBJECT(widget), PROVIDER_KEY, provider, g_object_unref);
    }
    const std::string rules = rulesOf(widget, style);
    // Loading replaces all earlier rules, so a colour set back to -1 goes away.
    gtk_css_provider_load_from_data(provider, rules.c_str(), -1, nullptr);
}

} // namespace platform
