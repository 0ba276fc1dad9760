/*
 * Turns posting figures already gathered by PostingActivity into report sections on a
 * CatalogueStory. One entry point adds payments, adjustments and denials in summary, the other
 * lists the denials one by one. Both print the period under each heading and put a sentence in
 * place of a table that would have no rows. Nothing is filtered by date here: the period is only
 * worded, so it must be the one the activity was gathered with.
 */
#include "reports/PostingSections.h"

#include "billing/AdjustmentReasonCodes.h"
#include "reports/CatalogueStory.h"
#include "reports/ReportFormat.h"
#include "reports/figures/PostingActivity.h"

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
QString money(Money amount) { return ReportFormat::amount(amount.cents()); }

// "45 Charge exceeds the fee schedule ..." for a reason code; an adjustment's own type as typed;
// "Not itemized" when the remittance gave only the total.
QString reason_text(const std::string& reason)
{
    if (reason.empty())
        return QStringLiteral("Not itemized");
    // A code without known words is still shown, just by itself, so an adjustment is not dropped
    // for having an unfamiliar reason.
    const auto words = AdjustmentReasonCodes::reason_words(reason);
    return words ? q(reason + " " + *words) : q(reason);
}

} // namespace

QString PostingSections::period_text(const std::optional<ReportPeriod>& period)
{
    if (!period)
        return QStringLiteral("All postings");
    // A period from March 1 to March 31, 2024 reads "Posted 03/01/2024 – 03/31/2024".
    return QStringLiteral("Posted %1 – %2")
        .arg(period->from.toString(QStringLiteral("MM/dd/yyyy")), period->to.toString(QStringLiteral("MM/dd/yyyy")));
}

void PostingSections::add_payment_tracking(CatalogueStory& story, const PostingActivity& activity,
                                           const std::optional<ReportPeriod>& period)
{
    const QString posted = period_text(period);

    story.section(QStringLiteral("Payments Posted"));
    story.body(posted);
    // Heading and period are already in the story at this point, so an empty section still tells
    // the reader which dates were looked at.
    if (activity.payments().empty()) {
        story.body(QStringLiteral("No payments posted."));
    } else {
        std::vector<QStringList> rows;
        long long count = 0;
        Money paid, adjusted;
        for (const auto& row : activity.payments()) {
            // Shortening the payer name affects only the printed cell; the totals below add the
            // full figures of the row.
            rows.push_back({ReportFormat::cut_name(row.payer, 30), QString::number(row.count), money(row.paid),
                            money(row.adjusted)});
            count += row.count;
            paid += row.paid;
            adjusted += row.adjusted;
        }
        // Added after the loop so that it closes the table. Payers with 3 and 2 payments, paid
        // 100.00 and 50.00, give a Total of 5 and 150.00.
        rows.push_back({QStringLiteral("Total"), QString::number(count), money(paid), money(adjusted)});
        // Widths, header and row cells must agree in number, four here, because the table takes
        // its look from the count of widths. These add up to 6.5 inches, as do those of the
        // adjustments table.
        story.table(CatalogueStory::inches({2.5, 1, 1.5, 1.5}),
                    {QStringLiteral("Payer"), QStringLiteral("Payments"), QStringLiteral("Paid"),
                     QStringLiteral("Adjusted")},
                    std::move(rows));
    }

    story.section(QStringLiteral("Adjustments by Group and Reason"));
    story.body(posted);
    if (activity.adjustments().empty()) {
        story.body(QStringLiteral("No adjustments posted."));
    } else {
        std::vector<QStringList> rows;
        for (const auto& row : activity.adjustments()) {
            // A missing group prints as "-" so the cell is not left blank. Unlike the other two
            // tables, this one ends without a Total row.
            rows.push_back({ReportFormat::cut_name(row.payer, 20), row.group.empty() ? QStringLiteral("-") : q(row.group),
                            reason_text(row.reason), QString::number(row.count), money(row.amount)});
        }
        story.table(CatalogueStory::inches({1.5, 0.6, 2.7, 0.6, 1.1}),
                    {QStringLiteral("Payer"), QStringLiteral("Group"), QStringLiteral("Reason"), QStringLiteral("Count"),
                     QStringLiteral("Amount")},
                    std::move(rows));
    }

    story.section(QStringLiteral("Denials Posted"));
    story.body(posted);
    if (activity.denials_by_payer().empty()) {
        story.body(QStringLiteral("No denials posted."));
    } else {
        std::vector<QStringList> rows;
        long long count = 0;
        Money amount;
        // These rows are per payer; the single denials are listed by add_posted_denials.
        for (const auto& row : activity.denials_by_payer()) {
            rows.push_back({ReportFormat::cut_name(row.payer, 30), QString::number(row.count), money(row.amount)});
            count += row.count;
            amount += row.amount;
        }
        rows.push_back({QStringLiteral("Total"), QString::number(count), money(amount)});
        story.table(CatalogueStory::inches({2.5, 1, 1.5}),
                    {QStringLiteral("Payer"), QStringLiteral("Denials"), QStringLiteral("Denied Amount")},
                    std::move(rows));
    }
}

void PostingSections::add_posted_denials(CatalogueStory& story, const PostingActivity& activity,
                                         const std::optional<ReportPeriod>& period)
{
    story.section(QStringLiteral("Denials Posted"));
    story.body(period_text(period));
    if (activity.denials().empty()) {
        story.body(QStringLiteral("No denials posted."));
        return;
    }
    std::vector<QStringList> rows;
    for (const auto& denial : activity.denials()) {
        // A denial without a code stays in the list with a fixed text, so the number of rows
        // equals the number of denials.
        const QString reason = denial.code.empty() ? QStringLiteral("No reason given")
                                                   : q(AdjustmentReasonCodes::described(denial.code));
        rows.push_back({ReportFormat::cut_name(denial.payer, 20), ReportFormat::cut_name(denial.claim, 20),
                        q(denial.date), reason, denial.remarks.empty() ? QStringLiteral("-") : q(denial.remarks),
                        money(denial.amount)});
    }
    // Six columns share the same 6.5 inches, with the widest kept for the reason text. A new
    // column needs a width, a header and a cell, and room taken from the others.
    story.table(CatalogueStory::inches({1.05, 1.05, 0.95, 1.9, 0.65, 0.9}),
                {QStringLiteral("Payer"), QStringLiteral("Claim"), QStringLiteral("Date"), QStringLiteral("Reason (CARC)"),
                 QStringLiteral("RARC"), QStringLiteral("Amount")},
                std::move(rows));
}
