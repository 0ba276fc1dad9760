/*
 * Sorts posting records into payments, adjustments and denials in a single pass made by the
 * constructor. Each posting is filtered by date, given a payer, then handled by its type: payments
 * feed the payment and adjustment lists, adjustments and write-offs feed the adjustment list
 * alone, and a denial feeds both a payer total and a detail row. Other types add nothing. Rows are
 * found by linear search and appended when new, which keeps them in order of first appearance.
 * Amounts and the effect of an adjustment come from PostingRule.
 */
#include "reports/figures/PostingActivity.h"

#include "billing/PostingRule.h"
#include "common/Text.h"
#include "reports/ReportFormat.h"

#include <algorithm>
#include <tuple>

namespace {

// A missing or null field reads as empty, so callers test only for empty text. A value that is not
// a string is written out as JSON, so a numeric claim_id of 123 becomes "123" and can still match
// a key in claim_names.
std::string text_of(const Json& record, const char* key)
{
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::string();
    return it->is_string() ? text::trimmed(it->get<std::string>()) : it->dump();
}

Money money_of(const Json& record, const char* key) { return PostingRule::amount_of(record, key); }

// A posting's date: "2026-03-10" (what the postings store) or 03/10/2026.
std::optional<QDate> posting_date(const std::string& text)
{
    // Only the first ten characters are parsed, so a date followed by a time, as in
    // "2026-03-10T08:00", is read by its date part.
    return ReportFormat::service_date(text.substr(0, std::min<size_t>(text.size(), 10)));
}

// Accepts one string, taken whole, or an array, from which empty and non-string entries are
// dropped: ["N1", "", "M2"] gives "N1, M2". Any other shape gives empty text.
std::string remark_codes(const Json& posting)
{
    const auto it = posting.find("remark_codes");
    if (it == posting.end())
        return std::string();
    if (it->is_string())
        return text::trimmed(it->get<std::string>());
    std::string out;
    if (it->is_array()) {
        for (const Json& code : *it) {
            if (code.is_string() && !code.get<std::string>().empty())
                out += (out.empty() ? "" : ", ") + code.get<std::string>();
        }
    }
    return out;
}

// Finds the payer's row or appends a zeroed one. The reference points into the vector and is
// invalidated if a later append to that same vector reallocates it, so use it before asking for
// another row.
template <typename Row>
Row& row_for(std::vector<Row>& rows, const std::string& payer)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.payer == payer; });
    if (it != rows.end())
        return *it;
    rows.push_back(Row{});
    rows.back().payer = payer;
    return rows.back();
}

} // namespace

std::string PostingActivity::payer_of(const Json& posting)
{
    const std::string source = text_of(posting, "source");
    return source.empty() ? "Unknown Payer" : source;
}

PostingActivity::PostingActivity(const Json& postings, const std::optional<ReportPeriod>& period,
                                 const std::unordered_map<std::string, std::string>& claim_names)
{
    if (!postings.is_array())
        return;
    for (const Json& posting : postings) {
        if (!posting.is_object())
            continue;
        const std::string date = text_of(posting, "date");
        const std::optional<QDate> when = posting_date(date);
        // With a period set, a posting whose date cannot be parsed is left out; without one it
        // still counts.
        if (period && !(when && period->contains(*when)))
            continue;
        const std::string type = text_of(posting, "type");
        const std::string payer = type == "patient_payment" && text_of(posting, "source").empty()
                                      ? std::string("Patient (Self-Pay)")
                                      : payer_of(posting);
        if (type == "payment" || type == "patient_payment") {
            PayerPayments& row = row_for(m_payments, payer);
            row.count += 1;
            row.paid += money_of(posting, "amount");
            // As the posting rule reads a payment: its itemized adjustments, else its contractual
            // adjustment as CO. What reduces the amount owed counts as adjusted.
            const auto itemized = posting.find("adjustments");
            // An array here, even an empty one, takes precedence: contractual_adj is then not
            // read.
            if (itemized != posting.end() && itemized->is_array()) {
                for (const Json& adjustment : *itemized) {
                    if (!adjustment.is_object())
                        continue;
                    const std::string group = text_of(adjustment, "group");
                    const std::string reason = text_of(adjustment, "reason");
                    const Money amount = money_of(adjustment, "amount");
                    add_adjustment(payer, group, reason, amount);
                    // Every itemized object gets into the adjustment list, but only those that
                    // reduce the amount owed add to the payer's adjusted sum. With CO-45 of 20 and
                    // PR-1 of 10, two adjustments are listed and adjusted grows by 20.
                    if (PostingRule::effect_of(group, reason) == PostingRule::Effect::ReducesOwed)
                        row.adjusted += amount;
                }
            } else if (const Money contractual = money_of(posting, "contractual_adj"); !contractual.is_zero()) {
                row.adjusted += contractual;
                add_adjustment(payer, "CO", std::string(), contractual);
            }
        } else if (type == "adjustment" || type == "write_off") {
            // Group and reason as the posting rule reads them: the posting's own, else those its
            // type names ("PR-1 (Deductible)"); a type that names none is shown as typed.
            std::string group = text_of(posting, "group");
            std::string reason = text_of(posting, "reason");
            const std::string typed = text_of(posting, "adj_type");
            if (group.empty())
                std::tie(group, reason) = PostingRule::group_and_reason(typed);
            if (group.empty() && reason.empty())
                reason = typed;
            add_adjustment(payer, group, reason, money_of(posting, "amount"));
        } else if (type == "denial") {
            const Money amount = money_of(posting, "amount");
            PayerDenials& row = row_for(m_denials_by_payer, payer);
            row.count += 1;
            row.amount += amount;
            Denial denial;
            denial.payer = payer;
            const std::string claim_id = text_of(posting, "claim_id");
            const auto name = claim_names.find(claim_id);
            denial.claim = name != claim_names.end() && !name->second.empty() ? name->second : claim_id;
            // The raw text is reached only when no period is set, since the filter above drops
            // unparsed dates otherwise.
            denial.date = when ? when->toString(QStringLiteral("MM/dd/yyyy")).toStdString() : date;
            denial.code = text_of(posting, "denial_code");
            denial.remarks = remark_codes(posting);
            denial.amount = amount;
            m_denials.push_back(std::move(denial));
        }
    }
}

// Merges on an exact match of payer, group and reason: CO-45 of 10 and then of 15 for one payer
// leave one row with count 2 and amount 25.
void PostingActivity::add_adjustment(const std::string& payer, const std::string& group, const std::string& reason,
                                     Money amount)
{
    const auto it = std::find_if(m_adjustments.begin(), m_adjustments.end(), [&](const Adjustment& a) {
        return a.payer == payer && a.group == group && a.reason == reason;
    });
    if (it != m_adjustments.end()) {
        it->count += 1;
        it->amount += amount;
        return;
    }
    m_adjustments.push_back(Adjustment{payer, group, reason, 1, amount});
}
