#include "platform/gui/control_font.h"

#include <gtk/gtk.h>

namespace platform {
namespace {

// Control sizes are fixed pixel sizes made for an 8-point dialog font at 96 dpi, 11 pixels high.
// A sans with the metrics of Arial at those 11 pixels fills them the same way; the desktop's
// default font is wider and cuts texts. Every window inherits it, menus and boxes too.
//
// The theme's controls are made for touch-sized rows (a button at least 24 pixels high, a field
// 32, padding on every side): inside our client areas and tab pages (orvelia-place) they are
// drawn compact, so that texts fit the rectangles the program gives them.
constexpr const char* CONTROL_STYLE = R"css(
window, tooltip, menu {
    font-family: "Liberation Sans", Arimo, Arial, sans-serif;
    font-size: 11px;
}
orvelia-place button {
    min-height: 0; min-width: 0; padding: 0 2px;
}
orvelia-place button > label, orvelia-place button > image { padding: 0; margin: 0; }
orvelia-place entry {
    min-height: 0; min-width: 0; padding: 0 2px;
}
orvelia-place checkbutton { min-height: 0; padding: 0; }
orvelia-place checkbutton > check { margin: 0 4px 0 0; min-height: 12px; min-width: 12px; }
orvelia-place progressbar trough, orvelia-place progressbar progress {
    min-height: 0; min-width: 0;
}
orvelia-place progressbar trough { border-radius: 0; }
orvelia-place progressbar progress { border-radius: 0; }
orvelia-place notebook > header tab { min-height: 0; min-width: 0; padding: 2px 6px; }
orvelia-place notebook > header { padding: 0; }
orvelia-place notebook > header > tabs > arrow { min-height: 0; min-width: 12px; padding: 0; }
orvelia-place frame > border { border-radius: 0; }
orvelia-place label.sunken {
    border: 1px solid; border-color: #a0a0a0 #ffffff #ffffff #a0a0a0; padding: 0 1px;
}
orvelia-place scrolledwindow undershoot, orvelia-place scrolledwindow overshoot {
    background: none;
}
orvelia-place textview text selection,
orvelia-place textview text selection:backdrop,
orvelia-place textview text:backdrop selection {
    background-color: @theme_selected_bg_color; color: @theme_selected_fg_color;
}
orvelia-place treeview.view header button { min-height: 0; padding: 1px 4px; }
orvelia-place menubar, window > box > menubar { padding: 0; min-height: 0; }
orvelia-place menubar > menuitem, window > box > menubar > menuitem { min-height: 0; padding: 2px 6px; }
)css";

} // namespace

void useDialogFontForControls() {
    static GtkCssProvider* provider = nullptr;
    GdkScreen* screen = gdk_screen_get_default();
    if (provider || !screen) return;
    provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, CONTROL_STYLE, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

} // namespace platform
