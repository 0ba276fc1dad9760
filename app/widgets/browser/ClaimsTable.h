#pragma once

#include "common/Json.h"

#include <QString>
#include <QStringList>
#include <QTableWidget>

// The open patient's claims in the browser: templates first, then the claims in the order they
// were created (so printing or saving a claim never moves its row), one column per box of the
// form after the fixed columns: last change, delete, template badge, number, name, status,
// first date of service, charge and the printed/sent marks. Read-only; rows can be chosen
// several at a time for batch printing.
class ClaimsTable final : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kColLastModified = 0;
    static constexpr int kColDelete = 1;
    static constexpr int kColBadge = 2;
    static constexpr int kColNumber = 3;
    static constexpr int kColClaimName = 4; // tells "Doe, John (1)" from "Claim 4"
    static constexpr int kColStatus = 5;
    static constexpr int kColFirstService = 6;
    static constexpr int kColCharge = 7;
    static constexpr int kColMarks = 8;
    static constexpr int kFixedColumns = 9;
    static constexpr int kRecordIdRole = Qt::UserRole;
    static constexpr int kRecordPayloadRole = Qt::UserRole + 1;

    // active_ids: claims drawn pink (the open and the just-saved claim).
    ClaimsTable(const Json& claims, const QStringList& active_ids, QWidget* parent = nullptr);

    // The ids of the chosen rows in the order the clerk chose them.
    QStringList chosen_claim_ids() const;
    // The row of a claim, or -1.
    int row_of(const QString& claim_id) const;
    // As high as all rows, so the page scrolls instead of the table.
    void fit_height();

signals:
    void claim_opened(const QString& claim_id);
    void delete_requested(const QString& claim_id, const QString& claim_name);

private:
    void fill_row(int row, int number, const Json& claim, bool active);
    void remember_choice();

    QStringList m_chosen; // in the order chosen
};
