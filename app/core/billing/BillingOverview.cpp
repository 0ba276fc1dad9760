/*
 * Computes all figures once, in the constructor; afterwards the object is only read.
 * read_postings() walks the postings, turning payments and provider-level amounts into payment
 * rows and denials into denial rows, while it sums four months of collections and works out the
 * denial rate. build_receivables() walks the claims, takes each open balance from Ledger and each
 * bucket from AgeingRule, and adds that balance to the payer's row, the ageing chart and the
 * total. The two passes fill separate members.
 */
#include "billing/BillingOverview.h"

#include "common/TimeStamp.h"
#include "billing/ClaimIndex.h"
#include "billing/AgeingRule.h"
#include "billing/Ledger.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_set>

namespace {

// Returns a view into the record without copying, valid only while the JSON behind it is alive and
// unchanged. A missing or non-text member reads as empty.
std::string_view text_view(const Json& record, const char* key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                                 : std::string_view();
}

std::string text_member(const Json& record, const char* key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Takes amounts stored as numbers or as text; one that is missing or cannot be converted counts as
// zero.
Money money_member(const Json& record, const char* key)
{
    const auto it = record.find(key);
    if (it == record.end())
        return {};
    if (it->is_number())
        return Money::from_double(it->get<double>()).value_or(Money());
    if (it->is_string())
        return Money::parse(it->get<std::string>()).value_or(Money());
    return {};
}

double percent_of(Money part, Money whole)
{
    // A zero or negative whole gives 0 percent, which also avoids a division by zero when nothing
    // is owed or collected.
    return whole > Money() ? 100.0 * part.to_double() / whole.to_double() : 0.0;
}

} // namespace

std::string BillingOverview::display_date(const std::string& iso)
{
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-')
        return iso;
    return iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(0, 4);
}

BillingOverview::BillingOverview(const ClaimIndex& claims, const Json& postings, const QDateTime& now)
{
    read_postings(claims, postings, now);
    build_receivables(claims, postings, now);
}

void BillingOverview::read_postings(const ClaimIndex& claims, const Json& postings, const QDateTime& now)
{
    // The four months ending with this one.
    const QDate today = now.date();
    // Months compared by the "YYYY-MM" that every ISO date or date-time starts with.
    std::array<std::string, 4> months;
    for (int i = 0; i < 4; ++i) {
        // With now in March 2026 the four slots become 2025-12, 2026-01, 2026-02 and 2026-03, so
        // slot 3 is the current month.
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(i - 3);
        months[static_cast<std::size_t>(i)] = month.toString(QStringLiteral("yyyy-MM")).toStdString();
        // The C locale keeps the labels in English whatever the system language. They are set
        // before the array check below, so the chart has its month names even without postings.
        m_trend[static_cast<std::size_t>(i)].label =
            QLocale::c().monthName(month.month(), QLocale::ShortFormat).toStdString();
    }
    // Sets of claim ids, held as views into the postings, so a claim with several postings or
    // denials counts once in the rate.
    std::unordered_set<std::string_view> with_posting;
    std::unordered_set<std::string_view> with_denial;
    if (!postings.is_array())
        return;
    for (std::size_t i = 0; i < postings.size(); ++i) {
        const Json& posting = postings[i];
        if (!posting.is_object())
            continue;
        const std::string_view claim_id = text_view(posting, "claim_id");
        const std::string_view type = text_view(posting, "type");
        const ClaimFacts* claim = claims.by_id(std::string(claim_id));
        if (!claim_id.empty())
            with_posting.insert(claim_id);
        // Tries clp01, then claim_number, then the stored claim's identifier, then its label;
        // without a matching claim it can stay empty.
        std::string claim_number = text_member(posting, "clp01");
        if (claim_number.empty())
            claim_number = text_member(posting, "claim_number");
        if (claim_number.empty() && claim)
            claim_number = claim->identifier.empty() ? claim->label() : claim->identifier;
        const std::string payer = text_member(posting, "source");
        if (type == "payment") {
            const Money amount = money_member(posting, "amount");
            const std::string_view month = text_view(posting, "date").substr(0, 7);
            for (std::size_t m = 0; m < 4; ++m)
                if (month == months[m])
                    m_trend[m].amount += amount;
            if (month == months[3])
                m_collections_mtd += amount;
            PaymentRow row;
            row.date = text_member(posting, "date").substr(0, 10);
            row.check_number = text_member(posting, "trace_number");
            row.payer = payer;
            row.patient = claim ? claim->patient : std::string();
            row.claim_number = claim_number;
            row.claim_id = std::string(claim_id);
            row.billed = claim ? claim->billed : Money();
            row.paid = amount;
            // A fresh tally receives this posting alone, so the row shows its own adjustment and
            // not the claim's running sum.
            PostingRule::Tally alone;
            PostingRule::apply(posting, alone);
            row.adjustment = alone.adjusted;
            m_payments.push_back(std::move(row));
        } else if (type == "denial") {
            if (!claim_id.empty())
                with_denial.insert(claim_id);
            DenialRow row;
            row.posting_index = i;
            row.claim_number = claim_number;
            row.patient = claim ? claim->patient : std::string();
            row.service_date = claim ? display_date(claim->first_service_date) : std::string();
            row.payer = payer;
            row.code = text_member(posting, "denial_code");
            row.amount = money_member(posting, "amount");
            row.status = text_member(posting, "status");
            if (row.status.empty())
                row.status = "Pending";
            m_denials.push_back(std::move(row));
        } else if (type == "provider_level") {
            // Money the payer added to (interest) or withheld from (recoupment) the whole check.
            PaymentRow row;
            row.date = text_member(posting, "date").substr(0, 10);
            row.check_number = text_member(posting, "trace_number");
            row.payer = payer;
            row.patient = text_member(posting, "reference");
            row.claim_number = "Provider-level " + text_member(posting, "reason");
            // The sign is turned: a stored 25.00 shows as -25.00, and -4.00 as 4.00. These rows
            // stay out of the monthly collections.
            row.paid = -money_member(posting, "amount");
            m_payments.push_back(std::move(row));
        }
    }
    // Starting from zero and clamping below keeps negative months off the scale: 200, 50, -30 and
    // 100 give 100, 25, 0 and 50 percent.
    Money largest;
    for (const Month& m : m_trend)
        largest = std::max(largest, m.amount);
    for (Month& m : m_trend)
        m.percent = percent_of(std::max(m.amount, Money()), largest);
    // With four claims posted and one of them denied twice, this is 100 * 1 / 4 = 25 percent.
    m_denial_rate = with_posting.empty() ? 0.0 : 100.0 * double(with_denial.size()) / double(with_posting.size());
}

void BillingOverview::build_receivables(const ClaimIndex& claims, const Json& postings, const QDateTime& now)
{
    const Ledger ledger(postings);
    std::map<std::string, ReceivableRow> by_payer;
    for (const ClaimFacts& claim : claims.claims()) {
        const auto age = AgeingRule::age_days(claim.first_service_date,
                                              claim.created.isValid() ? std::optional<QDateTime>(claim.created)
                                                                      : std::nullopt,
                                              now);
        // A claim without an age has no bucket, so it is left out of the totals too; otherwise the
        // buckets would not add up to them.
        if (!age)
            continue;
        const Money balance = ledger.balance(claim.id, claim.billed).open();
        if (balance <= Money())
            continue;
        std::string payer = claim.plan;
        if (payer.empty())
            payer = ledger.tally(claim.id).last_payer;
        if (payer.empty())
            payer = "Unknown Payer";
        ReceivableRow& row = by_payer[payer];
        row.payer = payer;
        // bucket_of() returns 0 to 4, matching the five slots of both arrays; another bucket there
        // means enlarging them as well.
        const auto bucket = std::size_t(AgeingRule::bucket_of(*age));
        row.buckets[bucket] += balance;
        row.total += balance;
        m_aging[bucket].count += 1;
        m_aging[bucket].amount += balance;
        m_total_outstanding += balance;
    }
    // The map hands the rows over sorted by payer name.
    for (auto& entry : by_payer)
        m_receivables.push_back(std::move(entry.second));
    m_total_ar = m_total_outstanding;
    // The shares need the finished total, so they wait until every claim is summed.
    for (std::size_t i = 0; i < m_aging.size(); ++i) {
        m_aging[i].label = AgeingRule::bucket_label(int(i));
        m_aging[i].percent = percent_of(m_aging[i].amount, m_total_ar);
        m_pending_claims += m_aging[i].count;
    }
}
