/*
 * Acts on the numbered windows and controls as a user would and reads back what they show. Input
 * goes as synthetic key and mouse events, or through a widget's own calls such as click(), to a
 * control's input widget, the focus widget or the active modal dialog; each key press passes the
 * shortcut step before the widget sees it. The read-back functions walk the visible top-level
 * widgets, the registry numbers and the active modal widget to describe windows, controls, popup
 * menus and dialogs. Menu item and button texts are compared with their mnemonic markers removed.
 */
#include "platform/gui/user_input.h"

#include "platform/gui/controls.h"
#include "platform/gui/qt/objects.h"
#include "platform/gui/qt/top_window.h"
#include "platform/text/qt/qt_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QEnterEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>

// Qt Gui's own first step of a key press, exported for its test library: the press is offered to
// the shortcuts of the active window first, as the window system's key presses are. True when a
// shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

namespace platform {
namespace {

// The widget that takes the user's input for the control: a web view's page surface.
QWidget* inputWidget(int control) {
    // A widget with a focus proxy forwards its input there, so events go to the proxy; otherwise
    // the control's own widget gets them.
    QWidget* widget = controlWidget(control);
    if (widget && widget->focusProxy()) return widget->focusProxy();
    return widget;
}

int rgbValue(QRgb colour) {
    // Red in the low byte: qRgb(255, 128, 0) gives 33023.
    return qRed(colour) + 256 * qGreen(colour) + 65536 * qBlue(colour);
}

Rect rectOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The text a key produces, as a keyboard gives it for the key alone.
QString keyText(int key, Qt::KeyboardModifiers modifiers) {
    // Letters follow Shift: Key_A with Shift gives "A", without it "a".
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(key - Qt::Key_A + (modifiers & Qt::ShiftModifier ? 'A' : 'a'));
        return QString(letter);
    }
    // Other printable key codes equal their character's code, so Key_Space gives " ".
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return QString(QChar(key));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    // Keys without a fixed character, such as the arrows, carry no text.
    default:
        return {};
    }
}

// A press and a release of the key, the press offered to the shortcuts first.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (!target) return;
    // The current time in milliseconds, converted to ulong.
    const ulong time = static_cast<ulong>(QDateTime::currentMSecsSinceEpoch());
    // A press taken by a shortcut never reaches the target as a key press; the release is sent
    // either way.
    if (!qt_sendShortcutOverrideEvent(target, time, key, modifiers, text)) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void sendSequence(QWidget* target, const std::string& sequence) {
    const QKeySequence keys(qt(sequence));
    // An empty or unparseable sequence sends nothing.
    if (keys.isEmpty()) return;
    // Only the first key of a sequence of several keys is sent.
    int key = keys[0].key();
    const Qt::KeyboardModifiers modifiers = keys[0].keyboardModifiers();
    // Shift with Tab comes from the keyboard as Backtab.
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)) key = Qt::Key_Backtab;
    sendKey(target, key, modifiers, keyText(key, modifiers));
}

void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
    // Mouse events land at the widget's centre.
    const QPointF at = QRectF(target->rect()).center();
    // The button counts as held in press and double-click events and as released in the release
    // event.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

std::vector<QMenu*> popupMenus() {
    std::vector<QMenu*> shown;
    // Only visible QMenu top-levels count; callers take the last one in this list as the menu to
    // read.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            shown.push_back(menu);
    return shown;
}

QString withoutMnemonic(QString text) {
    // Removes each '&' not followed by another '&': "&Save" becomes "Save" and "A&&B" becomes
    // "A&B".
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

} // namespace

