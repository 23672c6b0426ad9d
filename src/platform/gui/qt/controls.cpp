/*
 * Makes numbered toolkit controls and gets or sets their place, text, tooltip, value, colours and
 * font by number. Each maker builds a widget and wires the user's actions on it to queued Control
 * events. It then hands the widget to adoptControlAt, which places it and registers it in the
 * control space that all windows share. Every accessor looks the widget up through controlWidget.
 * For an unknown number, or a widget of the wrong kind, it does nothing or returns an empty or
 * zero value. Colours and font numbers are stored on the widget as properties so that they can be
 * read back exactly as given.
 */
#include "platform/gui/controls.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/font_registry.h"
#include "platform/gui/qt/objects.h"
#include "platform/gui/qt/qt_picture.h"
#include "platform/text/qt/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace platform {
namespace {

// Names of the dynamic properties that hold the last colours and font number given; the getters
// read them back and give 0 when none was ever set.
const char* const FRONT_COLOUR = "orveliaFrontColour";
const char* const BACK_COLOUR = "orveliaBackColour";
const char* const FONT_NUMBER = "orveliaFont";

// A colour int holds red in its low byte, green in the next and blue in the third, and higher bits
// are ignored: 0x102030 gives red 48, green 32, blue 16.
QColor toQColor(int colour) {
    return QColor(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
}

// A widget that is not registered (numberOf gives 0) posts nothing.
void postControlEvent(const QWidget* widget, int type) {
    if (int number = controls().numberOf(widget)) postEvent({EventKind::Control, number, type});
}

// A picture that reports the mouse buttons pressed on it.
class PictureControl : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The first press of a double click comes here, and the second goes to mouseDoubleClickEvent
    // instead, so a double click posts one single click and then one double. Other mouse buttons
    // are ignored.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) postControlEvent(this, CLICK_LEFT);
        if (event->button() == Qt::RightButton) postControlEvent(this, CLICK_RIGHT);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) postControlEvent(this, CLICK_LEFT_DOUBLE);
        if (event->button() == Qt::RightButton) postControlEvent(this, CLICK_RIGHT_DOUBLE);
    }
};

} // namespace

// Each click posts EVENT_CHANGED under the number the button holds at that moment.
int createButton(int number, int x, int y, int width, int height, const std::string& text) {
    auto* button = new QPushButton(qt(text));
    QObject::connect(button, &QPushButton::clicked, button,
                     [button] { postControlEvent(button, EVENT_CHANGED); });
    return adoptControlAt(number, button, x, y, width, height);
}

// When qtPixmap returns a null pixmap, the button is left without an icon.
int createImageButton(int number, int x, int y, int width, int height, int image) {
    auto* button = new QPushButton;
    QPixmap picture = qtPixmap(image);
    if (!picture.isNull()) {
        button->setIcon(QIcon(picture));
        // The icon keeps its own size but is never larger than the button less 4 pixels each way:
        // a 40x24 image on a 30x30 button gets an icon size of 26x24.
        button->setIconSize(picture.size().boundedTo(QSize(width - 4, height - 4)));
    }
    QObject::connect(button, &QPushButton::clicked, button,
                     [button] { postControlEvent(button, EVENT_CHANGED); });
    return adoptControlAt(number, button, x, y, width, height);
}

// The picture is stretched to the control's size without keeping its proportions. The raised
// border is a one-pixel panel.
int createImageControl(int number, int x, int y, int width, int height, int image,
                       bool raisedBorder) {
    auto* picture = new PictureControl;
    if (raisedBorder) {
        picture->setFrameStyle(QFrame::Panel | QFrame::Raised);
        picture->setLineWidth(1);
    }
    picture->setPixmap(qtPixmap(image));
    picture->setScaledContents(true);
    return adoptControlAt(number, picture, x, y, width, height);
}

// textEdited fires only on the user's edits, so setControlText posts no event.
int createTextField(int number, int x, int y, int width, int height, const std::string& text) {
    auto* field = new QLineEdit(qt(text));
    field->setFrame(true);
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field] { postControlEvent(field, EVENT_CHANGED); });
    return adoptControlAt(number, field, x, y, width, height);
}

// The bar starts at its minimum and shows no percentage text.
int createProgressBar(int number, int x, int y, int width, int height, int minimum, int maximum) {
    auto* bar = new QProgressBar;
    bar->setRange(minimum, maximum);
    bar->setValue(minimum);
    bar->setTextVisible(false);
    return adoptControlAt(number, bar, x, y, width, height);
}

