#pragma once

#include <QList>
#include <QWidget>

class BillingConfig;
class BillingOverview;
class BillingTableView;
class Database;
class DenialsTableModel;
class QComboBox;
class QLabel;

// The denials page: counts by status, the status and reason filters (offering the stored
// claim statuses and reason codes) and the denied claims; double-clicking a denial changes
// its status in postings.json.
class DenialsPage final : public QWidget {
    Q_OBJECT
public:
    static const QString kSeparator;

    explicit DenialsPage(QWidget* parent = nullptr);

    void set_sources(Database* database, BillingConfig* config);
    void show_overview(const BillingOverview& overview);
    // Fills the two selectors again from the configuration lists.
    void reload_choices();
    // Asks for a new status of the denial shown at this row and saves it.
    void change_status(int view_row);

    QComboBox* status_selector() const { return m_status; }
    QComboBox* reason_selector() const { return m_reason; }
    BillingTableView* table() const { return m_table; }
    QString count_text(int index) const;

signals:
    void setup_requested();
    // A denial's status was saved.
    void postings_changed();

private:
    QWidget* mini_stat(const QString& title, const char* color);
    void selector_changed(QComboBox* selector, const QString& add_entry);
    void filter();

    Database* m_database = nullptr;
    BillingConfig* m_config = nullptr;
    QList<QLabel*> m_counts;
    QComboBox* m_status = nullptr;
    QComboBox* m_reason = nullptr;
    DenialsTableModel* m_model = nullptr;
    BillingTableView* m_table = nullptr;
};