void clickControl(int control, MouseButton button, int clicks) {
    QWidget* target = inputWidget(control);
    if (!target) return;
    const Qt::MouseButton pressed = button == MouseButton::Left ? Qt::LeftButton : Qt::RightButton;
    // A left click on a button calls click() once per count, which emits clicked without any mouse
    // events; every other click goes as press and release events.
    if (auto* clickable = qobject_cast<QAbstractButton*>(target);
        clickable && pressed == Qt::LeftButton) {
        for (int i = 0; i < clicks; ++i)
            clickable->click();
        return;
    }
    sendMouse(target, QEvent::MouseButtonPress, pressed);
    sendMouse(target, QEvent::MouseButtonRelease, pressed);
    // A double click adds a double-click event and a second release after the first press and
    // release.
    if (clicks >= 2) {
        sendMouse(target, QEvent::MouseButtonDblClick, pressed);
        sendMouse(target, QEvent::MouseButtonRelease, pressed);
    }
}

void clickTab(int panel, int index) {
    // Setting the index through the tab bar leaves currentChanged unblocked, so the panel posts
    // its changed event as for a user's choice.
    if (auto* tabs = qobject_cast<QTabWidget*>(controlWidget(panel)))
        tabs->tabBar()->setCurrentIndex(index);
}

