#pragma once

#include "common/Json.h"
#include "common/Money.h"
#include "reports/ReportPeriod.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// What the remittances posted in a period: payments, adjustments (by group and reason) and
// denials, by the remittance's payer (the posting's source). A posting counts by its own date;
// without a period every posting counts. Payers come in the order they first appear.
class PostingActivity final {
public:
    struct PayerPayments {
        std::string payer;
        long long count = 0;
        Money paid;
        Money adjusted; // what came off the amounts owed with the payments (CO, PI, OA but OA-23, CR)
    };
    struct Adjustment {
        std::string payer;
        std::string group;  // "CO"; empty when the posting names none
        std::string reason; // the reason code ("45"), or the adjustment's type as typed
        long long count = 0;
        Money amount;
    };
    struct PayerDenials {
        std::string payer;
        long long count = 0;
        Money amount;
    };
    struct Denial {
        std::string payer;
        std::string claim;   // the claim's name, else its id
        std::string date;    // MM/DD/YYYY as posted, else the posting's text
        std::string code;    // "CO-16" as posted
        std::string remarks; // remark codes (RARC), ", "-joined; empty when none came
        Money amount;
    };

    // claim_names: claim id -> how the claim is named in a row.
    PostingActivity(const Json& postings, const std::optional<ReportPeriod>& period,
                    const std::unordered_map<std::string, std::string>& claim_names);

    const std::vector<PayerPayments>& payments() const { return m_payments; }
    const std::vector<Adjustment>& adjustments() const { return m_adjustments; }
    const std::vector<PayerDenials>& denials_by_payer() const { return m_denials_by_payer; }
    const std::vector<Denial>& denials() const { return m_denials; }

    // The payer a row names for a posting: its source, "Unknown Payer" when it has none.
    static std::string payer_of(const Json& posting);

private:
    void add_adjustment(const std::string& payer, const std::string& group, const std::string& reason, Money amount);

    std::vector<PayerPayments> m_payments;
    std::vector<Adjustment> m_adjustments;
    std::vector<PayerDenials> m_denials_by_payer;
    std::vector<Denial> m_denials;
};
