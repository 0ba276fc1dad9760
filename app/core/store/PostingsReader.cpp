/*
 * Turns claims and postings into figures: credits per claim, open balances grouped by age, and the
 * average wait for a first payment. Claims are first reduced to id, creation time and billed
 * cents, and the reports then join them to postings by claim id. Sums stay in whole cents and
 * become dollars only in the aging result. Damaged entries do not stop a report: an unreadable
 * posting amount counts as 0, and a claim without a readable creation time is passed over.
 */
#include "store/PostingsReader.h"

#include "common/JsonText.h"
#include "form/ClaimFieldReader.h"
#include "common/Money.h"
#include "common/TimeStamp.h"

#include <QString>

#include <array>
#include <cmath>
#include <map>

namespace {

// One object for the whole run of the program, so a reference to it stays valid after the call.
const Json& empty_object()
{
    static const Json value = Json::object();
    return value;
}

// Amounts beyond what Money reads (ten trillion dollars) are a damaged file, not money: they
// count as unreadable.
std::optional<long long> to_cents(double amount)
{
    const auto money = Money::from_double(amount);
    return money ? std::optional<long long>(money->cents()) : std::nullopt;
}

// A posting's number: a JSON number, or text that reads as money; anything else counts as 0.
long long amount_cents(const Json& posting, const char* key)
{
    const Json& value = JsonText::member(posting, key);
    if (value.is_number()) {
        return to_cents(value.get<double>()).value_or(0);
    }
    if (value.is_string())
        return PostingsReader::money_cents(value.get<std::string>()).value_or(0);
    return 0;
}

} // namespace

// Upper limits are inclusive: 30 days is "current", 31 is "31-60". A negative age, from a creation
// time after now, is "current" too. The names must match kBuckets in get_ar_aging_data(), which
// looks the totals up by them.
const char* PostingsReader::bucket_for_age(long long days)
{
    if (days <= 30)
        return "current";
    if (days <= 60)
        return "31-60";
    if (days <= 90)
        return "61-90";
    if (days <= 120)
        return "91-120";
    return "over_120";
}

// One pass adds up what each claim was credited. Postings without a claim id or of another type
// add nothing, and a claim with no counted posting has no entry, so callers must use find().
std::unordered_map<std::string, PostingsReader::ClaimMoney> PostingsReader::money_by_claim(const Json& postings)
{
    std::unordered_map<std::string, ClaimMoney> by_claim;
    if (!postings.is_array())
        return by_claim;
    for (const Json& posting : postings) {
        const std::string claim_id = JsonText::member_string(posting, "claim_id");
        if (claim_id.empty())
            continue;
        const std::string type = JsonText::member_string(posting, "type");
        if (type == "payment") {
            ClaimMoney& money = by_claim[claim_id];
            money.paid += amount_cents(posting, "amount");
            money.adjusted += amount_cents(posting, "contractual_adj");
            const std::string date = JsonText::member_string(posting, "date");
            // Dates are compared as text. On equal dates the posting later in the list wins, so
            // payer and date come from the same posting.
            if (money.last_payer.empty() || date >= money.last_payment_date) {
                money.last_payer = JsonText::member_string(posting, "source");
                money.last_payment_date = date;
            }
        } else if (type == "adjustment") {
            by_claim[claim_id].adjusted += amount_cents(posting, "amount");
        } else if (type == "denial") {
            by_claim[claim_id].denied = true;
        }
    }
    return by_claim;
}

// The claims are read once here, so a later change to their JSON does not reach the reports.
PostingsReader::PostingsReader(const Json& claims, const Json& postings, QDateTime now)
    : m_read(billed_claims(claims)), m_claims(m_read), m_postings(postings), m_fixed_now(now)
{
}

PostingsReader::PostingsReader(const std::vector<BilledClaim>& claims, const Json& postings, QDateTime now)
    : m_claims(claims), m_postings(postings), m_fixed_now(now)
{
}

// Without a valid fixed time each call reads the clock, so a report takes the time once and uses
// it for all its entries.
QDateTime PostingsReader::now() const
{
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
    for (const Json& claim : claims) {
        if (!claim.is_object())
            continue;
        // A claim whose createdAt cannot be read is still kept, with no creation time; each report
        // decides whether it needs one.
        read.push_back({JsonText::member_string(claim, "id"), TimeStamp::parse_value(JsonText::member(claim, "createdAt")),
                        billed_cents(claim)});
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
    return billed_cents_of([&](const char* key) { return reader.value(key); });
}

// An empty type matches every posting. With days 0 there is no date limit and undated postings are
// answered too; otherwise a posting needs a readable date, and one exactly at the cutoff is kept.
Json PostingsReader::get_all_postings(const std::string& type, int days) const
{
    Json results = Json::array();
    if (!m_postings.is_array())
        return results;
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

// Example: a claim billed 20000 cents and credited 15000 leaves 5000; at 45 days old it adds 1 to
// the count and 50.0 to the amount of "31-60".
Json PostingsReader::get_ar_aging_data() const
{
    const auto by_claim = money_by_claim(m_postings);

    static const std::array<const char*, 5> kBuckets = {"current", "31-60", "61-90", "91-120", "over_120"};
    std::map<std::string, std::pair<long long, long long>> totals; // count, cents
    const QDateTime at = now();
    for (const BilledClaim& claim : m_claims) {
        if (!claim.created)
            continue;
        long long balance = claim.billed_cents;
        const auto posted = by_claim.find(claim.id);
        if (posted != by_claim.end())
            balance -= posted->second.credited();
        // Settled and overpaid claims are left out, so a credit on one claim does not lower the
        // total of its bucket.
        if (balance <= 0)
            continue;
        auto& bucket = totals[bucket_for_age(TimeStamp::days_between(*claim.created, at))];
        bucket.first += 1;
        bucket.second += balance;
    }

    Json buckets = Json::object();
    for (const char* key : kBuckets) {
        // Looking up a bucket no claim fell into creates it with zeros, so the answer holds all
        // five keys.
        const auto& [count, cents] = totals[key];
        buckets[key] = Json{{"count", count}, {"amount", static_cast<double>(cents) / 100.0}};
    }
    return buckets;
}

// Averages the days from creation to first payment over paid claims only; one still unpaid does
// not lengthen the figure. Waits of 10 and 25 days give 17.5.
double PostingsReader::get_days_in_ar() const
{
    // Earliest payment date per claim, compared as text: the stored dates share one ISO form.
    std::map<std::string, std::string> first_payment;
    if (m_postings.is_array()) {
        for (const Json& posting : m_postings) {
            const std::string claim_id = JsonText::member_string(posting, "claim_id");
            const std::string date = JsonText::member_string(posting, "date");
            if (JsonText::member_string(posting, "type") != "payment" || claim_id.empty() || date.empty())
                continue;
            const auto known = first_payment.find(claim_id);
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
        // A payment dated before the claim was created is not counted, while one on the same day
        // counts as 0 days and lowers the average.
        if (days >= 0) {
            total_days += days;
            ++counted;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(total_days) / static_cast<double>(counted);
}
