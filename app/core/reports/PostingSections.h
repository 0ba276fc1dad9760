#pragma once

#include "reports/ReportPeriod.h"

#include <QString>

#include <optional>

class CatalogueStory;
class PostingActivity;

// The report sections over what the remittances posted: Payment Analysis's payments,
// adjustments and denials by payer, and the denial report's list of the denials posted.
class PostingSections final {
public:
    // "Posted 01/01/2026 – 03/31/2026", or "All postings" without a period.
    static QString period_text(const std::optional<ReportPeriod>& period);

    // "Payments Posted", "Adjustments by Group and Reason" and "Denials Posted".
    static void add_payment_tracking(CatalogueStory& story, const PostingActivity& activity,
                                     const std::optional<ReportPeriod>& period);
    // "Denials Posted": payer, claim, date, the reason code in words, remark codes, amount.
    static void add_posted_denials(CatalogueStory& story, const PostingActivity& activity,
                                   const std::optional<ReportPeriod>& period);
};
