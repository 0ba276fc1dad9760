#pragma once

#include <QStyledItemDelegate>

// Shows a table's MM/DD/YYYY dates as MM/DD/YY, where a narrow page needs the width; the
// model's text (and its sorting) stays as it is.
class ShortDateDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
