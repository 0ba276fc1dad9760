#pragma once

#include "billing/ClaimBalance.h"
#include "billing/Ledger.h"
#include "common/Json.h"

#include <string>

class ClaimSheet;

// What each claim of a report's sheet owes, by the one posting rule (Ledger): charges (Box 28,
// else the sum of the Box 24F line charges) split into paid, adjusted, patient open and
// insurance open, so a report shows the figures of the billing pages and `veradesk-cli balance`.
class ClaimBalances final {
public:
    ClaimBalances(const ClaimSheet& claims, const Json& postings);
    ClaimBalance balance(size_t claim_index) const;
    // Cents still open on both sides; an overpaid claim owes nothing.
    long long balance_cents(size_t claim_index) const { return balance(claim_index).open().cents(); }

private:
    const ClaimSheet& m_claims;
    Ledger m_ledger;
};
