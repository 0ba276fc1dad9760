#pragma once

#include "billing/RemittanceMatch.h"
#include "billing/RemittancePoster.h"
#include "x12/EraClaimPayment.h"

#include <QDialog>

#include <memory>
#include <vector>

class ClaimIndex;
class Database;
class BillingTableView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RemittanceReviewModel;

// "Import ERA/835 File": reads an 835, shows its claim payments with what importing each will
// do, and on confirmation posts the ones that match (with "Auto-post payments to matching
// claims" on), telling truthfully what was posted.
class Era835ImportDialog final : public QDialog {
    Q_OBJECT
public:
    explicit Era835ImportDialog(Database* database, QWidget* parent = nullptr);
    ~Era835ImportDialog() override;

    // Reads a file as "Browse" does after the choice.
    void _parse_era_file(const QString& path);
    void _browse_era_file();
    void _process_era_import();

    const std::vector<EraClaimPayment>& payments() const { return m_payments; }
    QLabel* summary() const { return m_summary; }
    QPushButton* import_button() const { return m_import; }
    QCheckBox* auto_post() const { return m_auto_post; }
    BillingTableView* table() const { return m_table; }

signals:
    // Something was written to postings.json.
    void payments_posted();

private:
    void match();
    void show_failure(const QString& text);
    QString complete_text(const RemittanceImport& result) const;
    QString confirm_text();

    Database* m_database;
    QString m_path;
    std::vector<EraClaimPayment> m_payments;
    std::unique_ptr<ClaimIndex> m_index;
    std::vector<RemittanceMatch> m_matches;

    QLineEdit* m_path_field = nullptr;
    QLabel* m_summary = nullptr;
    RemittanceReviewModel* m_model = nullptr;
    BillingTableView* m_table = nullptr;
    QCheckBox* m_auto_post = nullptr;
    QPushButton* m_import = nullptr;
};
