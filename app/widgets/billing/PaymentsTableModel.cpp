/*
 * Keeps the full list of payments and, beside it, a list of pointers to those inside the current
 * date range, which is what the view sees. New rows and new dates both rebuild the pointer list
 * through select(), within a model reset. cell() then turns one selected payment into display
 * text, a sort value and an alignment.
 */
#include "widgets/billing/PaymentsTableModel.h"

PaymentsTableModel::PaymentsTableModel(QObject* parent)
    : BillingRowsModel({QStringLiteral("Date"), QStringLiteral("Check/EFT #"), QStringLiteral("Payer"),
                        QStringLiteral("Patient"), QStringLiteral("Claim #"), QStringLiteral("Billed"),
                        QStringLiteral("Paid"), QStringLiteral("Adj")},
                       parent)
{
}

void PaymentsTableModel::set_rows(std::vector<BillingOverview::PaymentRow> rows)
{
    beginResetModel();
    // Replacing m_all leaves the pointers in m_shown stale, so select() has to run before
    // endResetModel() lets the view read rows again.
    m_all = std::move(rows);
    select();
    endResetModel();
}

void PaymentsTableModel::show_dates(const QDate& from, const QDate& to)
{
    beginResetModel();
    m_from = from;
    m_to = to;
    select();
    endResetModel();
}

// Sends no model signals itself, so callers wrap it in a reset. An invalid m_from or m_to leaves
// that end open. With 2024-03-01 to 2024-03-31, a row dated 2024-03-31 stays and one dated
// 2024-04-01 is skipped.
void PaymentsTableModel::select()
{
    m_shown.clear();
    for (const auto& row : m_all) {
        const QDate date = QDate::fromString(QString::fromStdString(row.date), Qt::ISODate);
        if (date.isValid() && ((m_from.isValid() && date < m_from) || (m_to.isValid() && date > m_to)))
            continue;
        m_shown.push_back(&row);
    }
}

int PaymentsTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, meaning a cell, has no child rows.
    return parent.isValid() ? 0 : int(m_shown.size());
}

BillingRowsModel::Cell PaymentsTableModel::cell(int row, int column) const
{
    // The row counts within the filtered list, not m_all, and must be below rowCount().
    const auto& r = *m_shown[std::size_t(row)];
    Cell c;
    const auto money = [&c](Money m) {
        c.text = QString::fromStdString(m.format_dollars());
        // Whole cents give a numeric sort key: 950 comes before 1000, whereas the texts 9.50 and
        // 10.00 would compare the other way round.
        c.sort_value = m.cents();
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    };
    switch (column) {
    case 0:
        c.text = QString::fromStdString(BillingOverview::display_date(r.date));
        // Year-first ISO text keeps date order even when compared as plain text.
        c.sort_value = QString::fromStdString(r.date);
        break;
    case 1: c.text = QString::fromStdString(r.check_number); break;
    case 2:
        c.text = QString::fromStdString(r.payer);
        c.cut_above = 10;
        c.keep = 9;
        break;
    case 3:
        c.text = QString::fromStdString(r.patient);
        c.cut_above = 12;
        c.keep = 11;
        break;
    case 4: c.text = QString::fromStdString(r.claim_number); break;
    case 5: money(r.billed); break;
    case 6: money(r.paid); break;
    default: money(r.adjustment); break;
    }
    return c;
}
