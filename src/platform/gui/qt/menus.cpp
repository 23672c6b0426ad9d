/*
 * Builds menu bars and popup menus under numbers in the menus registry, adds titles, items and
 * separators to them, and reads them back. Items go into a popup, or into a bar's last title, so a
 * bar is filled one title at a time: a title, then its items. Choosing an item queues a Menu event
 * with its command. The command is also stored in the action's data, and item texts are stored
 * with each & doubled, which the read-back functions undo.
 */
#include "platform/gui/menus.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"
#include "platform/gui/qt/top_window.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>

namespace platform {
namespace {

QAction* makeItem(QWidget* owner, int command, const QString& text) {
    // Item texts are shown as they are: "&" is no shortcut marker.
    auto* action = new QAction(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")), owner);
    action->setData(command);
    QObject::connect(action, &QAction::triggered, action, [command] {
        postEvent({EventKind::Menu, command, 0});
    });
    return action;
}

// The menu that receives new items: a popup menu, or a menu bar's last title.
QWidget* itemTarget(int menu) {
    // A bar with no titles yet has nowhere to take items, so it gives nullptr and addMenuItem does
    // nothing.
    QObject* object = menus().find(menu);
    if (auto* bar = qobject_cast<QMenuBar*>(object)) {
        QList<QAction*> titles = bar->actions();
        return titles.isEmpty() ? nullptr : titles.last()->menu();
    }
    return qobject_cast<QMenu*>(object);
}

// title counts a bar's titles from 0 and is ignored for a popup. A title index out of range, or
// one without a menu, gives no items.
QList<QAction*> itemsOf(int menu, int title) {
    QObject* object = menus().find(menu);
    if (auto* bar = qobject_cast<QMenuBar*>(object)) {
        QList<QAction*> titles = bar->actions();
        if (title < 0 || title >= titles.size() || !titles[title]->menu()) return {};
        return titles[title]->menu()->actions();
    }
    if (auto* popup = qobject_cast<QMenu*>(object)) return popup->actions();
    return {};
}

// Undoes the doubling in makeItem: an item given as "a&&b" is stored as "a&&&&b" and reads back as
// "a&&b".
QString plain(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace

// Returns 0 when the window is unknown.
int createMenuBar(int number, int window) {
    TopWindow* top = findWindow(window);
    if (!top) return 0;
    // The bar a window was opened with, as long as no number holds it yet.
    QMenuBar* bar = top->menuBar();
    // A bar that another number already holds stays with that number, and the window is given a
    // fresh bar.
    if (!bar || menus().numberOf(bar)) {
        bar = new QMenuBar(top);
        top->setMenuBar(bar);
    }
    return menus().put(number, bar);
}

void addMenuTitle(int menu, const std::string& title) {
    if (auto* bar = menus().get<QMenuBar>(menu)) bar->addMenu(qt(title));
}

// The popup has no parent, so it is deleted only through the registry.
int createPopupMenu(int number) {
    return menus().put(number, new QMenu);
}

void addMenuItem(int menu, int command, const std::string& text) {
    if (QWidget* target = itemTarget(menu)) target->addAction(makeItem(target, command, qt(text)));
}

void addMenuSeparator(int menu) {
    // Only menus take separators, so a bar without titles gets none.
    if (auto* target = qobject_cast<QMenu*>(itemTarget(menu))) target->addSeparator();
}

// x and y are screen coordinates, as pointerX and pointerY return them. popup returns at once,
// without waiting for a choice.
void showPopupMenu(int menu, int x, int y) {
    if (auto* popup = menus().get<QMenu>(menu)) popup->popup(QPoint(x, y));
}

void freeAllMenus() {
    menus().destroyAll();
}

// The pointer's position in global screen coordinates.
int pointerX() {
    return QCursor::pos().x();
}
int pointerY() {
    return QCursor::pos().y();
}

std::vector<std::string> menuTitles(int menu) {
    std::vector<std::string> titles;
    if (auto* bar = menus().get<QMenuBar>(menu))
        for (QAction* title : bar->actions())
            titles.push_back(utf8(plain(title->text())));
    return titles;
}

std::vector<std::string> menuItemTexts(int menu, int title) {
    std::vector<std::string> texts;
    for (QAction* item : itemsOf(menu, title))
        texts.push_back(item->isSeparator() ? "-" : utf8(plain(item->text())));
    return texts;
}

std::vector<int> menuItemCommands(int menu, int title) {
    std::vector<int> commands;
    for (QAction* item : itemsOf(menu, title))
        commands.push_back(item->isSeparator() ? 0 : item->data().toInt());
    return commands;
}

// The position reported is the popup's top-left corner on the screen; either out-pointer may be
// null.
bool popupMenuShown(int menu, int* x, int* y) {
    auto* popup = menus().get<QMenu>(menu);
    if (!popup || !popup->isVisible()) return false;
    if (x) *x = popup->pos().x();
    if (y) *y = popup->pos().y();
    return true;
}

} // namespace platform
