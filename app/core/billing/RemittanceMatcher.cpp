/*
 * Decides which stored claim each claim payment belongs to and whether it may be posted. The
 * constructor goes through the stored postings once and builds two lookups, one for imported
 * payments and one for those keyed by hand; matching only reads them. Postings saved later are
 * therefore unknown to an existing matcher, and a new one has to be built after an import.
 */
#include "billing/RemittanceMatcher.h"

namespace {

std::string text_member(const Json& record, const char* key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

RemittanceMatcher::RemittanceMatcher(const ClaimIndex& claims, const Json& postings)
    : m_claims(claims)
{
    if (!postings.is_array())
        return;
    for (const Json& posting : postings) {
        const std::string clp01 = text_member(posting, "clp01");
        // Without a CLP01 the posting cannot form a key; if it is a payment with a trace number,
        // it is remembered by that number and its claim.
        if (clp01.empty()) {
            const std::string trace = text_member(posting, "trace_number");
            if (!trace.empty() && text_member(posting, "type") == "payment")
                m_keyed_by_hand.emplace(trace, text_member(posting, "claim_id"));
            continue;
        }
        // The third part has to agree with is_reversal() in key_of(), or a stored reversal would
        // not be recognised.
        ++m_posted[Key{text_member(posting, "trace_number"), clp01, text_member(posting, "clp02") == "22"}];
    }
}

RemittanceMatcher::Key RemittanceMatcher::key_of(const EraClaimPayment& payment)
{
    return Key{payment.check_number, payment.claim_number, payment.is_reversal()};
}

std::vector<RemittanceMatch> RemittanceMatcher::match(const std::vector<EraClaimPayment>& payments) const
{
    std::vector<RemittanceMatch> out;
    out.reserve(payments.size());
    std::map<Key, int> seen;
    // Numbers equal keys 0, 1, 2 in list order. If one of two equal payments is already stored, 0
    // < 1 marks the first as posted and the second goes on to the other checks.
    for (const EraClaimPayment& payment : payments)
        out.push_back(match_one(payment, seen[key_of(payment)]++));
    return out;
}

RemittanceMatch RemittanceMatcher::match_one(const EraClaimPayment& payment, int occurrence) const
{
    using Outcome = RemittanceMatch::Outcome;
    RemittanceMatch m;
    // Turns a reversal's billed amount, such as -150.00, into the 150.00 the claim was charged.
    const Money charge = payment.is_reversal() ? -payment.billed : payment.billed;
    bool by_identifier = true;
    auto found = m_claims.by_identifier(payment.claim_number);
    if (found.empty()) {
        by_identifier = false;
        found = m_claims.by_visit(payment.patient_last, payment.patient_first, payment.first_service_date, charge);
    }
    if (found.empty()) {
        m.outcome = Outcome::NotFound;
        return m;
    }
    if (found.size() > 1) {
        m.outcome = Outcome::Ambiguous;
        m.candidates = found;
        return m;
    }
    m.claim = found.front();
    // Earlier postings are checked before the charge, so a repeated import reports "Already
    // posted" even if the claim's charge has changed since.
    const auto posted = m_posted.find(key_of(payment));
    if (posted != m_posted.end() && occurrence < posted->second)
        m.outcome = Outcome::AlreadyPosted;
    else if (!payment.is_reversal() && !payment.check_number.empty() &&
             m_keyed_by_hand.count({payment.check_number, m.claim->id}) > 0)
        m.outcome = Outcome::AlreadyPosted;
    else if (by_identifier && m.claim->billed != charge)
        m.outcome = Outcome::ChargeDiffers;
    else if (payment.is_reversal())
        m.outcome = Outcome::Reversal;
    else if (payment.is_denial())
        m.outcome = Outcome::Denied;
    else
        m.outcome = Outcome::Post;
    return m;
}
