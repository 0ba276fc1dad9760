#pragma once

#include "common/Json.h"
#include "common/WriteResult.h"

#include <string>

class Database;
class ClaimIndex;
struct ClaimFacts;

// A payment typed into "Post Payment": found against the patient's stored claims and recorded
// as a `payment` posting, with an `adjustment` posting for an adjustment amount.
class ManualPayment final {
public:
    struct Entry {
        std::string date; // YYYY-MM-DD
        std::string method;
        std::string check_number;
        std::string payer;
        std::string patient_id;
        std::string claim_number;
        std::string paid;       // as typed: "$1,250.00"
        std::string adjustment; // as typed; empty for none
        std::string adjustment_reason; // "None" or "CO-45 (Fee Schedule)"
        std::string notes;
    };
    struct Result {
        std::string refusal; // why the entry cannot be posted (nothing was written)
        WriteResult written; // the postings write
        WriteResult statuses; // the claim's status, once the postings are written
        std::string claim_id;
        bool ok() const { return refusal.empty() && written.ok; }
    };

    // The patient's claim named by the text: its name, its Box 26 account number or the claim
    // identifier our 837P sends. Null when none or several match (*several set).
    static const ClaimFacts* find_claim(const ClaimIndex& claims, const std::string& patient_id,
                                        const std::string& claim_number, bool* several = nullptr);
    static Result post(Database& database, const Entry& entry);
};
