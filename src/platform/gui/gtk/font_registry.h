#pragma once

// The fonts behind the numbers, for the platform files that show text in them. Inside platform/
// only.

#include <pango/pango.h>
#include <string>

namespace platform {

struct FontSpec {
    std::string face;
    int points = 0;
    bool bold = false;
};

// The font under the number; nullptr when none is there.
const FontSpec* findFont(int font);
// The families to ask for, best first, as a CSS list: a face the program names after a common
// desktop font comes first as its metric-compatible free face, so texts keep their widths.
std::string cssFamilies(const std::string& face);
// CSS declarations (family, size, weight) that give a widget this font.
std::string fontCss(const FontSpec& font);
// A Pango description of the font, for text drawn by hand; free it with
// pango_font_description_free.
PangoFontDescription* pangoFont(const FontSpec& font);

} // namespace platform
