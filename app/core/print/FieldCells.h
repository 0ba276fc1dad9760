#pragma once

#include <QRectF>
#include <QString>

#include <string>
#include <vector>

// The boxes of the red form that are split into cells: every date (MM, DD and YY, or YYYY in
// the birth-date boxes 3, 9b and 11a) and the phone area codes between their printed
// parentheses. The screen, the print dialog's preview, the printer and the saved PDF all put
// a value's parts into these cells, whatever spelling the claim holds the value in (the
// calendar's spaced cells, MM/DD/YY, MM/DD/YYYY, digits only).
class FieldCells final {
public:
    // One part of a value and the cell it goes into, in page points.
    struct Part {
        QString text;
        QRectF cell;
    };

    // True when the form id names a box split into cells.
    static bool has_cells(const std::string& form_id);
    // The cells of the box (empty for a box that is not split).
    static std::vector<QRectF> cells(const std::string& form_id);
    // The value's parts in their cells; empty when the box is not split or the value does not
    // read as its parts (such a value prints as written). A four-digit year goes into a
    // two-digit cell as its last two digits; a two-digit birth year into a four-digit cell
    // with its century (a birth date never lies in the future).
    static std::vector<Part> parts(const std::string& form_id, const QString& value);
};
