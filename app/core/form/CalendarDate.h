#pragma once

#include <QDate>
#include <QString>

// A date as the form's calendar writes it into a box: MM, DD and YY spaced so that each lands
// in its printed cell of that box ("  03      07       85" in Box 3, "   03     07     26" in
// Box 24A). The claim-field bridge reads these back (ClaimFieldReader: "03/07/1985").
class CalendarDate final {
public:
    // The spaced text for the box of field_id (any id scheme).
    static QString spaced(const QString& field_id, const QDate& date);
    // A typed or stored date with a four-digit year (MMDDYYYY, blanks, "/" or "-" between),
    // to open the calendar on; invalid for anything else.
    static QDate from_text(const QString& text);
};
