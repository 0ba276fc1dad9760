#pragma once

#include "common/Json.h"

#include <QDateTime>

class ClaimFieldReader;

#include <optional>
#include <string>
#include <unordered_map>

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

    // What the postings did to each claim's balance, by claim id, in cents: paid (payments'
    // amount) and adjusted (payments' contractual_adj plus adjustments' amount).
    struct ClaimMoney {
        long long paid = 0;
        long long adjusted = 0;
        bool denied = false; // a denial was posted
        std::string last_payer; // source of the latest-dated payment
        std::string last_payment_date;
    };
    static std::unordered_map<std::string, ClaimMoney> money_by_claim(const Json& postings);
    // "current", "31-60", "61-90", "91-120" or "over_120" for a claim's age in whole days.
    static const char* bucket_for_age(long long days);

    // Billed amount of one claim in cents: box 28, else the sum of the box 24F line charges.
    static long long billed_cents(const Json& claim);
    // The same from a bridge reader already made over the claim's data.
    static long long billed_cents_read(const ClaimFieldReader& reader);
    // "$1,250.00" -> 125000; absent when the text is not a number once "$" and "," are gone.
    static std::optional<long long> money_cents(const std::string& text);

private:
    const Json& m_claims;
    const Json& m_postings;
    QDateTime m_now;
};
