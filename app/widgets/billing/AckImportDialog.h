#pragma once

#include "billing/AcknowledgementImport.h"

#include <QDialog>
#include <QString>

#include <memory>

class AckLinesModel;
class BillingTableView;
class QLabel;
class QLineEdit;
class QPushButton;

// "Import Acknowledgement": reads a 999 or 277CA, shows what it says about each claim (the
// same lines as veradesk-cli ack) and applies it to the claims' histories only when asked.
class AckImportDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AckImportDialog(const QString& data_dir, QWidget* parent = nullptr);
    ~AckImportDialog() override;

    void browse();
    // Reads a file as "Browse" does after the choice.
    void read_file(const QString& path);
    void apply();

    QLabel* summary() const { return m_summary; }
    QPushButton* apply_button() const { return m_apply; }
    BillingTableView* table() const { return m_table; }
    const AcknowledgementImport::Plan& plan() const { return m_plan; }

signals:
    // Answers were added to the claims' histories.
    void acknowledgements_applied();

private:
    QString m_data_dir;
    AcknowledgementImport::Plan m_plan;
    QLineEdit* m_path_field = nullptr;
    QLabel* m_summary = nullptr;
    AckLinesModel* m_model = nullptr;
    BillingTableView* m_table = nullptr;
    QPushButton* m_apply = nullptr;
};
