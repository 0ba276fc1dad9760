/*
 * Declares a page that shows payments for a chosen date range and passes its two button clicks on
 * as signals, leaving posting and importing to whoever connects to them.
 */
#pragma once

#include <QWidget>

class BillingOverview;
class BillingTableView;
class PaymentsTableModel;
class QDateEdit;
class QPushButton;

// The payments page: "Post Payment", "Import ERA/835", the From/To dates and the payments
// received between them.
class PaymentsPage final : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsPage(QWidget* parent = nullptr);

    void show_overview(const BillingOverview& overview);

    QPushButton* post_payment_button() const { return m_post; }
    QPushButton* import_button() const { return m_import; }
    QDateEdit* from_date() const { return m_from; }
    QDateEdit* to_date() const { return m_to; }
    BillingTableView* table() const { return m_table; }

signals:
    void post_payment_requested();
    void import_era_requested();

private:
    // Sends both dates together, whichever of the two changed.
    void filter();

    QPushButton* m_post = nullptr;
    QPushButton* m_import = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    // Created with the page as its Qt parent, so it is deleted with the page; the same holds for
    // the widgets.
    PaymentsTableModel* m_model = nullptr;
    BillingTableView* m_table = nullptr;
};
