/*
 * Compares the stored statuses with what the ledger's balances call for and writes the differences
 * in one call. recompute does the reading and writing, while changes works only on the index and
 * ledger it is given.
 */
#include "billing/ClaimStatuses.h"

#include "billing/ClaimIndex.h"
#include "billing/ClaimStatusRule.h"
#include "billing/Ledger.h"
#include "store/Database.h"

ClaimStatuses::Changes ClaimStatuses::changes(const ClaimIndex& claims, const Ledger& ledger)
{
    Changes out;
    for (const ClaimFacts& claim : claims.claims()) {
        // A claim without postings still matters when it shows a money status, because status_for
        // may return it to "Submitted".
        if (!ledger.has_postings(claim.id) && !ClaimStatusRule::is_money_status(claim.status))
            continue;
        if (const auto status = ClaimStatusRule::status_for(ledger.balance(claim.id, claim.billed), claim.status))
            out.emplace_back(claim.id, *status);
    }
    return out;
}

WriteResult ClaimStatuses::recompute(Database& database)
{
    const ClaimIndex claims(database.get_records());
    return recompute(database, claims);
}

WriteResult ClaimStatuses::recompute(Database& database, const ClaimIndex& claims)
{
    const Ledger ledger(database.get_postings());
    return database.set_claim_statuses(changes(claims, ledger));
}
