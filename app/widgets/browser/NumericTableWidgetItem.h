#pragma once

#include <QString>
#include <QTableWidgetItem>

#include <optional>

// A read-only table cell that sorts by a value of its own: numerically when both cells' sort
// values read as numbers, otherwise as text (a cell without a sort value offers its text).
class NumericTableWidgetItem final : public QTableWidgetItem {
public:
    explicit NumericTableWidgetItem(const QString& text, std::optional<QString> sort_value = std::nullopt);

    const std::optional<QString>& sort_value() const { return m_sort_value; }
    void set_sort_value(std::optional<QString> value) { m_sort_value = std::move(value); }

    bool operator<(const QTableWidgetItem& other) const override;

    // The text with every "$" and "," removed, as a number; absent when it is not one.
    static std::optional<double> number_in(const QString& text);

private:
    QString sort_key() const;

    std::optional<QString> m_sort_value;
};
