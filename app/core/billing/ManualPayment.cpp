#include "billing/ManualPayment.h"

#include "common/Money.h"
#include "billing/ClaimIndex.h"
#include "billing/ClaimStatuses.h"
#include "billing/PostingRule.h"
#include "common/JsonText.h"
#include "store/Database.h"
#include "x12/EDI837PGenerator.h"

#include <set>

namespace {

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

const ClaimFacts* ManualPayment::find_claim(const ClaimIndex& claims, const std::string& patient_id,
                                            const std::string& claim_number, bool* several)
{
    const std::string wanted = trimmed(claim_number);
    // The number as our 837P would have sent it in CLM01 (the writer's own cleaning).
    const std::string as_identifier =
        EDI837PGenerator::claim_identifier(Json{{"data", {{"box26_patient_account", wanted}}}});
    std::set<const ClaimFacts*> found;
    for (const ClaimFacts* claim : claims.of_patient(patient_id))
        if (claim->name == wanted || claim->account == wanted || claim->id == wanted ||
            (!claim->identifier.empty() && claim->identifier == as_identifier))
            found.insert(claim);
    if (several)
        *several = found.size() > 1;
    return found.size() == 1 ? *found.begin() : nullptr;
}

ManualPayment::Result ManualPayment::post(Database& database, const Entry& entry)
{
    Result result;
    const auto paid = Money::parse(entry.paid);
    const auto adjustment = trimmed(entry.adjustment).empty() ? std::optional<Money>(Money()) : Money::parse(entry.adjustment);
    if (!paid || !adjustment) {
        result.refusal = "Please enter a valid amount.";
        return result;
    }
    std::string claim_id;
    // Kept for the statuses after the write: the claims as they are now.
    const ClaimIndex index(database.get_records());
    {
        bool several = false;
        const ClaimFacts* claim = find_claim(index, entry.patient_id, entry.claim_number, &several);
        if (!claim) {
            result.refusal = several ? "Claim " + trimmed(entry.claim_number) +
                                           " names several claims of this patient; enter its patient account "
                                           "number (Box 26) instead."
                                     : "No claim " + trimmed(entry.claim_number) +
                                           " was found for this patient. Enter the claim's name, its patient "
                                           "account number (Box 26) or its 837P claim number.";
            return result;
        }
        claim_id = claim->id;
    }
    if (!entry.second_payment && is_posted(database.get_postings(), claim_id, entry.check_number, *paid)) {
        result.already_posted = true;
        result.refusal = "Already posted: a payment of " + paid->format_dollars() + " with check/EFT number " +
                         (entry.check_number.empty() ? std::string("(none)") : entry.check_number) +
                         " is posted to this claim.";
        return result;
    }
    Json payment = {{"claim_id", claim_id},        {"type", "payment"}, {"date", entry.date},
                    {"amount", paid->to_double()}, {"contractual_adj", 0.0}};
    Json adjustments = Json::array();
    if (!adjustment->is_zero()) {
        auto [group, reason] = PostingRule::group_and_reason(entry.adjustment_reason);
        if (group.empty())
            group = "CO"; // "Other" or none: written off, as a typed adjustment always was
        adjustments.push_back(Json{{"group", group}, {"reason", reason}, {"amount", adjustment->to_double()}});
        if (PostingRule::effect_of(group, reason) == PostingRule::Effect::ReducesOwed)
            payment["contractual_adj"] = adjustment->to_double();
    }
    payment["adjustments"] = std::move(adjustments);
    if (!adjustment->is_zero() && entry.adjustment_reason != "None")
        payment["adj_type"] = entry.adjustment_reason;
    payment["source"] = entry.payer;
    payment["trace_number"] = trimmed(entry.check_number);
    payment["method"] = entry.method;
    payment["claim_number"] = trimmed(entry.claim_number);
    if (!entry.notes.empty())
        payment["notes"] = entry.notes;
    result.claim_id = claim_id;
    result.written = database.append_postings(Json::array({std::move(payment)}));
    if (result.written.ok)
        result.statuses = ClaimStatuses::recompute(database, index);
    return result;
}

bool ManualPayment::is_posted(const Json& postings, const std::string& claim_id, const std::string& check_number,
                              Money paid)
{
    if (!postings.is_array())
        return false;
    for (const Json& p : postings)
        if (JsonText::member_string(p, "type") == "payment" && JsonText::member_string(p, "claim_id") == claim_id &&
            JsonText::member_string(p, "trace_number") == trimmed(check_number) &&
            PostingRule::amount_of(p, "amount") == paid)
            return true;
    return false;
}
