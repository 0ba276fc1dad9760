/*
 * Turns a typed payment into postings on one of the patient's claims. post parses the amounts,
 * finds the claim, appends the postings and then has the claim's status updated. Each refusal
 * returns before the first write, so a refused entry leaves the store as it was.
 */
#include "billing/ManualPayment.h"

#include "common/Money.h"
#include "billing/ClaimIndex.h"
#include "billing/RemittancePoster.h"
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

// A claim that matches in more than one way counts once. Null alone does not tell "none" from
// "several"; `several` does.
const ClaimFacts* ManualPayment::find_claim(const ClaimIndex& claims, const std::string& patient_id,
                                            const std::string& claim_number, bool* several)
{
    const std::string wanted = trimmed(claim_number);
    // The number as our 837P would have sent it in CLM01 (the writer's own cleaning).
    const std::string as_identifier =
        EDI837PGenerator::claim_identifier(Json{{"data", {{"box26_patient_account", wanted}}}});
    std::set<const ClaimFacts*> found;
    // The identifier is compared only when the claim has one, since otherwise two empty
    // identifiers would count as a match.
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
    // A blank adjustment means zero, while text that cannot be parsed makes the entry invalid.
    const auto adjustment = trimmed(entry.adjustment).empty() ? std::optional<Money>(Money()) : Money::parse(entry.adjustment);
    if (!paid || !adjustment) {
        result.refusal = "Please enter a valid amount.";
        return result;
    }
    std::string claim_id;
    {
        // The claim pointer refers into this index and ends with the block, so the id is copied
        // out to claim_id.
        const ClaimIndex index(database.get_records());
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
    Json postings = Json::array();
    // The payment is recorded even when an adjustment comes with it, and contractual_adj stays 0
    // because the adjustment has a posting of its own: 100.00 paid with 25.00 adjusted gives two
    // postings.
    Json payment = {{"claim_id", claim_id},        {"type", "payment"},           {"date", entry.date},
                    {"amount", paid->to_double()}, {"contractual_adj", 0.0},      {"source", entry.payer},
                    {"trace_number", entry.check_number}, {"method", entry.method},
                    {"claim_number", trimmed(entry.claim_number)}};
    if (!entry.notes.empty())
        payment["notes"] = entry.notes;
    postings.push_back(std::move(payment));
    if (!adjustment->is_zero())
        postings.push_back({{"claim_id", claim_id},
                            {"type", "adjustment"},
                            {"date", entry.date},
                            {"amount", adjustment->to_double()},
                            {"adj_type", entry.adjustment_reason == "None" ? std::string() : entry.adjustment_reason},
                            {"source", entry.payer},
                            {"claim_number", trimmed(entry.claim_number)}});
    result.claim_id = claim_id;
    // Payment and adjustment go to the store in a single call.
    result.written = database.append_postings(postings);
    // The status follows from the postings, so it is updated only once they are written. ok() does
    // not look at `statuses`: a failed status update still counts as a posted payment, and callers
    // must check that field themselves.
    if (result.written.ok)
        result.statuses = RemittancePoster::update_claim_statuses(database, {claim_id});
    return result;
}
