/*
 * Puts a sorting proxy between a rows model and the view, so that header clicks reorder what is
 * shown while the model keeps its own order. View rows and model rows therefore differ after a
 * sort, and model_row() translates the one into the other.
 */
#include "widgets/billing/BillingTableView.h"

#include "widgets/billing/BillingRowsModel.h"
#include "widgets/common/Styles.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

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

int BillingTableView::model_row(int view_row) const
{
    return m_proxy->mapToSource(m_proxy->index(view_row, 0)).row();
}
