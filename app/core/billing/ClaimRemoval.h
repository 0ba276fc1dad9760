#pragma once

#include "common/Json.h"
#include "common/WriteResult.h"

#include <string>

class Database;

// Deleting a claim that has money on it: the question says what the claim holds, and the claim's
// postings go with it, so no page keeps a payment or a denial of a claim that is gone.
class ClaimRemoval final {
public:
    // "This claim was submitted and has 1 payment and 1 denial posted."; empty for a claim that
    // was neither sent nor has postings.
    static std::string holdings(const Json& claim, const Json& postings);
    // The claim's postings first, then the claim; when the claim cannot be deleted, its postings
    // are put back, so the store stays as it was.
    static WriteResult remove(Database& database, const std::string& claim_id);
    // A patient with its claims and their postings, in the same order.
    static WriteResult remove_patient(Database& database, const std::string& patient_id);
};
