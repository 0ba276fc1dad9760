#pragma once

#include <string>

// What an acknowledgement says about one claim of one batch.
struct AckLine {
    std::string claim_id;     // stored claim id (empty when the batch did not record one)
    std::string claim_number; // CLM01
    bool accepted = false;
    std::string source;       // "999" or "277CA"
    std::string reason;       // in words; names the segment or status in error
    std::string state;        // "Accepted by clearinghouse", "Accepted by payer", "Rejected: ..."
    int batch = 0;
    std::string payer_claim_number; // 277CA REF*1K
    bool received_only = false;     // 277CA A0/A1: received, not yet accepted into adjudication

    std::string outcome() const { return accepted ? "Accepted" : "Rejected"; }
};
