/*
 * Builds a one-column, read-only list of text rows on a QTableView and answers the numbered list
 * calls against it. Each list's view owns a RowsModel holding its title and rows. The functions
 * find the view by number through controls() and reach the model through view->model(), so they
 * rely on the view having been made by createReportList. The grid colour travels as a widget
 * property that one shared proxy style reads when the view paints, and reportGridColour asks that
 * same style for it. Clicks and double clicks become control events posted under the list's
 * number.
 */
#include "platform/gui/report_list.h"

#include "platform/gui/events.h"
#include "platform/gui/qt/objects.h"
#include "platform/text/qt/qt_text.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <QTableView>

namespace platform {
namespace {

// Name of the dynamic property holding a list's grid colour; a widget without it keeps the style's
// own grid line colour.
const char* const GRID_COLOUR = "orveliaGridColour";

// The rows, one column with its title.
class RowsModel : public QAbstractTableModel {
public:
    RowsModel(const QString& title, QObject* parent) : QAbstractTableModel(parent), title_(title) {}

    int rowCount(const QModelIndex& parent) const override {
        // Rows hang only from the invisible root and a valid parent has none, so the view treats
        // the model as flat.
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // QStringList::value gives an empty string for a row out of range rather than failing.
        return rows_.value(index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0) return title_;
        return {};
    }
    void append(const QStringList& texts) {
        // An empty batch returns before beginInsertRows, which would otherwise be told of a last
        // row one before the first.
        if (texts.isEmpty()) return;
        const int first = int(rows_.size());
        // Rows go at the end: with 3 rows already there and 2 texts, rows 3 to 4 are announced.
        beginInsertRows(QModelIndex(), first, first + int(texts.size()) - 1);
        rows_.append(texts);
        endInsertRows();
    }
    QString row(int index) const { return rows_.value(index); }
    const QString& title() const { return title_; }

private:
    QString title_;
    QStringList rows_;
};

// Draws a list's grid in the colour the list carries; everything else as the application does.
class GridColourStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only widgets carrying the property are answered here; the colour is packed with red in
        // the low byte, so 33023 (0x0080FF) gives qRgb(255, 128, 0).
        if (hint == SH_Table_GridLineColor && widget && widget->property(GRID_COLOUR).isValid()) {
            const int colour = widget->property(GRID_COLOUR).toInt();
            return int(qRgb(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255));
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* gridColourStyle() {
    // One style for every list, made on first use and parented to the application; the QPointer
    // turns null if the style is deleted, so a later call makes a new one.
    static QPointer<GridColourStyle> style;
    if (!style) {
        style = new GridColourStyle;
        style->setParent(qApp);
    }
    return style;
}

QTableView* findList(int list) {
    return controls().get<QTableView>(list);
}

RowsModel* modelOf(int list) {
    QTableView* view = findList(list);
    // The cast assumes the view's model is the RowsModel createReportList gave it.
    return view ? static_cast<RowsModel*>(view->model()) : nullptr;
}

void postListEvent(const QWidget* list, int type) {
    // A widget that numberOf does not find gives 0 and posts nothing.
    if (int number = controls().numberOf(list)) postEvent({EventKind::Control, number, type});
}

} // namespace

int createReportList(int number, int x, int y, int width, int height,
                     const std::string& columnTitle, int columnWidth, int gridColour) {
    auto* view = new QTableView;
    view->setModel(new RowsModel(qt(columnTitle), view));
    view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->setWordWrap(false);
    view->setShowGrid(true);
    view->setGridStyle(Qt::SolidLine);
    view->setProperty(GRID_COLOUR, gridColour);
    // The shared style answers SH_Table_GridLineColor from the property set just above.
    view->setStyle(gridColourStyle());
    // Rows of one height, never measured one by one: long lists fill and scroll quickly.
    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's line height plus 4 pixels: a font 16 pixels high gives rows of 20.
    rows->setDefaultSectionSize(view->fontMetrics().height() + 4);
    QHeaderView* columns = view->horizontalHeader();
    // Column 0 is the only column; not stretched, it keeps columnWidth until the user drags it.
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->resizeSection(0, columnWidth);
    // Every click posts an event, even on the row already selected; the view is the connection's
    // context, so the connection ends when the view is deleted.
    QObject::connect(view, &QTableView::clicked, view, [view] { postListEvent(view, CLICK_LEFT); });
    QObject::connect(view, &QTableView::doubleClicked, view,
                     [view] { postListEvent(view, CLICK_LEFT_DOUBLE); });
    return adoptControlAt(number, view, x, y, width, height);
}

void addReportRows(int list, const std::vector<std::string>& texts) {
    // One insertion for all: the view takes them in at once rather than row by row.
    if (RowsModel* model = modelOf(list)) model->append(qt(texts));
}

int reportRowCount(int list) {
    RowsModel* model = modelOf(list);
    // A missing list reads as having no rows.
    return model ? model->rowCount(QModelIndex()) : 0;
}

std::string reportRowText(int list, int row) {
    RowsModel* model = modelOf(list);
    // A row out of range gives an empty string through QStringList::value.
    return model ? utf8(model->row(row)) : std::string();
}

int selectedReportRow(int list) {
    QTableView* view = findList(list);
    if (!view) return -1;
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    // Single selection leaves at most one selected row; -1 when none is selected or the list is
    // missing.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void selectReportRow(int list, int row) {
    QTableView* view = findList(list);
    if (!view) return;
    // Any row outside 0 to count - 1, such as -1, clears the selection instead.
    if (row < 0 || row >= view->model()->rowCount())
        view->clearSelection();
    else
        view->selectRow(row);
}

std::string reportColumnTitle(int list) {
    RowsModel* model = modelOf(list);
    return model ? utf8(model->title()) : std::string();
}

int reportColumnWidth(int list) {
    QTableView* view = findList(list);
    return view ? view->columnWidth(0) : 0;
}

int reportGridColour(int list) {
    QTableView* view = findList(list);
    if (!view) return 0;
    // The colour the list's painting asks its style for.
    QStyleOption option;
    option.initFrom(view);
    // Asked of the style the painting uses, then unpacked red-low as the property was packed, so a
    // list made with 33023 reports 33023.
    const auto rgb = QRgb(view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view));
    return qRed(rgb) + 256 * qGreen(rgb) + 65536 * qBlue(rgb);
}

} // namespace platform
