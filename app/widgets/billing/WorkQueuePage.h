#pragma once

#include <QString>
#include <QWidget>

class BillingTableView;
class Database;
class QLabel;
class QPushButton;
class Settings;
class WorkQueueModel;

// The billing panel's "Queue" page: the claims rejected by a 999 or 277CA, denied by an 835 or
// unanswered too long, oldest first, each with its reason, age, follow-up date and note. A
// correction or void is asked for with the claim's id; the main window opens the claim.
class WorkQueuePage final : public QWidget {
    Q_OBJECT
public:
    explicit WorkQueuePage(QWidget* parent = nullptr);

    // Reads the queue again from the store, the submission log and the claims' histories.
    void show_queue(Database* database, const Settings* settings);

    WorkQueueModel* model() const { return m_model; }
    BillingTableView* table() const { return m_table; }
    QLabel* summary() const { return m_summary; }
    QPushButton* import_button() const { return m_import; }
    QPushButton* follow_up_button() const { return m_follow_up; }
    QPushButton* correct_button() const { return m_correct; }
    QPushButton* void_button() const { return m_void; }

    // The model row of the selected claim, or -1.
    int selected_row() const;
    // Asks for the selected claim's follow-up date and note and keeps them.
    void edit_follow_up();

signals:
    void import_requested();
    // frequency: the claim frequency code for Box 22 ("7" replacement, "8" void);
    // original_reference: the payer's claim control number, empty when none came.
    void correction_requested(const QString& claim_id, const QString& frequency, const QString& original_reference);

private:
    void request_correction(const QString& frequency);
    void update_buttons();

    Database* m_database = nullptr;
    const Settings* m_settings = nullptr;
    WorkQueueModel* m_model = nullptr;
    BillingTableView* m_table = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_follow_up = nullptr;
    QPushButton* m_correct = nullptr;
    QPushButton* m_void = nullptr;
};
