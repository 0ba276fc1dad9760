#pragma once

#include <QDate>
#include <QString>

// Dates on the claim form are text laid out for the printed MM DD YY cells of each box: the
// calendar writes them that way, typed service dates are laid out the same, and dates taken
// from other key schemes are written into the Box 24A cells that way.
class SpacedDate final {
public:
    // The date spaced out for the printed cells of the box the field id belongs to.
    static QString for_field(const QString& field_id, const QDate& date);

    // A date as a clerk types it: "030726", "03072026", "3/7/26", "03-07-2026", "03 07 26",
    // or already spaced. Two-digit years are this century's. Invalid when the text is no date.
    static QDate from_typed(const QString& text);

    // Box 24A service dates (from and to, all six lines).
    static bool is_service_date(const QString& field_id);
};
