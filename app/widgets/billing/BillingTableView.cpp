#include "widgets/billing/BillingTableView.h"

#include "widgets/billing/BillingRowsModel.h"
#include "widgets/common/Styles.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>

BillingTableView::BillingTableView(BillingRowsModel* model, std::initializer_list<int> widths,
                                   const char* header_padding, QWidget* parent)
    : QTableView(parent), m_model(model), m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSourceModel(model);
    m_proxy->setSortRole(BillingRowsModel::SortRole);
    setModel(m_proxy);
    setStyleSheet(Styles::dark_panel_table());
    horizontalHeader()->setStyleSheet(Styles::dark_table_header(header_padding));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    verticalHeader()->setVisible(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    // Widths go by position and need setModel() first, since the columns do not exist before it.
    int column = 0;
    for (int width : widths)
        setColumnWidth(column++, width);
    // Turning sorting on sorts at once by the header's current indicator; column -1 below takes
    // the proxy back to the source order.
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder); // file order until the user sorts
}

void BillingTableView::fit_columns_to_width(std::initializer_list<int> name_columns)
{
    m_name_columns = name_columns;
    QHeaderView* header = horizontalHeader();
    setStyleSheet(styleSheet() + Styles::compact_panel_table());
    setFont(QFont(QStringLiteral("Segoe UI"), 8));
    header->setStyleSheet(header->styleSheet() + Styles::compact_panel_header());
    // The header measures its sections in its own font, which its sheet's section rule does not
    // set: without this they were sized for the application's 12-point default.
    QFont header_font(QStringLiteral("Segoe UI"), 8);
    header_font.setBold(true);
    header->setFont(header_font);
    header->setStretchLastSection(false);
    // A shown sort indicator keeps an arrow's room in every header; a click still sorts.
    header->setSortIndicatorShown(false);
    header->setMinimumSectionSize(24);
    for (int column : name_columns)
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    setTextElideMode(Qt::ElideRight);
    header->setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The widths follow the rows shown.
    connect(model(), &QAbstractItemModel::modelReset, this, &BillingTableView::size_value_columns);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &BillingTableView::size_value_columns);
    connect(model(), &QAbstractItemModel::dataChanged, this, &BillingTableView::size_value_columns);
    size_value_columns();
}

void BillingTableView::size_value_columns()
{
    if (m_name_columns.empty())
        return;
    // Measured here rather than by the header's own size hints, which keep room for decorations
    // the compact header does not draw; the margins are the style's own around a cell's and a
    // header's text.
    ensurePolished();
    QHeaderView* header = horizontalHeader();
    header->ensurePolished();
    QStyleOptionViewItem cell = viewOptions();
    cell.rect = QRect(0, 0, 400, 24);
    cell.text = QStringLiteral("0");
    cell.features |= QStyleOptionViewItem::HasDisplay;
    // The style draws a cell's text inside its text rectangle less a focus margin either side.
    const int focus_margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int cell_margin =
        400 - style()->subElementRect(QStyle::SE_ItemViewItemText, &cell, this).width() + 2 * focus_margin;
    QStyleOptionHeader title;
    title.initFrom(header);
    title.rect = QRect(0, 0, 400, 24);
    title.text = QStringLiteral("0");
    // The header's text is cut to its label rectangle less the style's header margin either side.
    const int title_margin = 400 - header->style()->subElementRect(QStyle::SE_HeaderLabel, &title, header).width() +
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The widgets' own metrics: they measure for the screen the table is painted on.
    const QFontMetrics header_metrics = header->fontMetrics();
    const QFontMetrics cell_metrics = viewport()->fontMetrics();
    QAbstractItemModel* shown = model();
    for (int column = 0; column < shown->columnCount(); ++column) {
        if (std::find(m_name_columns.begin(), m_name_columns.end(), column) != m_name_columns.end())
            continue;
        int width = header_metrics.horizontalAdvance(shown->headerData(column, Qt::Horizontal).toString()) + title_margin;
        auto* delegate = qobject_cast<QStyledItemDelegate*>(itemDelegateForColumn(column));
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QVariant value = shown->index(row, column).data();
            const QString text = delegate ? delegate->displayText(value, locale()) : value.toString();
            width = std::max(width, cell_metrics.horizontalAdvance(text) + cell_margin);
        }
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, width + 2); // the grid line and a pixel for rounding
    }
}

void BillingTableView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // The style's margins are final only once the view is shown inside its page.
    size_value_columns();
}

int BillingTableView::model_row(int view_row) const
{
    return m_proxy->mapToSource(m_proxy->index(view_row, 0)).row();
}
