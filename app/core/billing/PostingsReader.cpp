/*
 * Answers questions about the loaded postings: which ones match a filter, how much claim money is
 * still open by age, and how many days pass before a first payment. The claims are first reduced
 * to BilledClaim rows, here or by the caller, and both receivables figures loop over those rows
 * and join the postings by claim id. Open amounts come from a Ledger built over the postings,
 * while payment delays are read straight from the posting list.
 */
#include "billing/PostingsReader.h"

#include "billing/AgeingRule.h"
#include "billing/Ledger.h"
#include "claim/TemplateRule.h"
#include "common/JsonText.h"
#include "form/ClaimFieldReader.h"
#include "common/Money.h"
#include "common/TimeStamp.h"

#include <QString>

#include <array>
#include <cmath>
#include <map>

namespace {

const Json& empty_object()
{
    // Static, so the returned reference stays valid after the call and can stand in for a claim's
    // missing data.
    static const Json value = Json::object();
    return value;
}

} // namespace

const char* PostingsReader::bucket_for_age(long long days)
{
    return AgeingRule::bucket_key(AgeingRule::bucket_of(days));
}

// m_claims refers to this object's own m_read, so a member-wise copy would still point into the
// source object; this is why copying is deleted in the class.
PostingsReader::PostingsReader(const Json& claims, const Json& postings, QDateTime now)
    : m_read(billed_claims(claims)), m_claims(m_read), m_postings(postings), m_fixed_now(now)
{
}

PostingsReader::PostingsReader(const std::vector<BilledClaim>& claims, const Json& postings, QDateTime now)
    : m_claims(claims), m_postings(postings), m_fixed_now(now)
{
}

QDateTime PostingsReader::now() const
{
    // Without a fixed time the clock is read at every call, so a method that compares many rows
    // takes the time once and keeps it.
    return m_fixed_now.isValid() ? m_fixed_now : TimeStamp::now();
}

std::optional<long long> PostingsReader::money_cents(std::string_view text)
{
    const auto amount = Money::parse(text);
    if (!amount)
        return std::nullopt;
    return amount->cents();
}

std::vector<PostingsReader::BilledClaim> PostingsReader::billed_claims(const Json& claims)
{
    std::vector<BilledClaim> read;
    if (!claims.is_array())
        return read;
    // Taken once, so all claims in the list are read against the same day even if midnight passes
    // during the loop.
    const QDate today = QDate::currentDate();
    for (const Json& claim : claims) {
        if (!TemplateRule::is_claim(claim))
            continue;
        // Both branches are references, so the claim's data is not copied. A claim whose data is
        // missing or not an object still gets a row, read from the empty object.
        const Json& data = JsonText::member(claim, "data").is_object() ? JsonText::member(claim, "data") : empty_object();
        const ClaimFieldReader reader(data);
        read.push_back({JsonText::member_string(claim, "id"), TimeStamp::parse_value(JsonText::member(claim, "createdAt")),
                        billed_cents_read(reader), AgeingRule::first_service_date(reader, today)});
    }
    return read;
}

long long PostingsReader::billed_cents(const Json& claim)
{
    const Json& data = JsonText::member(claim, "data").is_object() ? JsonText::member(claim, "data") : empty_object();
    const ClaimFieldReader reader(data);
    return billed_cents_read(reader);
}

long long PostingsReader::billed_cents_read(const ClaimFieldReader& reader)
{
    // Wraps the reader in a lookup by box key, so the rule of Box 28 before the line charges stays
    // in billed_cents_of() alone.
    return billed_cents_of([&](const char* key) { return reader.value(key); });
}

Json PostingsReader::get_all_postings(const std::string& type, int days) const
{
    Json results = Json::array();
    if (!m_postings.is_array())
        return results;
    // The time of day counts: at 15:00 on 31 March, 30 days gives 15:00 on 1 March. A days value
    // of 0 turns the date filter off and also lets undated postings through.
    const QDateTime cutoff = now().addDays(-days);
    for (const Json& posting : m_postings) {
        if (!type.empty() && JsonText::member(posting, "type") != type)
            continue;
        if (days != 0) {
            const auto date = TimeStamp::parse_value(JsonText::member(posting, "date"));
            if (!date || *date < cutoff)
                continue;
        }
        results.push_back(posting);
    }
    return results;
}

Json PostingsReader::get_ar_aging_data() const
{
    const Ledger ledger(m_postings);
    std::array<std::pair<long long, long long>, AgeingRule::kBuckets> totals{}; // count, cents
    const QDateTime at = now();
    for (const BilledClaim& claim : m_claims) {
        const auto age = AgeingRule::age_days(claim.first_service_date, claim.created, at);
        // A claim without a known age is left out of the buckets altogether, even if money is open
        // on it.
        if (!age)
            continue;
        const long long open = ledger.balance(claim.id, Money::from_cents(claim.billed_cents)).open().cents();
        // Settled claims are not counted, and a balance below zero cannot lower the total of its
        // bucket.
        if (open <= 0)
            continue;
        auto& bucket = totals[std::size_t(AgeingRule::bucket_of(*age))];
        bucket.first += 1;
        bucket.second += open;
    }

    Json buckets = Json::object();
    // Each bucket is written even when no claim fell into it, so readers find every key, with
    // count 0 and amount 0.0.
    for (int b = 0; b < AgeingRule::kBuckets; ++b) {
        const auto& [count, cents] = totals[std::size_t(b)];
        buckets[AgeingRule::bucket_key(b)] = Json{{"count", count}, {"amount", static_cast<double>(cents) / 100.0}};
    }
    return buckets;
}

double PostingsReader::get_days_in_ar() const
{
    // Earliest payment date per claim, compared as text: the stored dates share one ISO form.
    std::map<std::string, std::string> first_payment;
    if (m_postings.is_array()) {
        for (const Json& posting : m_postings) {
            const std::string claim_id = JsonText::member_string(posting, "claim_id");
            const std::string date = JsonText::member_string(posting, "date");
            // A patient_payment or denial does not count as a first payment, and a posting without
            // a claim id or date cannot be joined or compared.
            if (JsonText::member_string(posting, "type") != "payment" || claim_id.empty() || date.empty())
                continue;
            const auto known = first_payment.find(claim_id);
            // Keeps the smaller text, so the result does not rely on list order: "2024-03-05"
            // replaces "2024-03-12".
            if (known == first_payment.end() || date < known->second)
                first_payment[claim_id] = date;
        }
    }

    long long total_days = 0;
    long long counted = 0;
    for (const BilledClaim& claim : m_claims) {
        const auto paid = first_payment.find(claim.id);
        if (paid == first_payment.end())
            continue;
        const auto payment = TimeStamp::parse(paid->second);
        if (!claim.created || !payment)
            continue;
        const long long days = TimeStamp::days_between(*claim.created, *payment);
        // A payment dated before the claim was created is left out of both sum and count, while
        // one on the same day counts as 0 days. Delays of 10 and 21 days give 15.5.
        if (days >= 0) {
            total_days += days;
            ++counted;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(total_days) / static_cast<double>(counted);
}
