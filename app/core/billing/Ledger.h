#pragma once

#include "billing/ClaimBalance.h"
#include "billing/PostingRule.h"
#include "common/Json.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// postings.json read once through the posting rule: each claim's tally, what each payer paid
// and adjusted, and the provider-level adjustments (PLB) that belong to no claim.
class Ledger final {
public:
    struct PayerTotal {
        Money paid;
        Money adjusted;
    };
    struct ProviderAdjustment {
        std::string reason;    // PLB adjustment reason: L6 interest, WO recoupment, FB forwarding ...
        std::string reference; // the payer's reference (the claim or account it concerns)
        Money amount;          // as the payer sends it: positive is withheld from the payment
        std::string payer;
        std::string trace_number;
        std::string date;
    };

    explicit Ledger(const Json& postings);

    // The claim's tally; an empty one when it has no postings.
    const PostingRule::Tally& tally(const std::string& claim_id) const;
    ClaimBalance balance(const std::string& claim_id, Money charges) const
    {
        return PostingRule::balance(charges, tally(claim_id));
    }
    bool has_postings(const std::string& claim_id) const { return m_claims.count(claim_id) > 0; }
    const std::unordered_map<std::string, PostingRule::Tally>& claims() const { return m_claims; }
    const std::map<std::string, PayerTotal>& payers() const { return m_payers; }
    const std::vector<ProviderAdjustment>& provider_level() const { return m_provider_level; }

private:
    std::unordered_map<std::string, PostingRule::Tally> m_claims;
    std::map<std::string, PayerTotal> m_payers;
    std::vector<ProviderAdjustment> m_provider_level;
};
