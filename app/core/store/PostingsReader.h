#pragma once

#include "common/Json.h"

#include <QDateTime>

#include <optional>
#include <string>

// The read side of the postings: a filtered list, the receivables ageing buckets and the average
// days from claim to first payment. Works on the claim and posting lists as loaded; both must
// outlive the object. `now` is the local wall-clock time as TimeStamp::now() gives it.
//
// Amounts are summed in whole cents; a claim's billed amount is read through the claim-field
// bridge, so claims saved from the form (form ids) and imported claims (box keys) both count.
class PostingsReader final {
public:
    PostingsReader(const Json& claims, const Json& postings, QDateTime now = QDateTime());

    // Postings in list order; with a type, only those whose type is exactly it; with days != 0,
    // only those whose date parses and is at or after now - days.
    Json get_all_postings(const std::string& type = std::string(), int days = 0) const;
    // {"current", "31-60", "61-90", "91-120", "over_120"}, each {count, amount}: the claims with
    // an open balance by the age of the claim in whole days.
    Json get_ar_aging_data() const;
    // Mean whole days from a claim's creation to its earliest payment; 0.0 when none qualifies.
    double get_days_in_ar() const;

    // Billed amount of one claim in cents: box 28, else the sum of the box 24F line charges.
    static long long billed_cents(const Json& claim);
    // "$1,250.00" -> 125000; absent when the text is not a number once "$" and "," are gone.
    static std::optional<long long> money_cents(const std::string& text);

private:
    const Json& m_claims;
    const Json& m_postings;
    QDateTime m_now;
};
