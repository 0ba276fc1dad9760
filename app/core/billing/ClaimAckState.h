#pragma once

#include "billing/SubmissionBatch.h"
#include "common/Json.h"

#include <string>
#include <unordered_map>
#include <vector>

// Where each claim stands with the clearinghouse and the payer, beside its money status: the
// latest batch that carried it and the latest acknowledgement of that batch. A claim sent again
// takes the state of its new batch; until that is answered it is "Sent in batch N".
struct ClaimAckState {
    int batch = 0;           // the latest batch with the claim
    std::string sent_at;     // that batch's time stamp
    std::string outcome;     // "", "received", "accepted" or "rejected" (of that batch)
    std::string state;       // "Accepted by payer", "Rejected: A7:562 entity 85 – ...", "Sent in batch 4"
    std::string answered_at; // time stamp of the acknowledgement
    std::string payer_claim_number; // the latest REF*1K of any batch: the reference a correction names

    bool rejected() const { return outcome == "rejected"; }

    // By stored claim id, for every claim the log holds.
    static std::unordered_map<std::string, ClaimAckState> build(const std::vector<SubmissionBatch>& batches,
                                                                const Json& events);
};
