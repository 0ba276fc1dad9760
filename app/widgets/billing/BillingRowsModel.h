#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// The common shape of the billing panel's tables: read-only rows of text cells in #E0E0E0,
// long values cut with "…" and shown whole in the tool tip, each cell with the value it
// sorts by. Subclasses hold the core rows and describe each cell.
class BillingRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole + 1;

    struct Cell {
        QString text;
        QVariant sort_value;         // the text when null
        int cut_above = 0;           // longer texts are cut...
        int keep = 0;                // ...to this many characters and "…"
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool flatten_line_breaks = false;
        QString tool_tip;            // the whole text when empty
    };

    explicit BillingRowsModel(QStringList headers, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // "Patient Name Long" cut above 10 to 9 -> "Patient N…".
    static QString cut(const QString& text, int above, int keep);

protected:
    virtual Cell cell(int row, int column) const = 0;

private:
    QStringList m_headers;
};
