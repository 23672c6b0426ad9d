/*
 * Keeps one downloads list window for the process, created on first need. A map from each
 * download's number to its row lets repeated reports renew that row instead of adding another.
 * Rows stay in the order downloads were first reported.
 */
#include "platform/downloads_window.h"

#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>
#include <map>

namespace platform {
namespace {

enum Column { NAME, PLACE, STATE };

// The QPointer turns null once the widget is deleted, which is what makes the next report open a
// fresh window.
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
    // Items of a deleted window would be left dangling in the map, so a new window starts with
    // none.
    rows().clear();
    return list;
}

} // namespace

void showDownloadRow(int download, const QString& fileName, const QString& place,
                     const QString& state, bool bringWindowUp) {
    if (!window()) window() = openWindow();
    // operator[] inserts a null entry for an unseen download, which the next line fills.
    QTreeWidgetItem*& row = rows()[download];
    if (!row) row = new QTreeWidgetItem(window());
    row->setText(NAME, fileName);
    row->setText(PLACE, place);
    row->setText(STATE, state);
    // A failure's reason may be wider than the column.
    row->setToolTip(STATE, state);
    if (bringWindowUp) {
        window()->show();
        window()->raise();
    }
}

QList<DownloadRow> downloadRows() {
    QList<DownloadRow> listed;
    if (!window()) return listed;
    for (int i = 0; i < window()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = window()->topLevelItem(i);
        listed.push_back({row->text(NAME), row->text(PLACE), row->text(STATE)});
    }
    return listed;
}

bool downloadsWindowShown() {
    return window() && window()->isVisible();
}

void closeDownloadsWindow() {
    delete window().data();
    rows().clear();
}

} // namespace platform
