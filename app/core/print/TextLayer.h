#pragma once

#include "common/Json.h"
#include "print/PrintFieldMap.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;

// The claim's data alone, in black at its fields' positions on a white US Letter page, shifted
// as one layer by an X and Y offset in points: what prints onto pre-printed red forms. Printing,
// the print dialog's preview and the command line all draw through paint(). A box split into
// cells on the form (dates, phone area codes: FieldCells) prints each part centred in its cell.
class TextLayer final {
public:
    static constexpr double kPageWidth = 612;  // points
    static constexpr double kPageHeight = 792;
    static constexpr int kPrintScale = 4;      // 288 pixels per inch

    struct Item {
        QString text;
        QPointF baseline; // points
        int font_points;  // 10 for a check box's "X", 8 for text
    };

    TextLayer(const Json& values, const PrintLookup& lookup, QPointF offset = QPointF());

    const std::vector<Item>& items() const { return m_items; }
    // The number of fields drawn (a date split into its cells counts once).
    int field_count() const { return m_field_count; }

    // Draws the items in page points onto a painter whose transform maps points to its device.
    void paint(QPainter& painter) const;
    // The page at scale pixels per point, white, without transparency.
    QImage render(double scale = kPrintScale) const;

    // A value as it prints: line breaks and tabs as blanks, runs of blanks as one, no blanks
    // around it.
    static QString printed_text(const QString& value);

private:
    std::vector<Item> m_items;
    int m_field_count = 0;
};
