/*
 * Paints a status bar field either the ordinary way through the style or, for texts made only of
 * digits and ':', from a per-font table of glyph indexes, advances and pair kerning that glyphs()
 * builds on first need. offsets turns a text into character positions from that table; changedPart
 * compares two texts' positions to find the smallest rectangle to repaint. paintEvent chooses
 * between drawGlyphs and drawItemText with drawsFromGlyphs. A font change empties the table, so
 * the next call builds it again for the new font.
 */
#include "platform/gui/qt/status_field.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

namespace platform {
namespace {

// The position of each character here is its slot in the table's arrays, and glyphSlot must give
// the same numbering.
const QString glyphCharacters = QStringLiteral("0123456789:");

int glyphSlot(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    // '0' to '9' are slots 0 to 9 and ':' is 10; any other character gives -1, which keeps a text
    // off the glyph path.
    return c == QLatin1Char(':') ? 10 : -1;
}

} // namespace

StatusField::StatusField(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Every pixel is painted here, so the bar behind need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize StatusField::sizeHint() const {
    // The bar uses only the height, fixing the width itself; the hint's width is one 'x' plus the
    // frame on both sides.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QLatin1Char('x')) + 2 * frameWidth(),
            metrics.height() + 2 * frameWidth()};
}

QRect StatusField::textRect() const {
    // Indented by half an "x" from the panel's edge, as the toolkit's framed labels are.
    return contentsRect().adjusted(QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')) / 2, 0,
                                   0, 0);
}

const StatusField::Glyphs& StatusField::glyphs() const {
    // Built at most once per font: a failed lookup is remembered too, with usable left false,
    // until changeEvent clears the cache.
    if (glyphCache_.lookedUp) return glyphCache_;
    // Cleared first, so a lookup that stops part way leaves nothing from an earlier font behind.
    glyphCache_ = {};
    glyphCache_.lookedUp = true;
    QRawFont raw = QRawFont::fromFont(font());
    if (!raw.isValid()) return glyphCache_;
    const QList<quint32> indexes = raw.glyphIndexesForString(glyphCharacters);
    // A character missing from the font would be drawn from another one: the ordinary way.
    if (indexes.size() != GlyphCount || indexes.contains(0)) return glyphCache_;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    if (advances.size() != GlyphCount) return glyphCache_;
    // Every pair of these characters shaped once: what kerning adds between them. A font that
    // draws them from other glyphs (ligatures, a stand-in font) is drawn the ordinary way.
    QString pairs;
    // 121 two-character pairs, 242 characters, laid out as one line so that a single shaping pass
    // gives every pair's positions.
    for (int a = 0; a < GlyphCount; ++a)
        for (int b = 0; b < GlyphCount; ++b)
            pairs += QString(glyphCharacters[a]) + glyphCharacters[b];
    QTextLayout layout(pairs, font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // More than one run means the line was not drawn in a single font and direction.
    if (runs.size() != 1) return glyphCache_;
    const QList<quint32> shapedIndexes = runs[0].glyphIndexes();
    const QList<QPointF> shapedPositions = runs[0].positions();
    // Pairs are found by character position, so exactly one glyph per character is required.
    if (shapedIndexes.size() != pairs.size() || shapedPositions.size() != pairs.size())
        return glyphCache_;
    for (int a = 0; a < GlyphCount; ++a)
        for (int b = 0; b < GlyphCount; ++b) {
            // Pair (a, b) starts at character 2 × (a × 11 + b): '1' followed by ':' starts at 2 ×
            // 21 = 42.
            const qsizetype first = 2 * (a * GlyphCount + b);
            if (shapedIndexes[first] != indexes[a] || shapedIndexes[first + 1] != indexes[b])
                return glyphCache_;
            // The second glyph's shaped position minus where the first glyph's plain advance would
            // put it; 0 for a pair the font does not kern.
            glyphCache_.kerning[a][b] =
                shapedPositions[first + 1].x() - shapedPositions[first].x() - advances[a].x();
        }
    glyphCache_.font = raw;
    for (int i = 0; i < GlyphCount; ++i) {
        glyphCache_.index[i] = indexes[i];
        glyphCache_.advance[i] = advances[i].x();
    }
    // Reached only when every check above passed.
    glyphCache_.usable = true;
    return glyphCache_;
}

bool StatusField::drawsFromGlyphs(const QString& text) const {
    // Right-to-left fields always take the ordinary path.
    if (layoutDirection() != Qt::LeftToRight) return false;
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return glyphSlot(c) >= 0; }))
        return false;
    // Checked after the characters, so texts with other characters never cause the lookup.
    return glyphs().usable;
}

