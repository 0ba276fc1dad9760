#pragma once

#include <QTableView>

#include <initializer_list>

class BillingRowsModel;
class QSortFilterProxyModel;

// A table of the billing panel: the panel's table style with restyled header sections, font
// Segoe UI 9, no row numbers, no horizontal scroll bar, user-resizable columns with the last
// one stretched, no eliding, sorting by header click over the model's sort values.
class BillingTableView final : public QTableView {
    Q_OBJECT
public:
    BillingTableView(BillingRowsModel* model, std::initializer_list<int> widths, const char* header_padding,
                     QWidget* parent = nullptr);

    BillingRowsModel* rows_model() const { return m_model; }
    // The model row shown at a view row (sorting reorders them).
    int model_row(int view_row) const;

private:
    BillingRowsModel* m_model;
    QSortFilterProxyModel* m_proxy;
};