void typeText(int control, const std::string& text) {
    QWidget* target = inputWidget(control);
    // One press and release per character; with no target, sendKey drops each one.
    for (const QChar c : qt(text)) {
        const QChar upper = c.toUpper();
        int key = 0;
        // The key code is the upper-case character when it lies between ' ' and '~', otherwise 0;
        // the event's text is always the character as typed.
        if (upper.unicode() >= ' ' && upper.unicode() <= '~') key = upper.unicode();
        // Shift is set only for upper-case characters.
        sendKey(target, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

void pressKey(int window, const std::string& sequence) {
    QWidget* focus = QApplication::focusWidget();
    // Window 0 means the widget with focus, or the active window when none has it.
    if (window == 0) {
        sendSequence(focus ? focus : QApplication::activeWindow(), sequence);
        return;
    }
    QWidget* top = findWindow(window);
    if (!top) return;
    // In a numbered window the focus widget is used only when it belongs to that window; otherwise
    // the window itself gets the key.
    sendSequence(focus && focus->window() == top ? focus : top, sequence);
}

void activateWindow(int window) {
    QWidget* top = findWindow(window);
    if (!top) return;
    top->activateWindow();
    // activateWindow asks the window system; setActiveWindow sets the application's active window
    // directly as well.
    QApplication::setActiveWindow(top);
}

void clickCloseBox(int window) {
    // close() sends the window a close event, as its close box would.
    if (QWidget* top = findWindow(window)) top->close();
}

void restoreWindow(int window) {
    if (QWidget* top = findWindow(window)) top->showNormal();
}

void resizeClientArea(int window, int width, int height) {
    TopWindow* top = findWindow(window);
    if (!top) return;
    // Shown normally first, so a maximised window can take the new size.
    top->showNormal();
    // The window keeps its extra size around the client area: a window 820 wide whose client area
    // is 800 wide, asked for 600, becomes 620.
    top->resize(top->width() + width - top->client()->width(),
                top->height() + height - top->client()->height());
}

void movePointer(int x, int y) {
    QCursor::setPos(x, y);
}

void hoverControl(int control, bool over) {
    QWidget* widget = controlWidget(control);
    if (!widget) return;
    if (over) {
        // Entered at (1, 1), just inside the widget's corner.
        const QPointF at(1, 1);
        QEnterEvent enter(at, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

std::vector<ShownWindow> shownWindows() {
    std::vector<ShownWindow> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        // Popups and tool tips are left out; menus are read through the popup menu functions
        // instead.
        if (!widget->isVisible() || type == Qt::Popup || type == Qt::ToolTip) continue;
        ShownWindow window;
        window.number = windows().numberOf(widget);
        window.title = utf8(widget->windowTitle());
        window.frame = rectOf(widget->frameGeometry());
        // The whole widget counts as client area unless it is a TopWindow, whose client area and
        // menu bar replace it below.
        window.client = rectOf(widget->rect());
        if (auto* top = qobject_cast<TopWindow*>(widget)) {
            window.client = rectOf(top->client()->geometry());
            QMenuBar* bar = top->menuBar();
            window.menuBarHeight = bar && bar->isVisible() ? bar->height() : 0;
        }
        if (QWidget* owner = widget->parentWidget()) window.owner = windowNumberOf(owner);
        window.active = widget->isActiveWindow();
        // Any modality other than NonModal counts, whether window or application modal.
        window.modal = widget->windowModality() != Qt::NonModal;
        window.maximised = widget->isMaximized();
        window.fullScreen = widget->isFullScreen();
        window.tool = type == Qt::Tool;
        shown.push_back(window);
    }
    return shown;
}

Rect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? rectOf(screen->availableGeometry()) : Rect{};
}

int windowOf(int control) {
    return windowNumberOf(controlWidget(control));
}

std::vector<int> controlsIn(int window) {
    std::vector<int> numbers;
    TopWindow* top = findWindow(window);
    if (!top) return numbers;
    // Only direct, not hidden children of the client area are listed, so controls inside frames,
    // tab pages or splitters do not appear.
    for (const QObject* child : top->client()->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        // The status bar along the bottom edge is the window's, not one of its controls.
        if (widget && !widget->isHidden() && widget != top->client()->statusBar())
            numbers.push_back(controls().numberOf(widget));
    }
    return numbers;
}

std::string controlKind(int control) {
    QWidget* widget = controlWidget(control);
    if (!widget) return "";
    // QCheckBox is also a QAbstractButton, so it must be tested before the button case.
    if (qobject_cast<QCheckBox*>(widget)) return "check box";
    if (qobject_cast<QAbstractButton*>(widget)) return "button";
    if (qobject_cast<QGroupBox*>(widget)) return "frame";
    if (qobject_cast<QLineEdit*>(widget)) return "text field";
    if (qobject_cast<QPlainTextEdit*>(widget)) return "text editor";
    if (qobject_cast<QProgressBar*>(widget)) return "progress bar";
    if (qobject_cast<QTabWidget*>(widget)) return "tab panel";
    if (qobject_cast<QAbstractItemView*>(widget)) return "list";
    if (qobject_cast<QSplitter*>(widget)) return "splitter";
    // A label with a pixmap is an image; one underlined and showing a pointing hand is a
    // hyperlink; any other is text.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!label->pixmap().isNull()) return "image";
        if (label->font().underline() && label->cursor().shape() == Qt::PointingHandCursor)
            return "hyperlink";
        return "text";
    }
    return "other";
}

std::string shownText(int control) {
    // A group box shows its title; other controls give controlText.
    if (auto* frame = qobject_cast<QGroupBox*>(controlWidget(control))) return utf8(frame->title());
    return controlText(control);
}

ShownFont shownFont(int control) {
    QFont font = QApplication::font();
    // Control 0 asks for the application's font.
    if (control != 0) {
        const QWidget* widget = controlWidget(control);
        if (!widget) return {};
        font = widget->font();
    }
    // QFontInfo gives the sizes of the font actually matched, which may differ from those asked
    // for.
    const QFontInfo info(font);
    return {utf8(font.family()), info.pointSize(), info.pixelSize(),
            font.bold(),         font.underline(), QFontMetrics(font).height()};
}

bool textFits(int control) {
    QWidget* widget = controlWidget(control);
    if (!widget) return false;
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // The area the style draws the text in, inside the button's frame and margins.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect area =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // Mnemonic markers are removed before measuring, since they are not drawn.
        return button->fontMetrics().horizontalAdvance(withoutMnemonic(button->text())) <=
               area.width();
    }
    // Other controls compare the text's width with the area inside their frame.
    return textWidth(control) <= widget->contentsRect().width();
}

int textWidth(int control) {
    QWidget* widget = controlWidget(control);
    if (!widget) return 0;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // As the label lays its text out (a mnemonic's "&" takes no room there).
        const QMargins margins = label->contentsMargins();
        // The contents margins and the label's own margin on both sides are taken off its size
        // hint, leaving the text's width.
        return label->sizeHint().width() - margins.left() - margins.right() - 2 * label->margin();
    }
    // Any other control measures shownText in its own font.
    return widget->fontMetrics().horizontalAdvance(qt(shownText(control)));
}

int colourAt(int control, int x, int y) {
    QWidget* widget = controlWidget(control);
    // A missing widget, or a point outside it, gives -1.
    if (!widget || !widget->rect().contains(x, y)) return -1;
    // grab renders just that one pixel of the widget into a pixmap.
    const QImage drawn = widget->grab(QRect(x, y, 1, 1)).toImage();
    return drawn.isNull() ? -1 : rgbValue(drawn.pixel(0, 0));
}

int focusedControl() {
    // Walks up from the focus widget, which may be an inner part of a control, to the nearest
    // widget with a number.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (const int number = controls().numberOf(widget)) return number;
    return 0;
}

bool pointerShowsHand(int control) {
    const QWidget* widget = controlWidget(control);
    return widget && widget->cursor().shape() == Qt::PointingHandCursor;
}

int shownPopupMenuCount() {
    return static_cast<int>(popupMenus().size());
}

std::vector<std::string> shownPopupMenuItems() {
    std::vector<std::string> items;
    const std::vector<QMenu*> menus = popupMenus();
    if (menus.empty()) return items;
    // The last shown menu is read; separators are listed as "-".
    for (const QAction* action : menus.back()->actions())
        items.push_back(action->isSeparator() ? "-" : utf8(withoutMnemonic(action->text())));
    return items;
}

void chooseShownMenuItem(const std::string& text) {
    const std::vector<QMenu*> menus = popupMenus();
    if (menus.empty()) return;
    QMenu* menu = menus.back();
    for (QAction* action : menu->actions()) {
        // The first item whose text matches once mnemonics are removed is chosen.
        if (!action->isSeparator() && withoutMnemonic(action->text()) == qt(text)) {
            // The menu is closed before the action runs, so whatever the action does happens with
            // this menu no longer shown.
            menu->close();
            action->trigger();
            return;
        }
    }
}

void closePopupMenus() {
    for (QMenu* menu : popupMenus())
        menu->close();
}

std::optional<ShownDialog> shownDialog() {
    // Only the active modal widget is described; without one nothing is returned.
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return std::nullopt;
    ShownDialog shown;
    shown.title = utf8(dialog->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // Markup would be drawn as formatting, not as the characters written.
        const bool markup = box->textFormat() == Qt::RichText ||
                            (box->textFormat() == Qt::AutoText && Qt::mightBeRichText(box->text()));
        // Rich text is turned into plain text, so "<b>Saved</b>" reads as "Saved".
        shown.text =
            utf8(markup ? QTextDocumentFragment::fromHtml(box->text()).toPlainText() : box->text());
    } else {
        QStringList texts;
        // Other dialogs give the text of each visible, non-empty label, one per line.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
        shown.text = utf8(texts.join(QLatin1Char('\n')));
    }
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        shown.buttons.push_back(utf8(withoutMnemonic(button->text())));
    // A field is marked hidden when its echo mode is anything but Normal, as for a password.
    for (const QLineEdit* field : dialog->findChildren<QLineEdit*>())
        shown.fields.push_back({utf8(field->text()), field->echoMode() != QLineEdit::Normal});
    return shown;
}

void pressKeyInDialog(const std::string& sequence) {
    // With no modal widget the target is null and sendKey returns without sending anything.
    sendSequence(QApplication::activeModalWidget(), sequence);
}

void clickDialogButton(const std::string& text) {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // The first button whose text matches once mnemonics are removed is clicked.
        if (withoutMnemonic(button->text()) == qt(text)) {
            button->click();
            return;
        }
    }
}

void fillDialogField(int index, const std::string& text) {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    // Fields are counted in findChildren's order, the order shownDialog lists them in; an index
    // out of range does nothing.
    if (index >= 0 && index < fields.size()) fields[index]->setText(qt(text));
}

} // namespace platform
