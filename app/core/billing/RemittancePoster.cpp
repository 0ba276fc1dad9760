#include "billing/RemittancePoster.h"

#include "billing/ClaimIndex.h"
#include "billing/ClaimStatuses.h"
#include "billing/RemittanceMatcher.h"
#include "store/Database.h"

#include <QDate>

namespace {

std::string today_iso() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

Json adjustments_of(const EraClaimPayment& payment)
{
    Json list = Json::array();
    for (const EraAdjustment& a : payment.adjustments)
        list.push_back(Json{{"group", a.group}, {"reason", a.reason}, {"amount", a.amount.to_double()}});
    return list;
}

std::string counted(int n, const char* what) { return std::to_string(n) + " " + what; }

} // namespace

std::string RemittanceImport::outcome_line() const
{
    std::vector<std::string> rest;
    if (already_posted)
        rest.push_back(counted(already_posted, "already posted"));
    if (not_found)
        rest.push_back(counted(not_found, "not found"));
    if (ambiguous)
        rest.push_back(counted(ambiguous, "ambiguous"));
    if (charge_differs)
        rest.push_back(counted(charge_differs, "charge differs"));
    std::string joined;
    for (const std::string& r : rest)
        joined += (joined.empty() ? "" : ", ") + r;
    std::string line;
    if (posted == 0)
        line = "No payment was posted" + (joined.empty() ? std::string() : ": " + joined);
    else
        line = counted(posted, posted == 1 ? "payment posted" : "payments posted") + " (" +
               total_posted.format_dollars() + ")" + (joined.empty() ? std::string() : "; " + joined);
    if (provider_level)
        line += "; " + counted(provider_level, provider_level == 1 ? "provider-level adjustment" : "provider-level adjustments") +
                " posted";
    return line;
}

Json RemittancePoster::posting_for(const EraClaimPayment& payment, const ClaimFacts& claim,
                                   const std::string& file_name, const std::string& today)
{
    Json posting = Json::object();
    posting.get_ref<Json::object_t&>().reserve(14);
    posting["claim_id"] = claim.id;
    const std::string date = payment.payment_date.empty() ? today : payment.payment_date;
    if (payment.is_denial()) {
        posting["type"] = "denial";
        posting["date"] = date;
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
        posting["contractual_adj"] = payment.contractual_total().to_double();
    }
    posting["adjustments"] = adjustments_of(payment);
    posting["source"] = payment.payer;
    posting["trace_number"] = payment.check_number;
    posting["clp01"] = payment.claim_number;
    posting["clp02"] = payment.status_code;
    // The payer's claim control number: the original reference a corrected or void claim names.
    if (!payment.payer_control_number.empty())
        posting["clp07"] = payment.payer_control_number;
    posting["remit_key"] = payment.identity();
    posting["era_file"] = file_name;
    return posting;
}

Json RemittancePoster::provider_postings(const std::vector<EraTransaction>& transactions,
                                         const RemittanceMatcher& matcher, const std::string& file_name,
                                         const std::string& today)
{
    Json out = Json::array();
    for (const EraTransaction& t : transactions) {
        for (std::size_t i = 0; i < t.provider_adjustments.size(); ++i) {
            const EraProviderAdjustment& a = t.provider_adjustments[i];
            const std::string identity = t.trace + "|" + t.payer_id + "|PLB|" + std::to_string(i + 1) + "|" + a.reason +
                                         "|" + a.reference + "|" + a.amount.format_plain();
            if (matcher.is_posted(identity))
                continue;
            out.push_back(Json{{"type", "provider_level"},
                               {"date", t.date.empty() ? today : t.date},
                               {"reason", a.reason},
                               {"reference", a.reference},
                               {"amount", a.amount.to_double()},
                               {"source", t.payer},
                               {"trace_number", t.trace},
                               {"remit_key", identity},
                               {"era_file", file_name}});
        }
    }
    return out;
}

RemittanceImport RemittancePoster::post(Database& database, const ClaimIndex& claims, const RemittanceMatcher& matcher,
                                        const Era835Reader::Result& read, const std::vector<RemittanceMatch>& matches,
                                        const std::string& file_name)
{
    RemittanceImport result = post_postings(database, matcher, read, matches, file_name);
    if (result.postings.ok)
        result.statuses = ClaimStatuses::recompute(database, claims);
    return result;
}

RemittanceImport RemittancePoster::post_postings(Database& database, const RemittanceMatcher& matcher,
                                                 const Era835Reader::Result& read,
                                                 const std::vector<RemittanceMatch>& matches,
                                                 const std::string& file_name)
{
    using Outcome = RemittanceMatch::Outcome;
    RemittanceImport result;
    Json added = Json::array();
    const std::string today = today_iso();
    const std::vector<EraClaimPayment>& payments = read.payments;
    for (std::size_t i = 0; i < payments.size() && i < matches.size(); ++i) {
        const RemittanceMatch& m = matches[i];
        switch (m.outcome) {
        case Outcome::NotFound: ++result.not_found; continue;
        case Outcome::Ambiguous: ++result.ambiguous; continue;
        case Outcome::AlreadyPosted: ++result.already_posted; continue;
        case Outcome::ChargeDiffers: ++result.charge_differs; continue;
        default: break;
        }
        added.push_back(posting_for(payments[i], *m.claim, file_name, today));
        ++result.posted;
        result.partial += m.partial ? 1 : 0;
        result.total_posted += payments[i].paid;
    }
    for (Json& posting : provider_postings(read.transactions, matcher, file_name, today)) {
        ++result.provider_level;
        result.provider_total += Money::from_double(posting["amount"].get<double>()).value_or(Money());
        added.push_back(std::move(posting));
    }
    if (added.empty())
        return result;
    result.postings = database.append_postings(std::move(added));
    if (!result.postings.ok) {
        result.posted = 0;
        result.partial = 0;
        result.provider_level = 0;
        result.total_posted = Money();
        result.provider_total = Money();
    }
    return result;
}
