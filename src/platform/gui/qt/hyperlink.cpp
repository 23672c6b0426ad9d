/*
 * Makes a label that acts as a link: plain underlined text, a pointing-hand cursor, one colour at
 * rest and another while the pointer is over it. Releasing the left button inside the label queues
 * a Control change event for its number. hyperlinkColour reports which of the two colours is
 * painted at that moment.
 */
#include "platform/gui/hyperlink.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

namespace platform {
namespace {

// The same byte layout as the control colours: red in the low byte, then green, then blue.
QColor toQColor(int colour) {
    return QColor(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
}

class Hyperlink : public QLabel {
    Q_OBJECT
public:
    Hyperlink(const QString& text, int colour, int hoverColour)
        : colour_(colour), hoverColour_(hoverColour) {
        // Plain text format keeps characters such as < from being read as rich-text markup.
        setTextFormat(Qt::PlainText);
        setText(text);
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        setCursor(Qt::PointingHandCursor);
        paintIn(colour_);
    }
    int shownColour() const { return shown_; }

protected:
    void enterEvent(QEnterEvent* event) override {
        QLabel::enterEvent(event);
        paintIn(hoverColour_);
    }
    void leaveEvent(QEvent* event) override {
        QLabel::leaveEvent(event);
        paintIn(colour_);
    }
    // The click is reported on release, and only while the pointer is still over the link, so a
    // press dragged off the link posts nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        if (int number = controls().numberOf(this))
            postEvent({EventKind::Control, number, EVENT_CHANGED});
    }
    // A font given later (setControlFont) keeps the underline.
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        // The underline is checked first because the setFont below raises another FontChange,
        // which then finds the underline set and stops.
        if (event->type() == QEvent::FontChange && !font().underline()) {
            QFont underlined = font();
            underlined.setUnderline(true);
            setFont(underlined);
        }
    }

private:
    // shown_ keeps the colour so that hyperlinkColour can report it without reading the palette.
    void paintIn(int colour) {
        shown_ = colour;
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, toQColor(colour));
        setPalette(palette);
    }

    int colour_;
    int hoverColour_;
    int shown_ = 0;
};

} // namespace

int createHyperlink(int number, int x, int y, int width, int height, const std::string& text,
                    int colour, int hoverColour) {
    return adoptControlAt(number, new Hyperlink(qt(text), colour, hoverColour), x, y, width,
                          height);
}

int hyperlinkColour(int control) {
    auto* link = qobject_cast<Hyperlink*>(controlWidget(control));
    return link ? link->shownColour() : 0;
}

} // namespace platform

#include "hyperlink.moc"
