/*
 * Pairs each claim payment with the match at the same position and shows the pair as one table
 * row. set_rows copies the payments and turns the matches into text up front, so the model needs
 * neither vector afterwards. cell then picks one field per column and formats it.
 */
#include "widgets/billing/RemittanceReviewModel.h"

RemittanceReviewModel::RemittanceReviewModel(QObject* parent)
    : BillingRowsModel({QStringLiteral("Claim #"), QStringLiteral("Patient"), QStringLiteral("Billed"),
                        QStringLiteral("Allowed"), QStringLiteral("Paid"), QStringLiteral("Adj"),
                        QStringLiteral("Reason"), QStringLiteral("Match")},
                       parent)
{
}

void RemittanceReviewModel::set_rows(const std::vector<EraClaimPayment>& payments,
                                     const std::vector<RemittanceMatch>& matches)
{
    beginResetModel();
    m_rows.clear();
    for (std::size_t i = 0; i < payments.size(); ++i) {
        Row row{payments[i], QString(), QString()};
        // matches may be shorter than payments: with three payments and two matches, the third row
        // keeps an empty match text and tip.
        if (i < matches.size()) {
            row.match = QString::fromStdString(matches[i].text());
            // A match can come without a claim; its text still shows, without a tip.
            if (matches[i].claim)
                row.match_tip = QString::fromStdString(matches[i].claim->label() + " (" + matches[i].claim->id + ")");
        }
        m_rows.push_back(std::move(row));
    }
    endResetModel();
}

int RemittanceReviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

BillingRowsModel::Cell RemittanceReviewModel::cell(int row, int column) const
{
    const Row& r = m_rows[std::size_t(row)];
    const EraClaimPayment& p = r.payment;
    Cell c;
    // Fills text and sort value from one amount, so the dollars shown and the cents to sort by
    // agree.
    const auto money = [&c](Money m) {
        c.text = QString::fromStdString(m.format_dollars());
        c.sort_value = m.cents();
    };
    switch (column) {
    case 0: c.text = QString::fromStdString(p.claim_number); break;
    case 1:
        c.text = QString::fromStdString(p.patient);
        c.cut_above = 12;
        c.keep = 11;
        break;
    case 2: money(p.billed); break;
    case 3: money(p.allowed); break;
    case 4: money(p.paid); break;
    case 5: money(p.adjustment_total); break;
    case 6:
        c.text = QString::fromStdString(p.reason());
        c.cut_above = 15;
        c.keep = 14;
        break;
    default:
        c.text = r.match;
        c.tool_tip = r.match_tip;
        break;
    }
    return c;
}
