/*
 * Builds the short row shown for a claim and decides whether a claim answers a search. Both read
 * box values through a ClaimFieldReader over the claim's data object, while status, name and id
 * come from the claim record itself. of() fills the row once, and marks() works from its flags
 * alone. matches() reads the claim directly and needs no row.
 */
#include "records/ClaimRowSummary.h"

#include "common/JsonText.h"
#include "common/Money.h"
#include "form/CalendarDate.h"
#include "form/ClaimFieldReader.h"
#include "records/ClaimPrintMark.h"

#include <QDate>

#include <string>

namespace {

// Picks "data" when it is a non-empty object, else "fields", else an empty object. The result is a
// reference into the claim or to the static empty object, so the claim must outlive its use.
const Json& data_of(const Json& claim)
{
    static const Json empty = Json::object();
    if (!claim.is_object())
        return empty;
    const auto data = claim.find("data");
    if (data != claim.end() && data->is_object() && !data->empty())
        return *data;
    const auto fields = claim.find("fields");
    if (fields != claim.end() && fields->is_object())
        return *fields;
    return empty;
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// Statuses a claim reaches only once it was sent to a payer.
bool is_after_sending(const QString& status)
{
    for (const char* sent : {"Submitted", "In Process", "Paid", "Denied", "Partially Paid", "Appealed"})
        if (status.compare(QLatin1String(sent), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QDate date_in(const std::string& text)
{
    return CalendarDate::from_typed(qs(text));
}

} // namespace

ClaimRowSummary ClaimRowSummary::of(const Json& claim)
{
    ClaimRowSummary row;
    row.status = qs(JsonText::member_string(claim, "status")).trimmed();
    row.sent = is_after_sending(row.status);
    if (row.status.isEmpty())
        row.status = QStringLiteral("Not sent");
    const ClaimFieldReader reader(data_of(claim));
    row.first_service = qs(reader.value("_24a_dos"));
    // A date that parses is rewritten as MM/dd/yyyy; otherwise the text stays as the claim holds
    // it.
    if (const QDate first = CalendarDate::from_typed(row.first_service); first.isValid())
        row.first_service = first.toString(QStringLiteral("MM/dd/yyyy"));
    const std::string total = reader.value("box28_total_charge");
    // A total that does not parse leaves the charge empty.
    if (const auto amount = Money::parse(total))
        row.charge = qs(amount->format_dollars());
    row.printed = ClaimPrintMark::is_printed(claim);
    row.printed_at = ClaimPrintMark::shown(claim);
    return row;
}

// Gives "P", "S", "P S" or an empty text.
QString ClaimRowSummary::marks() const
{
    QString marks;
    if (printed)
        marks += QStringLiteral("P");
    if (sent)
        marks += marks.isEmpty() ? QStringLiteral("S") : QStringLiteral(" S");
    return marks;
}

bool ClaimRowSummary::matches(const Json& claim, const QString& patient_name, const QString& query)
{
    const QString wanted = query.trimmed();
    // An empty search matches every claim, so clearing the box shows the full list.
    if (wanted.isEmpty())
        return true;
    // Matches anywhere in the text: "doe" finds "Doe, Jane".
    auto has = [&wanted](const QString& text) { return text.contains(wanted, Qt::CaseInsensitive); };
    if (has(patient_name) || has(qs(JsonText::member_string(claim, "name"))) ||
        has(qs(JsonText::member_string(claim, "id"))))
        return true;
    const ClaimFieldReader reader(data_of(claim));
    if (has(qs(reader.value("page1_0_26_patient_s_account_no"))))
        return true;
    // The date is tried only after the text comparisons fail; a query that is no date then ends
    // the search.
    const QDate date = CalendarDate::from_typed(wanted);
    if (!date.isValid())
        return false;
    for (int line = 1; line <= 6; ++line) {
        const std::string n = std::to_string(line);
        for (const std::string& key : {"page1_0_24a_" + n + "_dates_of_service_from_mm_dd_yy",
                                       "page1_0_24a_" + n + "_dates_of_service_to_mm_dd_yy"})
            if (date_in(reader.value(key)) == date)
                return true;
    }
    return false;
}
