/*
 * Draws one status-bar field, a sunken GTK frame with a line of Pango text, and repaints only the
 * part of it that a new text changes. The constructor measures the text area once, from the
 * frame's border and half the width of an "x". `restyle` measures it again and drops the layout,
 * so the next draw uses the new font. `setText` compares the character cells of the old and new
 * layout through `changedColumns` and queues a redraw of just that span. `draw` renders the frame,
 * then the text clipped to the text area and centred in its height.
 */
#include "platform/gui/gtk/status_field.h"

#include <algorithm>

namespace platform {
namespace {

// The border GTK's frame style class gives the owner in its current state. The context is saved
// and restored, so the owner's own style is left as it was. `panelHeight` and `measureTextArea`
// both use it, so the panel's height and the text's inset agree.
GtkBorder frameBorder(GtkWidget* owner) {
    GtkStyleContext* style = gtk_widget_get_style_context(owner);
    gtk_style_context_save(style);
    gtk_style_context_add_class(style, GTK_STYLE_CLASS_FRAME);
    GtkBorder border{};
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    gtk_style_context_restore(style);
    return border;
}

int pixels(int pangoUnits) {
    return PANGO_PIXELS_FLOOR(pangoUnits);
}

} // namespace

std::vector<TextCell> textCells(PangoLayout* layout) {
    std::vector<TextCell> cells;
    const char* text = pango_layout_get_text(layout);
    // Steps by whole UTF-8 characters, so each cell holds one complete character, and passes the
    // byte offset that `pango_layout_index_to_pos` expects. An empty text yields no cells.
    for (const char* at = text; *at; at = g_utf8_next_char(at)) {
        PangoRectangle place;
        pango_layout_index_to_pos(layout, static_cast<int>(at - text), &place);
        // A character written right to left has a negative width.
        const int from = std::min(place.x, place.x + place.width);
        const int to = std::max(place.x, place.x + place.width);
        const char* next = g_utf8_next_char(at);
        cells.push_back({std::string(at, next), pixels(from), PANGO_PIXELS_CEIL(to)});
    }
    return cells;
}

// `textArea_` is measured from `owner_` and `panel_`, so it relies on those fields being declared
// before it, as they are.
StatusField::StatusField(GtkWidget* owner, GdkRectangle panel)
    : owner_(owner), panel_(panel), textArea_(measureTextArea()) {}

StatusField::~StatusField() {
    if (layout_) g_object_unref(layout_);
}

// One line is the font's ascent plus descent, rounded up to whole pixels, with the frame's top and
// bottom border added. Example: 14.2 px of line and 1 px borders give 17.
int StatusField::panelHeight(GtkWidget* owner) {
    PangoContext* context = gtk_widget_get_pango_context(owner);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, nullptr, nullptr);
    const int line = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics) +
                                       pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    const GtkBorder border = frameBorder(owner);
    return line + border.top + border.bottom;
}

GdkRectangle StatusField::measureTextArea() const {
    const GtkBorder border = frameBorder(owner_);
    // Indented by half an "x" from the panel's edge, as framed labels are.
    PangoLayout* x = gtk_widget_create_pango_layout(owner_, "x");
    int xWidth = 0;
    pango_layout_get_pixel_size(x, &xWidth, nullptr);
    g_object_unref(x);
    // Example: panel x 0, width 100, borders 1, "x" 7 px wide gives left 4 and width 95. The
    // clamps give an empty area rather than a negative size when the frame fills the panel.
    const int left = border.left + xWidth / 2;
    return {panel_.x + left, panel_.y + border.top, std::max(panel_.width - left - border.right, 0),
            std::max(panel_.height - border.top - border.bottom, 0)};
}

// Made lazily from the current text and the owner's current font; `restyle` drops it so the next
// call picks up a new style.
PangoLayout* StatusField::layout() {
    if (!layout_) layout_ = gtk_widget_create_pango_layout(owner_, text_.c_str());
    return layout_;
}

void StatusField::setText(const std::string& text) {
    if (text == text_) return;
    // The old cells are read before `text_` changes, because this call may create the layout from
    // `text_`.
    const std::vector<TextCell> before = textCells(layout());
    text_ = text;
    // Plain text, never markup.
    pango_layout_set_text(layout(), text_.c_str(), -1);
    const auto [from, to] = changedColumns(before, textCells(layout()));
    if (from == to) return;
    const GdkRectangle& area = textArea_;
    // A pixel to each side for the edges a glyph's smoothing reaches.
    const int left = std::max(area.x + from - 1, area.x);
    const int right = std::min(area.x + to + 1, area.x + area.width);
    if (right > left) gtk_widget_queue_draw_area(owner_, left, area.y, right - left, area.height);
}

void StatusField::restyle() {
    if (layout_) g_object_unref(layout_);
    layout_ = nullptr;
    textArea_ = measureTextArea();
    // The whole panel is queued, since the frame's look may change with the style as well.
    gtk_widget_queue_draw_area(owner_, panel_.x, panel_.y, panel_.width, panel_.height);
}

void StatusField::draw(cairo_t* cr) {
    GdkRectangle clip;
    // Nothing is drawn when the clip misses the panel.
    if (!gdk_cairo_get_clip_rectangle(cr, &clip) ||
        !gdk_rectangle_intersect(&clip, &panel_, nullptr))
        return;
    GtkStyleContext* style = gtk_widget_get_style_context(owner_);
    gtk_style_context_save(style);
    gtk_style_context_add_class(style, GTK_STYLE_CLASS_FRAME);
    gtk_render_frame(style, cr, panel_.x, panel_.y, panel_.width, panel_.height);
    gtk_style_context_restore(style);
    const GdkRectangle& area = textArea_;
    int height = 0;
    pango_layout_get_pixel_size(layout(), nullptr, &height);
    cairo_save(cr);
    gdk_cairo_rectangle(cr, &area);
    cairo_clip(cr);
    // Example: area height 15 and text height 13 give the text 1 px down from the area's top. Text
    // wider than the area is cut by the clip above.
    gtk_render_layout(style, cr, area.x, area.y + (area.height - height) / 2, layout());
    cairo_restore(cr);
}

} // namespace platform
