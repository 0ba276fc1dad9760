#pragma once

#include "common/Json.h"
#include "billing/ClaimIndex.h"
#include "billing/RemittanceMatch.h"
#include "x12/EraClaimPayment.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Finds the stored claim of each claim payment: CLP01 against the CLM01 our 837P sends; when
// no claim has that identifier, the patient's name with the first date of service and the
// charge. A claim payment whose charge is not the claim's but whose service lines (procedure,
// modifiers, date, charge) are each one of the claim's lines pays part of it (a claim the
// payer split across remittances); other charges are "Charge differs".
//
// A claim payment is identified by what it is (EraClaimPayment::identity: trace, payer, CLP01,
// CLP07, CLP02, amounts, place in its transaction), stored with its posting as `remit_key`:
// one posted before is "Already posted", so posting any file again posts only what was not
// posted. Postings written before the key was kept are counted as they were (check/EFT number
// and CLP01, a reversal apart). A payment posted by hand (Post Payment) with the check/EFT
// number on the matched claim is the same money keyed from the paper: the 835's payment of
// that claim on that check is "Already posted" too. Templates are never matched.
class RemittanceMatcher final {
public:
    // Both must outlive the matcher.
    RemittanceMatcher(const ClaimIndex& claims, const Json& postings);

    std::vector<RemittanceMatch> match(const std::vector<EraClaimPayment>& payments) const;
    RemittanceMatch match_one(const EraClaimPayment& payment, int occurrence) const;
    // Whether a posting with this remit_key is in postings.json.
    bool is_posted(const std::string& identity) const { return m_posted_identities.count(identity) > 0; }

    // The idempotency key of a claim payment: check/EFT number, CLP01 and whether it reverses.
    using Key = std::tuple<std::string, std::string, bool>;
    static Key key_of(const EraClaimPayment& payment);

private:
    const ClaimIndex& m_claims;
    std::set<std::string> m_posted_identities; // remit_key of every posted claim payment
    std::map<Key, int> m_posted; // postings without remit_key: how many of each key
    std::set<std::pair<std::string, std::string>> m_keyed_by_hand; // check/EFT number, claim id
};
