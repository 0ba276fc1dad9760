/*
 * Writes the outcome of a matched remittance into the database. post() first has post_postings()
 * build one posting for each payment that may be posted and save them together, then updates claim
 * statuses from what was saved. Payments and matches are parallel lists joined by index, so both
 * must be in the same order. The touched claim ids carry the result of the first step into the
 * second.
 */
#include "billing/RemittancePoster.h"

#include "billing/ClaimStatusRule.h"
#include "store/Database.h"
#include "billing/ClaimStatuses.h"

#include <QDate>

namespace {

std::string today_iso() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

} // namespace

Json RemittancePoster::posting_for(const EraClaimPayment& payment, const ClaimFacts& claim,
                                   const std::string& file_name, const std::string& today)
{
    Json posting = Json::object();
    // Only a capacity hint; further members can still be added.
    posting.get_ref<Json::object_t&>().reserve(12);
    posting["claim_id"] = claim.id;
    const std::string date = payment.payment_date.empty() ? today : payment.payment_date;
    if (payment.is_denial()) {
        posting["type"] = "denial";
        posting["date"] = date;
        // The unpaid part of the charge: 200 billed and 0 paid gives 200. PostingRule does not
        // read it, since a denial changes no balance.
        posting["amount"] = (payment.billed - payment.paid).to_double();
        posting["denial_code"] = payment.denial_code();
        posting["status"] = "Pending";
        posting["will_appeal"] = false;
        if (!payment.remark_codes.empty())
            posting["remark_codes"] = payment.remark_codes;
    } else {
        // A reversal's amounts are negative already (CLP03, CLP04 and its CAS), so the same
        // members cancel the payment it reverses.
        posting["type"] = "payment";
        posting["date"] = date;
        posting["amount"] = payment.paid.to_double();
        // The posting gets no adjustments list, so PostingRule::apply() takes this total as the
        // adjusted amount.
        posting["contractual_adj"] = payment.contractual_total().to_double();
    }
    posting["source"] = payment.payer;
    // The matcher builds its key from trace_number, clp01 and clp02 and reads them as text.
    // Renaming one of them or storing it as a number would let the same file post twice.
    posting["trace_number"] = payment.check_number;
    posting["clp01"] = payment.claim_number;
    posting["clp02"] = payment.status_code;
    // The payer's claim control number: the original reference a corrected or void claim names.
    if (!payment.payer_control_number.empty())
        posting["clp07"] = payment.payer_control_number;
    posting["era_file"] = file_name;
    return posting;
}

RemittanceImport RemittancePoster::post(Database& database, const std::vector<EraClaimPayment>& payments,
                                        const std::vector<RemittanceMatch>& matches, const std::string& file_name)
{
    std::set<std::string> touched;
    RemittanceImport result = post_postings(database, payments, matches, file_name, &touched);
    // Statuses follow from saved postings, so they are left alone when the write failed.
    if (result.postings.ok)
        result.statuses = update_claim_statuses(database, touched);
    return result;
}

RemittanceImport RemittancePoster::post_postings(Database& database, const std::vector<EraClaimPayment>& payments,
                                                 const std::vector<RemittanceMatch>& matches,
                                                 const std::string& file_name, std::set<std::string>* touched_claims)
{
    using Outcome = RemittanceMatch::Outcome;
    RemittanceImport result;
    Json added = Json::array();
    std::set<std::string>& touched = *touched_claims;
    const std::string today = today_iso();
    // Stops at the end of the shorter list, so a payment without a match is neither posted nor
    // counted.
    for (std::size_t i = 0; i < payments.size() && i < matches.size(); ++i) {
        const RemittanceMatch& m = matches[i];
        switch (m.outcome) {
        // Inside the switch, continue moves on to the next payment, so nothing below runs for an
        // outcome that does not post.
        case Outcome::NotFound: ++result.not_found; continue;
        case Outcome::Ambiguous: ++result.ambiguous; continue;
        case Outcome::AlreadyPosted: ++result.already_posted; continue;
        case Outcome::ChargeDiffers: ++result.charge_differs; continue;
        default: break;
        }
        // Only Post, Denied and Reversal get here, and the matcher sets the claim pointer before
        // giving any of them.
        added.push_back(posting_for(payments[i], *m.claim, file_name, today));
        touched.insert(m.claim->id);
        ++result.posted;
        // A reversal's negative amount lowers the total: 100 paid and 100 reversed add up to 0,
        // with two postings counted.
        result.total_posted += payments[i].paid;
    }
    if (added.empty())
        return result;
    result.postings = database.append_postings(std::move(added));
    // After a failed write nothing counts as posted and no claim as touched; the counts of skipped
    // payments stay, as they do not depend on the write.
    if (!result.postings.ok) {
        result.posted = 0;
        result.total_posted = Money();
        touched.clear();
    }
    return result;
}

WriteResult RemittancePoster::update_claim_statuses(Database& database, const std::set<std::string>& claim_ids)
{
    // The ids only decide whether there is work to do; recompute() is given the database and not
    // the list.
    if (claim_ids.empty())
        return {};
    return ClaimStatuses::recompute(database);
}
