/*
 * Takes the credits per claim from the postings once, when built, and subtracts them from the
 * billed amount on each request, so postings added later are not seen.
 */
#include "reports/ClaimBalances.h"

#include "reports/ClaimSheet.h"
#include "store/PostingsReader.h"

ClaimBalances::ClaimBalances(const ClaimSheet& claims, const Json& postings) : m_claims(claims)
{
    for (const auto& [claim_id, money] : PostingsReader::money_by_claim(postings))
        m_credited[claim_id] = money.credited();
}

long long ClaimBalances::balance_cents(size_t claim_index) const
{
    const long long billed =
        PostingsReader::billed_cents_of([&](const char* key) { return m_claims.value(claim_index, key); });
    // A claim without credits owes all it billed; 10000 billed and 12000 credited gives -2000.
    const auto it = m_credited.find(m_claims.member(claim_index, "id"));
    return billed - (it == m_credited.end() ? 0 : it->second);
}