// Every character must have a slot; callers check drawsFromGlyphs first. Each start is the sum of
// earlier advances and kernings, kerning being added only between two characters: with digits 7
// wide, ':' 3 wide and no kerning, "1:2" gives 0, 7, 10, 17.
std::vector<qreal> StatusField::offsets(const QString& text) const {
    const Glyphs& g = glyphs();
    std::vector<qreal> result;
    result.reserve(text.size() + 1);
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.push_back(x);
        const int slot = glyphSlot(text[i]);
        x += g.advance[slot];
        if (i + 1 < text.size()) x += g.kerning[slot][glyphSlot(text[i + 1])];
    }
    result.push_back(x);
    return result;
}

QRect StatusField::changedPart(const QString& before, const QString& after) const {
    // If either text cannot use the glyph path, the whole contents area is repainted.
    if (!drawsFromGlyphs(before) || !drawsFromGlyphs(after)) return contentsRect();
    const std::vector<qreal> was = offsets(before);
    const std::vector<qreal> is = offsets(after);
    const QRect text = textRect();
    QRectF part;
    const auto cell = [&](const std::vector<qreal>& x, qsizetype i) {
        return QRectF(text.left() + x[i], text.top(), x[i + 1] - x[i], text.height());
    };
    // A character is skipped only when it is the same and starts at the same place in both texts;
    // otherwise its cell in each text that has it is added. With equal advances and no kerning,
    // "12:59" to "13:00" marks characters 1, 3 and 4.
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        const bool inBoth = i < before.size() && i < after.size();
        if (inBoth && before[i] == after[i] && was[i] == is[i]) continue;
        if (i < before.size()) part |= cell(was, i);
        if (i < after.size()) part |= cell(is, i);
    }
    // A pixel to each side for the edges a glyph's smoothing reaches.
    return part.toAlignedRect().adjusted(-1, 0, 1, 0) & contentsRect();
}

void StatusField::drawGlyphs(QPainter& painter) const {
    const Glyphs& g = glyphs();
    const std::vector<qreal> x = offsets(shown);
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        indexes.append(g.index[glyphSlot(shown[i])]);
        positions.append(QPointF(x[i], 0));
    }
    // Placed where the toolkit puts one line of text centred vertically in the same rectangle,
    // so that both ways of drawing give the same pixels.
    const QRect r = textRect();
    const QFontMetricsF metrics(font());
    // A rectangle with top 2 and height 20, with ascent 12 and descent 4, puts the baseline at 2 +
    // 2 + 12 = 16.
    const qreal baseline =
        r.top() + (r.height() - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    // Clipped only when the text runs past the rectangle, cutting it at the edge as the ordinary
    // path does.
    if (x.back() > r.width()) painter.setClipRect(r, Qt::IntersectClip);
    QGlyphRun run;
    run.setRawFont(g.font);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawGlyphRun(QPointF(r.left(), baseline), run);
}

void StatusField::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The whole update area is filled first, since WA_OpaquePaintEvent leaves it unpainted.
    painter.fillRect(event->rect(), palette().brush(QPalette::Window));
    // The frame is drawn only when the repainted area reaches beyond the contents; a repaint from
    // setText stays inside them.
    if (!contentsRect().contains(event->rect())) drawFrame(&painter);
    if (drawsFromGlyphs(shown))
        drawGlyphs(painter);
    else
        style()->drawItemText(&painter, textRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                              isEnabled(), shown, QPalette::WindowText);
}

void StatusField::changeEvent(QEvent* event) {
    // A new font invalidates the table; the next glyphs() call rebuilds it.
    if (event->type() == QEvent::FontChange) glyphCache_ = {};
    QFrame::changeEvent(event);
}

void StatusField::setText(const QString& text) {
    // Setting the same text repaints nothing.
    if (text == shown) return;
    // Worked out before shown changes, because it compares the old text with the new one.
    const QRect part = changedPart(shown, text);
    shown = text;
    update(part);
}

} // namespace platform
