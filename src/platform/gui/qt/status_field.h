#pragma once

// One field of a status bar: a sunken panel showing a line of plain text, left-aligned and cut at
// the panel's edge.
//
// The clock's field gets a new text every second, for as long as the window is open. Drawn the
// ordinary way, each new text would be laid out and shaped again and the whole panel repainted.
// Texts made only of digits and ':' are drawn instead from glyphs looked up once per font, and a
// new text repaints only the characters that changed; other texts are drawn the ordinary way.

#include <QFrame>
#include <QRawFont>
#include <QString>
#include <array>
#include <vector>

namespace platform {

class StatusField : public QFrame {
public:
    explicit StatusField(QWidget* parent = nullptr);

    const QString& text() const { return shown; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Whether this text is drawn from the looked-up glyphs (for tests and measurement).
    bool drawsFromGlyphs(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int GlyphCount = 11; // "0123456789:"
    struct Glyphs {
        bool lookedUp = false;
        bool usable = false;
        QRawFont font;
        std::array<quint32, GlyphCount> index{};
        std::array<qreal, GlyphCount> advance{};
        // What the font's kerning adds between two of them, as shaping gives it.
        std::array<std::array<qreal, GlyphCount>, GlyphCount> kerning{};
    };

    QRect textRect() const;
    const Glyphs& glyphs() const;
    // Where each character starts and where the last one ends, from the text's start.
    std::vector<qreal> offsets(const QString& text) const;
    QRect changedPart(const QString& before, const QString& after) const;
    void drawGlyphs(QPainter& painter) const;

    QString shown;
    mutable Glyphs glyphCache_;
};

} // namespace platform
