/*
 * Goes once through the postings and sorts them into provider-level adjustments, tallies per claim
 * and totals per payer. PostingRule decides what a posting does to a tally, and the payer totals
 * are derived from that change.
 */
#include "billing/Ledger.h"

#include "common/JsonText.h"

Ledger::Ledger(const Json& postings)
{
    if (!postings.is_array())
        return;
    for (const Json& posting : postings) {
        if (!posting.is_object())
            continue;
        const std::string type = JsonText::member_string(posting, "type");
        // Handled before the claim_id test, which would drop a posting that names no claim.
        if (type == "provider_level") {
            m_provider_level.push_back({JsonText::member_string(posting, "reason"),
                                        JsonText::member_string(posting, "reference"),
                                        PostingRule::amount_of(posting, "amount"),
                                        JsonText::member_string(posting, "source"),
                                        JsonText::member_string(posting, "trace_number"),
                                        JsonText::member_string(posting, "date")});
            continue;
        }
        const std::string claim_id = JsonText::member_string(posting, "claim_id");
        if (claim_id.empty())
            continue;
        // Creates the tally if needed, so has_postings is true even when the posting changes no
        // amount.
        PostingRule::Tally& tally = m_claims[claim_id];
        // The payer's figures are what the posting added to its claim's tally.
        const PostingRule::Tally before = tally;
        PostingRule::apply(posting, tally);
        // A posting that takes payer_paid from 100.00 to 80.00 adds -20.00 to the payer's total.
        const Money paid = tally.payer_paid - before.payer_paid;
        const Money adjusted = tally.adjusted - before.adjusted;
        if (!paid.is_zero() || !adjusted.is_zero()) {
            std::string payer = JsonText::member_string(posting, "source");
            PayerTotal& total = m_payers[payer.empty() ? "Unknown Payer" : payer];
            total.paid += paid;
            total.adjusted += adjusted;
        }
    }
}

const PostingRule::Tally& Ledger::tally(const std::string& claim_id) const
{
    // Static, so the returned reference outlives the call. Looking up with find adds no entry,
    // which would make has_postings true.
    static const PostingRule::Tally none;
    const auto found = m_claims.find(claim_id);
    return found == m_claims.end() ? none : found->second;
}
