#pragma once

#include "common/Json.h"

#include <QDateTime>

class ClaimFieldReader;

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The read side of the postings: a filtered list, the receivables ageing buckets and the average
// days from claim to first payment. Works on the posting list as loaded, which must outlive the
// object, and on the claims' billing figures. `now` fixes the clock (local wall-clock time as
// TimeStamp::now() gives it); when invalid, the current time is taken.
//
// A claim's charges are Box 28, else the sum of the Box 24F line charges, read through the
// claim-field bridge, so claims saved from the form (form ids) and imported claims (box keys)
// both count. What is open comes from the posting rule (Ledger), its age from the ageing rule
// (first date of service). Templates are not claims and are never read.
class PostingsReader final {
public:
    // What the receivables need of one claim.
    struct BilledClaim {
        std::string id;
        std::optional<QDateTime> created;
        long long billed_cents = 0;
        std::string first_service_date; // YYYY-MM-DD; empty when no line has a date
    };
    // Reads each claim's figures from the claim list (through the bridge).
    PostingsReader(const Json& claims, const Json& postings, QDateTime now = QDateTime());
    // Takes figures already read; the list must outlive the object.
    PostingsReader(const std::vector<BilledClaim>& claims, const Json& postings, QDateTime now = QDateTime());
    PostingsReader(const PostingsReader&) = delete;
    PostingsReader& operator=(const PostingsReader&) = delete;

    // Postings in list order; with a type, only those whose type is exactly it; with days != 0,
    // only those whose date parses and is at or after now - days.
    Json get_all_postings(const std::string& type = std::string(), int days = 0) const;
    // {"current", "31-60", "61-90", "91-120", "over_120"}, each {count, amount}: the claims with
    // an open balance (patient and insurance side) by their age (AgeingRule).
    Json get_ar_aging_data() const;
    // Mean whole days from a claim's creation to its earliest payment; 0.0 when none qualifies.
    double get_days_in_ar() const;

    // "current", "31-60", "61-90", "91-120" or "over_120" for an age in whole days.
    static const char* bucket_for_age(long long days);

    // The figures of each claim in the list, in list order (templates and anything but an object
    // are skipped).
    static std::vector<BilledClaim> billed_claims(const Json& claims);
    // Billed amount of one claim in cents: box 28, else the sum of the box 24F line charges.
    static long long billed_cents(const Json& claim);
    // The same from a bridge reader already made over the claim's data.
    static long long billed_cents_read(const ClaimFieldReader& reader);
    // The same from any lookup of the claim's box keys: value("box28_total_charge"),
    // value("box24f_1_charges") ... value("box24f_6_charges"), each giving text.
    template <typename Value> static long long billed_cents_of(Value value)
    {
        const std::string total = value("box28_total_charge");
        if (!total.empty())
            return money_cents(total).value_or(0);
        long long sum = 0;
        for (const char* key : kLineChargeKeys) {
            const std::string charge = value(key);
            if (!charge.empty())
                sum += money_cents(charge).value_or(0);
        }
        return sum;
    }
    // "$1,250.00" -> 125000; absent when the text is not a number once "$" and "," are gone.
    static std::optional<long long> money_cents(std::string_view text);

private:
    static constexpr const char* kLineChargeKeys[] = {"box24f_1_charges", "box24f_2_charges", "box24f_3_charges",
                                                      "box24f_4_charges", "box24f_5_charges", "box24f_6_charges"};
    QDateTime now() const;

    std::vector<BilledClaim> m_read; // when read here
    const std::vector<BilledClaim>& m_claims;
    const Json& m_postings;
    QDateTime m_fixed_now;
};
