#include "reports/ClaimBalances.h"

#include "reports/ClaimSheet.h"
#include "reports/ReportMoney.h"

#include <cmath>

namespace {

long long amount_cents(const Json& posting, const char* key)
{
    const auto it = posting.find(key);
    if (it == posting.end())
        return 0;
    if (it->is_number()) {
        const double amount = it->get<double>();
        return std::isfinite(amount) ? std::llround(amount * 100.0) : 0;
    }
    if (it->is_string())
        return ReportMoney::cents_or_zero(it->get<std::string>());
    return 0;
}

} // namespace

ClaimBalances::ClaimBalances(const ClaimSheet& claims, const Json& postings) : m_claims(claims)
{
    if (!postings.is_array())
        return;
    for (const Json& posting : postings) {
        if (!posting.is_object() || !posting.contains("claim_id") || !posting["claim_id"].is_string())
            continue;
        const std::string type = posting.value("type", std::string());
        long long credited = 0;
        if (type == "payment")
            credited = amount_cents(posting, "amount") + amount_cents(posting, "contractual_adj");
        else if (type == "adjustment")
            credited = amount_cents(posting, "amount");
        else
            continue;
        m_credited[posting["claim_id"].get<std::string>()] += credited;
    }
}

long long ClaimBalances::balance_cents(size_t claim_index) const
{
    long long billed = 0;
    const std::string total = m_claims.value(claim_index, "box28_total_charge");
    if (!total.empty()) {
        billed = ReportMoney::cents_or_zero(total);
    } else {
        for (int line = 1; line <= 6; ++line)
            billed += m_claims.line_cents(claim_index, line);
    }
    const auto it = m_credited.find(m_claims.member(claim_index, "id"));
    return billed - (it == m_credited.end() ? 0 : it->second);
}
