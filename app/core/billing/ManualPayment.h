#pragma once

#include "common/Json.h"
#include "common/Money.h"
#include "common/WriteResult.h"

#include <string>

class Database;
class ClaimIndex;
struct ClaimFacts;

// A payment typed into "Post Payment": found against the patient's stored claims and recorded
// as one `payment` posting whose adjustment carries its group and reason ("PR-1 (Deductible)"
// is PR 1: the patient's, never written off; "Other" and none are CO), through the same
// posting rule as a remittance. The same payment keyed twice (same claim, check/EFT number and
// amount) is refused as already posted unless the user says it is a second payment.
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
        bool second_payment = false; // the user confirmed: the same claim, check and amount again
    };
    struct Result {
        std::string refusal; // why the entry cannot be posted (nothing was written)
        bool already_posted = false; // the refusal: the same payment is posted; ask before again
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
    // A payment posting of this claim with this check/EFT number and amount is in the list.
    static bool is_posted(const Json& postings, const std::string& claim_id, const std::string& check_number, Money paid);
};
