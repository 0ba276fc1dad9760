/*
 * Turns typed service dates into ISO dates, dates into an age in days, and ages into one of five
 * buckets. service_date() normalises a single date, first_service_date() feeds the form's fields
 * through it to find the earliest, and age_days() counts from that. Nothing is stored, and the
 * caller supplies the current day.
 */
#include "billing/AgeingRule.h"

#include "common/TimeStamp.h"
#include "form/ClaimFieldReader.h"
#include "x12/EDI837PGenerator.h"

int AgeingRule::bucket_of(long long days)
{
    if (days <= 30)
        return 0;
    if (days <= 60)
        return 1;
    if (days <= 90)
        return 2;
    if (days <= 120)
        return 3;
    return 4;
}

const char* AgeingRule::bucket_key(int bucket)
{
    static const char* const keys[kBuckets] = {"current", "31-60", "61-90", "91-120", "over_120"};
    // Any index outside 0 to 4 falls into the last bucket: -1 and 5 both give "over_120".
    return keys[bucket < 0 || bucket >= kBuckets ? kBuckets - 1 : bucket];
}

const char* AgeingRule::bucket_label(int bucket)
{
    static const char* const labels[kBuckets] = {"Current", "31-60", "61-90", "91-120", "120+"};
    return labels[bucket < 0 || bucket >= kBuckets ? kBuckets - 1 : bucket];
}

std::optional<long long> AgeingRule::age_days(const std::string& first_service_date,
                                              const std::optional<QDateTime>& created, const QDateTime& now)
{
    if (!first_service_date.empty()) {
        const QDate dos = QDate::fromString(QString::fromStdString(first_service_date), Qt::ISODate);
        if (dos.isValid())
            return dos.daysTo(now.date());
    }
    if (created && created->isValid())
        return TimeStamp::days_between(*created, now);
    return std::nullopt;
}

std::string AgeingRule::service_date(const std::string& typed, const QDate& today)
{
    if (typed.empty())
        return {};
    // The date as the 837P sends it in DTP*472, which the payer echoes in DTM*472.
    const std::string d = EDI837PGenerator::_clean_date(typed, today);
    // A cleaned date needs eight characters, as 20260307 has for "03/07/26"; isValid() below then
    // turns away eight that name no day, such as 20260230.
    if (d.size() != 8)
        return {};
    const QDate date = QDate::fromString(QString::fromStdString(d), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string();
}

std::string AgeingRule::first_service_date(const ClaimFieldReader& reader, const QDate& today)
{
    return first_service_date_of([&](const std::string& key) { return reader.value(key); }, today);
}
