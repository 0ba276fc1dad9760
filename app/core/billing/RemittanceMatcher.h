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
// charge. A claim payment that was posted before (same check/EFT number and CLP01, a reversal
// counted apart from a payment) is "Already posted", so importing a file twice posts nothing
// twice; the same claim paid twice on one check is told apart by its order in the check. A
// payment posted by hand (Post Payment) with the check/EFT number on the matched claim is the
// same money keyed from the paper: the 835's payment of that claim on that check is "Already
// posted" too, so the claim is not paid twice in the books.
class RemittanceMatcher final {
public:
    // Both must outlive the matcher.
    RemittanceMatcher(const ClaimIndex& claims, const Json& postings);

    std::vector<RemittanceMatch> match(const std::vector<EraClaimPayment>& payments) const;
    RemittanceMatch match_one(const EraClaimPayment& payment, int occurrence) const;

    // The idempotency key of a claim payment: check/EFT number, CLP01 and whether it reverses.
    using Key = std::tuple<std::string, std::string, bool>;
    static Key key_of(const EraClaimPayment& payment);

private:
    const ClaimIndex& m_claims;
    std::map<Key, int> m_posted; // how many claim payments of each key are in postings.json
    std::set<std::pair<std::string, std::string>> m_keyed_by_hand; // check/EFT number, claim id
};
