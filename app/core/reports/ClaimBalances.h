#pragma once

#include "common/Json.h"

#include <string>
#include <unordered_map>

class ClaimSheet;

// What each claim still owes, by the one balance rule of the postings (PostingsReader): billed
// (Box 28, else the sum of the Box 24F line charges) less the payments and adjustments posted
// against it (a payment's amount and its contractual adjustment, an adjustment's amount).
// Denials and collections do not change a balance.
class ClaimBalances final {
public:
    ClaimBalances(const ClaimSheet& claims, const Json& postings);
    // Cents; an overpaid claim owes a negative amount.
    long long balance_cents(size_t claim_index) const;

private:
    const ClaimSheet& m_claims;
    std::unordered_map<std::string, long long> m_credited; // claim id -> cents paid or adjusted
};
