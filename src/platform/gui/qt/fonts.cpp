/*
 * Keeps fonts under numbers in a ValueRegistry and answers their face, point size and boldness.
 * findFont gives the stored font to the other platform files that apply it to controls. An unknown
 * number reads as an empty face, 0 points and not bold.
 */
#include "platform/gui/fonts.h"

#include "platform/gui/qt/font_registry.h"

#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"

namespace platform {
namespace {
ValueRegistry<QFont>& fonts() {
    static ValueRegistry<QFont> registry;
    return registry;
}
} // namespace

int loadFont(int number, const std::string& face, int points, bool bold) {
    // The toolkit turns points into pixels with the screen's vertical resolution.
    QFont font(qt(face), points, bold ? QFont::Bold : QFont::Normal);
    return fonts().put(number, font);
}

void freeAllFonts() {
    fonts().clear();
}

std::string fontFace(int font) {
    const QFont* found = fonts().find(font);
    return found ? utf8(found->family()) : std::string();
}

int fontPoints(int font) {
    const QFont* found = fonts().find(font);
    return found ? found->pointSize() : 0;
}

bool fontBold(int font) {
    const QFont* found = fonts().find(font);
    return found && found->bold();
}

const QFont* findFont(int font) {
    return fonts().find(font);
}

} // namespace platform
