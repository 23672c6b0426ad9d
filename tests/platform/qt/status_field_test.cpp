// A status field draws digit texts (the clock's) from looked-up glyphs and repaints only the
// characters that changed: what it shows must stay what the toolkit's framed label shows.

#include "platform/gui/qt/status_field.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <gtest/gtest.h>

using platform::StatusField;

namespace {

constexpr int FieldWidth = 100;

// The toolkit's own label in the same frame, alignment and font: the look to keep.
QImage labelDrawing(const QString& text, int height) {
    QLabel label;
    label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label.setFixedSize(FieldWidth, height);
    label.setText(text);
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Records the parts of the field that are repainted.
class Repaints : public QObject {
public:
    explicit Repaints(StatusField& field) { field.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    // Delivers the pending repaints; returns what they covered.
    QRegion settle() {
        painted = {};
        QCoreApplication::processEvents();
        return painted;
    }
    QRegion painted;
};

class StatusFieldLook : public testing::Test {
protected:
    StatusFieldLook() {
        parent.resize(300, 60);
        field = new StatusField(&parent);
        field->setFixedSize(FieldWidth, field->sizeHint().height());
        parent.show();
    }
    QImage fieldDrawing() const {
        return field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What the window shows where the field is, as the screen has it: only repaints reach it.
    QImage fieldOnScreen() const {
        return parent.screen()
            ->grabWindow(parent.winId(), field->x(), field->y(), field->width(), field->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QWidget parent;
    StatusField* field = nullptr;
};

TEST_F(StatusFieldLook, SameHeightAsTheToolkitsLabel) {
    QLabel label;
    label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    EXPECT_EQ(field->sizeHint().height(), label.sizeHint().height());
}

TEST_F(StatusFieldLook, EveryTextLooksAsTheToolkitsLabelDrawsIt) {
    const struct {
        QString text;
        bool fromGlyphs;
    } cases[] = {
        {"12:34:56", true},
        {"11:11:11", true}, // kerned pairs in the control font
        {"00:00:00", true},
        {"1", true},
        {"", true},
        {QString(40, '8'), true}, // wider than the field: cut at its edge
        {"Adresse : http://127.0.0.1/é", false},
        {"12:34:56 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        field->setText(c.text);
        ASSERT_EQ(field->drawsFromGlyphs(c.text), c.fromGlyphs);
        EXPECT_TRUE(fieldDrawing() == labelDrawing(c.text, field->height()));
    }
}

TEST_F(StatusFieldLook, ANewClockTextRepaintsWhatChangedAndLeavesNothingStale) {
    Repaints repaints(*field);
    field->setText("12:34:58");
    repaints.settle();
    const QString texts[] = {"12:34:59",   "12:35:00", "12:35:01", "9:59",
                             "Chargement", "23:59:59", ""};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        field->setText(text);
        const QRegion painted = repaints.settle();
        EXPECT_TRUE(fieldOnScreen() == labelDrawing(text, field->height()));
        if (text == "12:35:01") { // one digit changed: its place alone is painted
            EXPECT_LT(painted.boundingRect().width(), FieldWidth / 4);
        }
    }
}

} // namespace
