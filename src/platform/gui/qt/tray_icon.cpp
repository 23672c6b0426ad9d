/*
 * Puts numbered icons in the system tray and turns their activations into Tray events posted under
 * the icon's number. The icons live in trayIcons(). A message shown through the first listed icon
 * is also kept in that icon's lastMessage property, so trayIconMessage can read it back.
 */
#include "platform/gui/tray_icon.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "platform/gui/qt/qt_picture.h"
#include "platform/gui/qt/top_window.h"
#include "platform/text/qt/qt_text.h"

#include <QPixmap>
#include <QSystemTrayIcon>

namespace platform {

int addTrayIcon(int number, int window, int image, const std::string& toolTip) {
    const QPixmap picture = qtPixmap(image);
    // No icon is made when the number has no picture; 0 is returned.
    if (picture.isNull()) return 0;
    // findWindow may give nullptr, and the icon then has no parent.
    auto* icon = new QSystemTrayIcon(QIcon(picture), findWindow(window));
    number = trayIcons().put(number, icon);
    icon->setToolTip(qt(toolTip));
    QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                     [number](QSystemTrayIcon::ActivationReason reason) {
                         int type = -1;
                         switch (reason) {
                         case QSystemTrayIcon::Trigger:
                             type = CLICK_LEFT;
                             break;
                         case QSystemTrayIcon::Context:
                             type = CLICK_RIGHT;
                             break;
                         case QSystemTrayIcon::DoubleClick:
                             type = CLICK_LEFT_DOUBLE;
                             break;
                         // Any other reason, such as a middle click, posts nothing.
                         default:
                             break;
                         }
                         if (type >= 0) postEvent({EventKind::Tray, number, type});
                     });
    icon->show();
    return number;
}

void removeAllTrayIcons() {
    trayIcons().destroyAll();
}

bool trayIconExists(int icon) {
    return trayIcons().find(icon) != nullptr;
}

std::string trayIconToolTip(int icon) {
    auto* tray = trayIcons().get<QSystemTrayIcon>(icon);
    return tray ? utf8(tray->toolTip()) : std::string();
}

void showTrayMessage(const std::string& title, const std::string& text) {
    const std::vector<int> icons = trayIcons().numbers();
    if (icons.empty()) return;
    // The message always goes through the icon with the first number numbers() returns.
    auto* tray = trayIcons().get<QSystemTrayIcon>(icons.front());
    if (!tray) return;
    // Title and text are stored joined by a line end, so trayIconMessage returns "Title\nText".
    tray->setProperty("lastMessage", qt(title + '\n' + text));
    tray->showMessage(qt(title), qt(text), tray->icon());
}

std::string trayIconMessage(int icon) {
    auto* tray = trayIcons().get<QSystemTrayIcon>(icon);
    return tray ? utf8(tray->property("lastMessage").toString()) : std::string();
}

} // namespace platform
