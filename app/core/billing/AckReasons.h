#pragma once

#include "billing/SubmissionBatch.h"
#include "x12/a999/ImplementationAck.h"
#include "x12/r277/ClaimAck.h"

#include <string>

// Acknowledgements in words: which segment, element or status is in error and what its codes
// mean, so a rejection reaching a claim says what to correct.
class AckReasons final {
public:
    static std::string interchange(const InterchangeAck& ta1);
    static std::string group(const AckGroup& group);
    // The reason for one claim of a transaction set: the segment errors whose context names its
    // CLM01, else those that name no claim, else (the set rejected for another claim) all of them.
    static std::string transaction_set(const AckTransactionSet& set, const std::string& claim_number);
    static std::string segment_error(const AckSegmentError& error);
    // "A7:562 entity 85 – Rejected for invalid information: Entity's National Provider Identifier (NPI)
    // (Billing provider)", and the free text when there is one.
    static std::string status(const ClaimAckStatus& status);

    struct ClaimVerdict {
        bool rejected = false;
        bool received_only = false;
        std::string reason;
    };
    // A claim is rejected by any rejected status of its own, of its billing provider, or of one
    // of its lines (found by REF*FJ among the line control numbers we sent).
    static ClaimVerdict claim(const ClaimAckEntry& entry, const SubmittedClaim& sent);
};
