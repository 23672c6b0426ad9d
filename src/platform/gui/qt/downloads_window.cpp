/*
 * Keeps one list window of downloads, which is made when the first row is shown and made again
 * after it has been deleted. Rows are kept in a map by download number next to the tree, so
 * showing a download again rewrites its row instead of adding a new one. The window is held in a
 * QPointer, which becomes null once the widget is deleted. Every entry point checks that pointer
 * before using the window.
 */
#include "platform/gui/downloads_window.h"

#include "platform/text/qt/qt_text.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>
#include <map>

namespace platform {
namespace {

enum Column { NAME, PLACE, STATE };

// The QPointer becoming null after deletion is how showDownloadRow knows it must open a fresh
// window.
QPointer<QTreeWidget>& window() {
    static QPointer<QTreeWidget> list;
    return list;
}

std::map<int, QTreeWidgetItem*>& rows() {
    static std::map<int, QTreeWidgetItem*> byDownload;
    return byDownload;
}

QTreeWidget* openWindow() {
    auto* list = new QTreeWidget;
    list->setWindowTitle(QStringLiteral("Orvelia - Téléchargements"));
    list->setHeaderLabels(
        {QStringLiteral("Fichier"), QStringLiteral("Emplacement"), QStringLiteral("État")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    // A download must not take the keyboard from the page the user reads.
    list->setAttribute(Qt::WA_ShowWithoutActivating);
    list->resize(720, 220);
    // In the middle of the screen, as the program's other windows, not over the toolbar.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The screen's centre minus half the size: with the available area at 0,0 and 1920x1040, the
    // centre is (959, 519), so the 720x220 list goes to (599, 409).
    list->move(screen.center() - QPoint(list->width() / 2, list->height() / 2));
    // Row pointers left from a deleted window point at freed items and must not be reused.
    rows().clear();
    return list;
}

} // namespace

void showDownloadRow(int download, const std::string& fileName, const std::string& place,
                     const std::string& state, bool bringWindowUp) {
    if (!window()) window() = openWindow();
    // For a new download, operator[] makes a null entry, which is then filled with a new row added
    // at the end of the list.
    QTreeWidgetItem*& row = rows()[download];
    if (!row) row = new QTreeWidgetItem(window());
    row->setText(NAME, qt(fileName));
    row->setText(PLACE, qt(place));
    row->setText(STATE, qt(state));
    // A failure's reason may be wider than the column.
    row->setToolTip(STATE, qt(state));
    // Without bringWindowUp, a newly made window stays hidden, but rows still collect in it.
    if (bringWindowUp) {
        window()->show();
        window()->raise();
    }
}

// Rows come in the order they were first shown; the list is empty when no window exists.
std::vector<DownloadRow> downloadRows() {
    std::vector<DownloadRow> listed;
    if (!window()) return listed;
    for (int i = 0; i < window()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = window()->topLevelItem(i);
        listed.push_back({utf8(row->text(NAME)), utf8(row->text(PLACE)), utf8(row->text(STATE))});
    }
    return listed;
}

bool downloadsWindowShown() {
    return window() && window()->isVisible();
}

void closeDownloadsWindow() {
    // Deleting a null pointer does nothing. The items are deleted along with the tree, so the map
    // of their pointers is cleared.
    delete window().data();
    rows().clear();
}

} // namespace platform
