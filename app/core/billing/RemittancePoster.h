#pragma once

#include "common/Json.h"
#include "common/Money.h"
#include "billing/RemittanceMatch.h"
#include "common/WriteResult.h"
#include "x12/EraClaimPayment.h"

#include <set>
#include <string>
#include <vector>

class Database;
class ClaimIndex;

// What an import did, for the "Import Complete" message and the command line.
struct RemittanceImport {
    WriteResult postings;  // not ok: nothing was posted
    WriteResult statuses;  // not ok: the postings are saved, the claims' statuses are not
    int posted = 0;
    int not_found = 0;
    int already_posted = 0;
    int ambiguous = 0;
    int charge_differs = 0;
    Money total_posted; // the paid amounts of the posted claim payments
};

// Turns matched claim payments into postings and writes them in one atomic write: a payment
// (amount, contractual_adj, source the payer), a denial (denial_code "CO-50", status
// "Pending"), or for a reversal a payment of the negative amounts that cancel the original.
// Each carries the check/EFT number (trace_number), CLP01, CLP02 and the file's name.
class RemittancePoster final {
public:
    static Json posting_for(const EraClaimPayment& payment, const ClaimFacts& claim, const std::string& file_name,
                            const std::string& today_iso);
    // Posts every claim payment whose match posts, then sets the statuses of the claims touched.
    static RemittanceImport post(Database& database, const std::vector<EraClaimPayment>& payments,
                                 const std::vector<RemittanceMatch>& matches, const std::string& file_name);
    // The postings alone (one write of postings.json); the claims they touch go to *touched.
    static RemittanceImport post_postings(Database& database, const std::vector<EraClaimPayment>& payments,
                                          const std::vector<RemittanceMatch>& matches, const std::string& file_name,
                                          std::set<std::string>* touched);
    // Brings the status of each of these claims in line with its postings (one claims write).
    static WriteResult update_claim_statuses(Database& database, const std::set<std::string>& claim_ids);
};
