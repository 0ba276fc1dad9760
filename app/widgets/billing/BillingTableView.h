#pragma once

#include <QTableView>

#include <initializer_list>
#include <vector>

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
    // Lays the columns out to read whole in the view's width: every column of numbers, dates,
    // codes and amounts as wide as its header and widest value, the name columns sharing what
    // is left and eliding a long name at its end. A view too narrow for that scrolls sideways
    // rather than hiding a column.
    void fit_columns_to_width(std::initializer_list<int> name_columns);
    // The model row shown at a view row (sorting reorders them).
    int model_row(int view_row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void size_value_columns();

    BillingRowsModel* m_model;
    std::vector<int> m_name_columns;
    QSortFilterProxyModel* m_proxy;
};