// Deletes the widget and drops its queued events; an unknown number does nothing.
void freeControl(int control) {
    controls().destroy(control);
}

// The widget and its queued events move to the new number, and a control already under that number
// is destroyed first.
void renumberControl(int from, int to) {
    controls().renumber(from, to);
}

void freeAllControls() {
    controls().destroyAll();
}

bool controlExists(int control) {
    return controlWidget(control) != nullptr;
}

// An unknown number is ignored; a negative size is placed as zero.
void moveControl(int control, int x, int y, int width, int height) {
    if (QWidget* widget = controlWidget(control)) placeWidget(widget, x, y, width, height);
}

// The geometry is relative to the parent widget, and an unknown control gives an empty Rect.
Rect controlRect(int control) {
    QWidget* widget = controlWidget(control);
    if (!widget) return {};
    QRect r = widget->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

// A text field is tried first, then any button (checkboxes included), then labels (pictures,
// hyperlinks); other widgets, such as progress bars and frames, are left unchanged.
void setControlText(int control, const std::string& utf8Text) {
    const QString text = qt(utf8Text);
    QWidget* widget = controlWidget(control);
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
}

// The same order as setControlText; any other kind of widget reads as an empty string.
std::string controlText(int control) {
    QWidget* widget = controlWidget(control);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) return utf8(field->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return utf8(button->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) return utf8(label->text());
    return {};
}

void setControlToolTip(int control, const std::string& text) {
    if (QWidget* widget = controlWidget(control)) widget->setToolTip(qt(text));
}

std::string controlToolTip(int control) {
    QWidget* widget = controlWidget(control);
    return widget ? utf8(widget->toolTip()) : std::string();
}

// Only progress bars take a value, and QProgressBar leaves its value unchanged for one outside its
// range.
void setControlValue(int control, int value) {
    if (auto* bar = qobject_cast<QProgressBar*>(controlWidget(control))) bar->setValue(value);
}

// Other controls and unknown numbers read as 0.
int controlValue(int control) {
    auto* bar = qobject_cast<QProgressBar*>(controlWidget(control));
    return bar ? bar->value() : 0;
}

// The numbers are stored before the palette is changed, so the getters return exactly what was
// given. A progress bar uses front for its filled part (Highlight), while other widgets use it as
// their text colour.
void setControlColours(int control, int front, int back) {
    QWidget* widget = controlWidget(control);
    if (!widget) return;
    widget->setProperty(FRONT_COLOUR, front);
    widget->setProperty(BACK_COLOUR, back);
    QPalette palette = widget->palette();
    if (qobject_cast<QProgressBar*>(widget)) {
        palette.setColor(QPalette::Highlight, toQColor(front));
        palette.setColor(QPalette::Base, toQColor(back));
        palette.setColor(QPalette::Window, toQColor(back));
    } else {
        // A label shows its background only when it paints it itself.
        if (qobject_cast<QLabel*>(widget)) widget->setAutoFillBackground(true);
        palette.setColor(QPalette::Text, toQColor(front));
        palette.setColor(QPalette::WindowText, toQColor(front));
        palette.setColor(QPalette::Base, toQColor(back));
        palette.setColor(QPalette::Window, toQColor(back));
    }
    widget->setPalette(palette);
}

// Reads 0 for an unknown control or when no colour was ever set.
int controlFrontColour(int control) {
    QWidget* widget = controlWidget(control);
    return widget ? widget->property(FRONT_COLOUR).toInt() : 0;
}

int controlBackColour(int control) {
    QWidget* widget = controlWidget(control);
    return widget ? widget->property(BACK_COLOUR).toInt() : 0;
}

// Both the control and the font number must exist; otherwise nothing changes, and the stored font
// number stays as it was.
void setControlFont(int control, int font) {
    QWidget* widget = controlWidget(control);
    const QFont* face = findFont(font);
    if (!widget || !face) return;
    widget->setFont(*face);
    widget->setProperty(FONT_NUMBER, font);
}

// Returns the last number set, or 0 if none. The font under that number may since have been freed.
int controlFont(int control) {
    QWidget* widget = controlWidget(control);
    return widget ? widget->property(FONT_NUMBER).toInt() : 0;
}

} // namespace platform
