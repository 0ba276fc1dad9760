#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>
#include <string>

class ClaimFieldReader;

// How old a receivable is: whole days from the claim's first date of service (the earliest
// Box 24A "from" date); a claim without any date of service counts from its creation time.
// The dashboard, the A/R page, every report and the assistant age claims through this rule,
// so one claim sits in one bucket on every screen.
class AgeingRule final {
public:
    static constexpr int kBuckets = 5;
    // "current" (up to 30 days, also negative ages), "31-60", "61-90", "91-120", "over_120".
    static int bucket_of(long long days);
    static const char* bucket_key(int bucket);   // "current" ... "over_120"
    static const char* bucket_label(int bucket); // "Current", "31-60", ..., "120+"

    // first_service_date: YYYY-MM-DD or empty; created: the claim's createdAt as read. Absent
    // when neither reads.
    static std::optional<long long> age_days(const std::string& first_service_date,
                                             const std::optional<QDateTime>& created, const QDateTime& now);
    // The earliest Box 24A "from" date of the claim's lines as YYYY-MM-DD (the date as the 837P
    // sends it); empty when no line has one. `today` settles two-digit years.
    static std::string first_service_date(const ClaimFieldReader& reader, const QDate& today);
    // The same from any lookup of the box keys: value("box24a_dos_from_1") ... _6, each text.
    template <typename Value> static std::string first_service_date_of(Value value, const QDate& today)
    {
        std::string first;
        for (int line = 1; line <= 6; ++line) {
            const std::string iso = service_date(value("box24a_dos_from_" + std::to_string(line)), today);
            if (!iso.empty() && (first.empty() || iso < first))
                first = iso;
        }
        return first;
    }
    // A date as typed on the form ("03/07/26", "03 07 2026") as YYYY-MM-DD; empty when it does
    // not read as a date.
    static std::string service_date(const std::string& typed, const QDate& today);
};
