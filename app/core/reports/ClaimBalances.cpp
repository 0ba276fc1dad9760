/*
 * Works out one claim's balance by handing its id and billed charges, read through the sheet, to
 * the ledger built from the postings.
 */
#include "reports/ClaimBalances.h"

#include "billing/PostingsReader.h"
#include "reports/ClaimSheet.h"

ClaimBalances::ClaimBalances(const ClaimSheet& claims, const Json& postings) : m_claims(claims), m_ledger(postings) {}

ClaimBalance ClaimBalances::balance(size_t claim_index) const
{
    const long long billed =
        PostingsReader::billed_cents_of([&](const char* key) { return m_claims.value(claim_index, key); });
    return m_ledger.balance(m_claims.member(claim_index, "id"), Money::from_cents(billed));
}
