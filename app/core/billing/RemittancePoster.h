#pragma once

#include "billing/RemittanceMatch.h"
#include "common/Json.h"
#include "common/Money.h"
#include "common/WriteResult.h"
#include "x12/Era835Reader.h"

#include <string>
#include <vector>

class ClaimIndex;
class Database;
class RemittanceMatcher;

// What an import did, for the "Import Complete" message and the command line.
struct RemittanceImport {
    WriteResult postings;  // not ok: nothing was posted
    WriteResult statuses;  // not ok: the postings are saved, the claims' statuses are not (yet)
    int posted = 0;
    int partial = 0;       // of the posted: parts of a claim the payer split
    int not_found = 0;
    int already_posted = 0;
    int ambiguous = 0;
    int charge_differs = 0;
    int provider_level = 0; // provider-level adjustments posted
    Money total_posted;     // the paid amounts of the posted claim payments
    Money provider_total;   // the posted provider-level amounts, as the payer sends them

    // "No payment was posted: 3 already posted, 1 not found" or "2 payments posted ($870.00); 1
    // not found": what happened, first.
    std::string outcome_line() const;
};

// Turns matched claim payments into postings and writes them in one atomic write. A payment
// posting carries the paid amount, contractual_adj (what reduces the claim's balance, for
// older readers) and every adjustment with its group and reason; a denial posting (denial_code,
// status "Pending") keeps its adjustments but changes no amount; a reversal is a payment of the
// negative amounts. Each carries the payer (source), the check/EFT number (trace_number), CLP01,
// CLP02, the claim payment's identity (remit_key) and the file's name. Provider-level
// adjustments (PLB) become `provider_level` postings with their reason, reference and amount.
class RemittancePoster final {
public:
    static Json posting_for(const EraClaimPayment& payment, const ClaimFacts& claim, const std::string& file_name,
                            const std::string& today_iso);
    // The provider-level postings of the transactions not posted before.
    static Json provider_postings(const std::vector<EraTransaction>& transactions, const RemittanceMatcher& matcher,
                                  const std::string& file_name, const std::string& today_iso);
    // Posts every claim payment whose match posts and the provider-level adjustments, then
    // brings the status of every claim with postings in line with them (also when nothing was
    // posted: a run whose status write failed heals on the next). `claims` is the index the
    // matches point into, read from the store's claims as they are.
    static RemittanceImport post(Database& database, const ClaimIndex& claims, const RemittanceMatcher& matcher,
                                 const Era835Reader::Result& read, const std::vector<RemittanceMatch>& matches,
                                 const std::string& file_name);
    // The postings alone (one write of postings.json).
    static RemittanceImport post_postings(Database& database, const RemittanceMatcher& matcher,
                                          const Era835Reader::Result& read, const std::vector<RemittanceMatch>& matches,
                                          const std::string& file_name);
};
