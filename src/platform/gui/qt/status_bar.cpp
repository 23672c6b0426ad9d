#include "platform/gui/status_bar.h"

#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"
#include "platform/gui/qt/status_field.h"
#include "platform/gui/qt/top_window.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>

namespace platform {
namespace {

class StatusBar : public QFrame {
public:
    explicit StatusBar(QWidget* parent) : QFrame(parent) {
        // The system's colours, not the window background the client area was painted with.
        QPalette system = QApplication::palette();
        system.setColor(QPalette::Window, system.color(QPalette::Window));
        setPalette(system);
        setAutoFillBackground(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 1, 0, 1);
        row->setSpacing(0);
        row->addStretch(1);
    }
    StatusField* field(int index) const {
        return index >= 0 && index < int(fields.size()) ? fields[index] : nullptr;
    }
    void addField(int width) {
        auto* label = new StatusField(this);
        // Fixed in both directions, a field's size never depends on its text: a new text (the
        // clock's, once a second) repaints the field alone instead of laying the bar out again.
        label->setFixedSize(width, label->sizeHint().height());
        auto* row = static_cast<QHBoxLayout*>(layout());
        row->insertWidget(row->count() - 1, label);
        // Shown at once, not only with the window later: the bar takes its height when a field
        // is added, and a field still hidden then would count for nothing until a resize.
        label->show();
        fields.push_back(label);
    }
    std::vector<StatusField*> fields;
};

StatusBar* findBar(int bar) {
    return static_cast<StatusBar*>(statusBars().get<QFrame>(bar));
}

} // namespace

int createStatusBar(int number, int window) {
    TopWindow* top = findWindow(window);
    if (!top) return 0;
    auto* bar = new StatusBar(top->client());
    number = statusBars().put(number, bar);
    top->client()->setStatusBar(bar);
    bar->show();
    return number;
}

void addStatusField(int bar, int width) {
    if (StatusBar* status = findBar(bar)) {
        status->addField(width);
        if (auto* client = qobject_cast<ClientArea*>(status->parentWidget()))
            client->placeStatusBar();
    }
}

void setStatusText(int bar, int field, const std::string& text) {
    StatusBar* status = findBar(bar);
    StatusField* label = status ? status->field(field) : nullptr;
    if (label) label->setText(qt(text));
}

std::string statusText(int bar, int field) {
    StatusBar* status = findBar(bar);
    StatusField* label = status ? status->field(field) : nullptr;
    return label ? utf8(label->text()) : std::string();
}

int statusFieldWidth(int bar, int field) {
    StatusBar* status = findBar(bar);
    StatusField* label = status ? status->field(field) : nullptr;
    return label ? label->width() : 0;
}

int statusBarHeight(int bar) {
    StatusBar* status = findBar(bar);
    return status ? status->height() : 0;
}

void freeStatusBar(int bar) {
    statusBars().destroy(bar);
}

void freeAllStatusBars() {
    statusBars().destroyAll();
}

} // namespace platform
