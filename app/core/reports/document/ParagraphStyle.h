#pragma once

#include <QColor>
#include <QString>

#include <Qt>

// A named paragraph style of the report pages: sizes in points.
struct ParagraphStyle {
    QString name;
    bool bold = false;
    double size = 10;
    double leading = 12;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::black;
    double space_before = 0;
    double space_after = 0;
    double border_padding = 0;
    // A heading starts on the page where what it heads starts (a table's first row).
    bool keep_with_next = false;
    // A closing line shares its page with the last line or row before it.
    bool keep_with_previous = false;
};
