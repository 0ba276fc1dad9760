#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A date as the form's calendar writes it into a box: MM, DD and YY spaced so that each lands
// in its printed cell of that box ("  03      07       85" in Box 3, "   03     07     26" in
// Box 24A). The claim-field bridge reads these back (ClaimFieldReader: "03/07/1985").
class CalendarDate final {
public:
    // The spaced text for the box of field_id (any id scheme).
    static QString spaced(const QString& field_id, const QDate& date);
    // A typed or stored date with a four-digit year, to open the calendar on; invalid for
    // anything else (a two-digit year included). Read by common/DateReader.
    static QDate from_text(const QString& text);
    // A service date as a clerk types it: "030726", "03072026", "3/7/26", "03-07-2026",
    // "03 07 26", or already spaced; read by common/DateReader (two-digit years are this
    // century's). Invalid when the text is no date.
    static QDate from_typed(const QString& text);
    // The month, day and year groups of a date as typed, stored or spaced ("03 07 26",
    // "3/7/2026", "030726", "03072026"), as written (digits only, not checked against the
    // calendar); nothing when the text is not three such groups.
    struct Parts {
        QString month;
        QString day;
        QString year; // two or four digits
    };
    static std::optional<Parts> parts(const QString& text);
    // Box 24A service dates (from and to, all six lines).
    static bool is_service_date(const QString& field_id);
};
