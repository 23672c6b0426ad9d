/*
 * Keeps the program's fonts in a registry by number and turns each one into what GTK and Pango
 * need. loadFont stores a face, a size and a weight. findFont and the getters read them back,
 * giving an empty face, 0 or false for unknown numbers. cssFamilies maps common desktop faces, in
 * any letter case, to metric-compatible free faces and quotes any other face. fontCss and
 * pangoFont both build on cssFamilies, so widgets styled by CSS and text drawn by hand ask for the
 * same families.
 */
#include "platform/gui/fonts.h"

#include "platform/gui/gtk/font_registry.h"
#include "platform/gui/gtk/gtk_text.h"
#include "platform/gui/gtk/objects.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

// One registry for the whole process, created on first use.
ValueRegistry<FontSpec>& fonts() {
    static ValueRegistry<FontSpec> registry;
    return registry;
}

struct Substitute {
    const char* face;
    const char* families;
};

// Debian's fonts-liberation2 has the same widths as these, letter for letter.
constexpr std::array SUBSTITUTES = {
    Substitute{"arial", "\"Liberation Sans\", Arimo, Arial"},
    Substitute{"helvetica", "\"Liberation Sans\", Arimo, Helvetica"},
    Substitute{"times new roman", "\"Liberation Serif\", Tinos, \"Times New Roman\""},
    Substitute{"courier new", "\"Liberation Mono\", Cousine, \"Courier New\""},
};

// Each byte is passed through unsigned char, so tolower gets a valid argument for bytes above 127.
// With this, "Arial" and "ARIAL" both match the table.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A face name inside CSS quotes: quotes, backslashes and line ends cannot end the string early.
std::string quotedFace(const std::string& face) {
    std::string quoted = "\"";
    // Example: the face My"Font comes out as "My\"Font", and a line break inside a face becomes a
    // space.
    for (char c : gtkText(face)) {
        if (c == '"' || c == '\\')
            quoted += '\\', quoted += c;
        else if (c == '\n' || c == '\r' || c == '\f')
            quoted += ' ';
        else
            quoted += c;
    }
    return quoted + "\"";
}

} // namespace

int loadFont(int number, const std::string& face, int points, bool bold) {
    return fonts().put(number, FontSpec{face, points, bold});
}

void freeAllFonts() {
    fonts().clear();
}

std::string fontFace(int font) {
    const FontSpec* found = findFont(font);
    return found ? found->face : std::string();
}

int fontPoints(int font) {
    const FontSpec* found = findFont(font);
    return found ? found->points : 0;
}

bool fontBold(int font) {
    const FontSpec* found = findFont(font);
    return found && found->bold;
}

const FontSpec* findFont(int font) {
    return fonts().find(font);
}

std::string cssFamilies(const std::string& face) {
    const std::string key = lowered(face);
    for (const Substitute& substitute : SUBSTITUTES)
        if (key == substitute.face) return std::string(substitute.families) + ", sans-serif";
    return quotedFace(face) + ", sans-serif";
}

std::string fontCss(const FontSpec& font) {
    // Points as the screen's resolution gives them, as GTK counts "pt" at 96 dots an inch.
    return "font-family: " + cssFamilies(font.face) +
           "; font-size: " + std::to_string(std::max(font.points, 1)) +
           "pt; font-weight: " + (font.bold ? "bold" : "normal") + ";";
}

PangoFontDescription* pangoFont(const FontSpec& font) {
    PangoFontDescription* description = pango_font_description_new();
    std::string families = cssFamilies(font.face);
    // Pango takes a comma-separated family list without CSS quotes, so the quotes are removed:
    // "Liberation Sans", Arimo becomes Liberation Sans, Arimo.
    families.erase(std::remove(families.begin(), families.end(), '"'), families.end());
    pango_font_description_set_family(description, families.c_str());
    // Pango sizes are in units of 1/PANGO_SCALE of a point, so 10 points is passed as 10 *
    // PANGO_SCALE.
    pango_font_description_set_size(description, std::max(font.points, 1) * PANGO_SCALE);
    pango_font_description_set_weight(description,
                                      font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return description;
}

} // namespace platform
