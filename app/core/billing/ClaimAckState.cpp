/*
 * Builds one state per claim in two passes: the batches say where each claim was last sent, then
 * the events fill in the answers. Both lists are taken in the order given, with later entries
 * replacing earlier ones, so callers pass them oldest first.
 */
#include "billing/ClaimAckState.h"

namespace {

std::string text_of(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

std::unordered_map<std::string, ClaimAckState> ClaimAckState::build(const std::vector<SubmissionBatch>& batches,
                                                                     const Json& events)
{
    std::unordered_map<std::string, ClaimAckState> states;
    for (const SubmissionBatch& batch : batches)
        for (const SubmittedClaim& claim : batch.claims) {
            if (claim.id.empty())
                continue;
            ClaimAckState& s = states[claim.id];
            const std::string kept_reference = s.payer_claim_number;
            s = ClaimAckState();
            s.batch = batch.number;
            s.sent_at = batch.created_at;
            s.state = "Sent in batch " + std::to_string(batch.number);
            s.payer_claim_number = kept_reference;
        }
    if (!events.is_array())
        return states;
    for (const Json& e : events) {
        if (!e.is_object())
            continue;
        const std::string outcome = text_of(e, "outcome");
        // Events without an outcome, such as those ClaimHistory::record() builds, do not touch the
        // state.
        if (outcome.empty())
            continue;
        const auto found = states.find(text_of(e, "claim_id"));
        if (found == states.end())
            continue;
        ClaimAckState& s = found->second;
        const std::string reference = text_of(e, "payer_claim_number");
        if (!reference.empty())
            s.payer_claim_number = reference;
        // The reference above is taken from any batch, the answer only from the latest. For a
        // claim sent in batches 3 and 4, a late rejection of 3 leaves "Sent in batch 4".
        const auto batch = e.find("batch");
        if (batch == e.end() || !batch->is_number_integer() || batch->get<int>() != s.batch)
            continue;
        s.outcome = outcome;
        s.state = text_of(e, "state");
        s.answered_at = text_of(e, "at");
    }
    return states;
}
