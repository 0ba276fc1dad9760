/*
 * Turns a list of claims into printed practice reports, one generate_ method per report. Each
 * wraps the claims in a ClaimSheet, walks it to collect figures, often in Groups keyed by the text
 * being analysed, and hands summary lines and tables to a CatalogueStory, whose finish(path) comes
 * last and yields the outcome. Amounts stay in whole cents until they become text. The postings
 * and period given to the constructor are the only state the reports share; the aging, status and
 * denial reports read them. Many detail tables stop at 50 rows while their summaries still count
 * everything.
 */
#include "reports/CatalogueReports.h"

#include "common/Text.h"
#include "common/TimeStamp.h"
#include "billing/AgeingRule.h"
#include "reports/ClaimBalances.h"
#include "billing/ClaimStatusRule.h"
#include "records/ClaimCompleteness.h"
#include "reports/CatalogueStory.h"
#include "reports/PostingSections.h"
#include "reports/figures/PostingActivity.h"
#include "reports/ClaimSheet.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportStyles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace {

constexpr double kInch = ReportDocument::kInch;
// Suffixes of the lettered Box 21 keys. generate_diagnosis_report indexes the first twelve
// characters, so the string must not get shorter.
const char kLetters[] = "abcdefghijkl";

QString q(const std::string& text) { return QString::fromStdString(text); }
// Takes cents, not dollars; the callers in these reports pass their sums on unconverted.
QString money(long long cents) { return ReportFormat::amount(cents); }
QString count_text(long long n) { return QString::number(n); }

// Groups in order of first appearance, each with a claim or service count and a sum of cents.
struct Group {
    std::string key;
    // What is counted depends on the report: claims in some, service lines, pairs or diagnosis
    // entries in others.
    long long count = 0;
    long long cents = 0;
};

// A vector keeps the groups in order of arrival and a hash map finds them by key. The map stores
// positions, not pointers, because the vector moves its elements when it grows.
class Groups {
public:
    // Creates a zero group when the key is new. Reports also call it up front with fixed labels,
    // to settle the row order before any claim is read. The reference holds only until another new
    // key is added.
    Group& at(const std::string& key)
    {
        const auto it = m_index.find(key);
        if (it != m_index.end())
            return m_groups[it->second];
        // The size before the push is the position the new group will get, so the index entry has
        // to be made first.
        m_index.emplace(key, m_groups.size());
        m_groups.push_back(Group{key});
        return m_groups.back();
    }
    // The count defaults to one claim or line per call. Reports that only count pass 0 cents.
    void add(const std::string& key, long long cents, long long count = 1)
    {
        Group& group = at(key);
        group.count += count;
        group.cents += cents;
    }
    size_t size() const { return m_groups.size(); }
    bool empty() const { return m_groups.empty(); }
    // Gives the groups themselves, without a copy; by_cents and by_count return sorted copies and
    // leave this order alone.
    const std::vector<Group>& in_order() const { return m_groups; }
    std::vector<Group> by_cents() const { return sorted([](const Group& g) { return g.cents; }); }
    std::vector<Group> by_count() const { return sorted([](const Group& g) { return g.count; }); }

private:
    template <typename Value>
    std::vector<Group> sorted(Value value) const
    {
        std::vector<Group> out = m_groups;
        // Largest first. The sort is stable, so groups with equal values stay in order of first
        // appearance and the same claims always print the same way.
        std::stable_sort(out.begin(), out.end(), [&](const Group& a, const Group& b) { return value(a) > value(b); });
        return out;
    }
    std::vector<Group> m_groups;
    std::unordered_map<std::string, size_t> m_index;
};

std::vector<double> inches(std::initializer_list<double> widths) { return CatalogueStory::inches(widths); }

using Story = CatalogueStory;

// "{n} ({share, one decimal}%)"
QString count_share(long long n, long long total, const QString& when_empty = QStringLiteral("0"))
{
    // Without claims there is nothing to take a share of, so the given text stands alone, with no
    // percentage.
    if (total == 0)
        return when_empty;
    // For example 3 of 12 claims reads "3 (25.0%)".
    return QStringLiteral("%1 (%2)").arg(n).arg(ReportFormat::percent(double(n), double(total)));
}

// Rows of (label, count, charges, share of charges) for the first `limit` groups.
std::vector<QStringList> charge_rows(const std::vector<Group>& groups, long long total_cents, size_t limit,
                                     int cut = 0)
{
    std::vector<QStringList> rows;
    // The shares are taken from total_cents as passed in, not from the rows shown. When limit cuts
    // the list, the column therefore adds up to less than 100%.
    for (size_t i = 0; i < groups.size() && i < limit; ++i) {
        const Group& g = groups[i];
        // A cut of 0 leaves the label at full length; a positive value is the length handed to
        // cut_name so long names fit the column.
        const QString label = cut > 0 ? ReportFormat::cut_name(g.key, cut) : q(g.key);
        rows.push_back({label, count_text(g.count), money(g.cents),
                        ReportFormat::percent(double(g.cents), double(total_cents))});
    }
    return rows;
}

// Adds the total charge of every claim in the sheet, those under "Unknown" too. It is the base for
// shares in reports that group whole claims; reports on service lines use sum_cents instead.
long long total_cents_of(const ClaimSheet& sheet)
{
    long long total = 0;
    for (size_t i = 0; i < sheet.size(); ++i)
        total += sheet.total_cents(i);
    return total;
}

// Each claim's total charge under the first of `keys` it holds; claims holding none are counted
// in *without.
Groups charges_by_first_of(const ClaimSheet& sheet, std::initializer_list<std::string_view> keys, long long* without)
{
    Groups groups;
    for (size_t i = 0; i < sheet.size(); ++i) {
        // The keys are tried in the order given, so a claim lands under one name only and its
        // charge is counted once.
        const std::string key = sheet.first_of(i, keys);
        if (key.empty())
            ++*without;
        else
            groups.add(key, sheet.total_cents(i));
    }
    return groups;
}

// The base for shares when only part of the charges was grouped. Using the claims' totals there
// would bring in charges that belong to no row.
long long sum_cents(const Groups& groups)
{
    long long total = 0;
    for (const Group& g : groups.in_order())
        total += g.cents;
    return total;
}

std::string line_key(const char* prefix, int line) { return prefix + std::to_string(line); }

// A service line's procedure code: Box 24D before its first "-", trimmed.
std::string procedure_code(const std::string& text)
{
    // Without a dash find returns npos and substr takes the whole text. "99213-25" gives "99213";
    // text that starts with the dash gives an empty code, which the callers skip.
    return text::trimmed(text.substr(0, text.find('-')));
}

std::string patient_text(const ClaimSheet& sheet, size_t i)
{
    std::string text = sheet.value(i, "box2_patient_last_name") + ", " + sheet.value(i, "box2_patient_first_name");
    // Strips the comma and spaces that a missing half leaves at either end: a last name alone
    // prints without its trailing ", ". If only separators are left the result is empty, which
    // also keeps npos out of the substr below.
    const auto first = text.find_first_not_of(", ");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(", ") - first + 1);
}

QString claim_name(const ClaimSheet& sheet, size_t i, int cut)
{
    return ReportFormat::cut_name(sheet.member(i, "name"), cut);
}

bool blank(const std::string& text) { return text::trimmed(text).empty(); }

// The completeness object reads box values through this lambda, which holds the sheet by reference
// and the index by value. The sheet must outlive the object; callers use it inside the loop over
// that same sheet.
ClaimCompleteness completeness(const ClaimSheet& sheet, size_t i)
{
    return ClaimCompleteness([&sheet, i](std::string_view key) { return sheet.value(i, key); });
}

// How the posting rows name each claim: its name, else its id.
std::unordered_map<std::string, std::string> claim_names(const ClaimSheet& sheet)
{
    std::unordered_map<std::string, std::string> names;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const std::string name = sheet.member(i, "name");
        // emplace keeps the first entry, so if two claims share an id the earlier claim's name is
        // used.
        names.emplace(sheet.member(i, "id"), name.empty() ? sheet.member(i, "id") : name);
    }
    return names;
}

} // namespace

// Postings that are not an array are replaced by an empty one, so the reports can treat m_postings
// as a list without checking again.
CatalogueReports::CatalogueReports(const ReportGenerator& generator, Json postings,
                                   std::optional<ReportPeriod> period)
    : m_generator(generator), m_postings(postings.is_array() ? std::move(postings) : Json::array()),
      m_period(std::move(period))
{
}

// Groups claims by the month of the first service line's from date, and the charges counted are
// the whole claim's. A claim without a usable date stays in under "Unknown", so the shares still
// refer to all charges.
ReportOutcome CatalogueReports::generate_monthly_summary(const Json& claims, const QString& path,
                                                         const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups months;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const std::string dos = sheet.value(i, "box24a_1_dos_from");
        std::string month = "Unknown";
        const QStringList parts = q(dos).split(QLatin1Char('/'));
        // "03/07/2026" splits into three parts and gives "03/2026". The size test guards parts[2],
        // since text with a single slash has only two parts.
        if (dos.find('/') != std::string::npos && parts.size() >= 3)
            month = (parts[0] + QLatin1Char('/') + parts[2]).toStdString();
        else if (dos.find('/') != std::string::npos || dos.find('-') != std::string::npos)
            month = ReportFormat::cut(dos, 7).toStdString();
        months.add(month, sheet.total_cents(i));
    }
    const long long total = total_cents_of(sheet);
    Story story(m_generator, sheet, QStringLiteral("Monthly Summary Report"), QStringLiteral("Revenue and Claims by Month"),
                range);
    story.summary({{QStringLiteral("Total Claims"), count_text(sheet.size())},
                   {QStringLiteral("Total Charges"), money(total)},
                   {QStringLiteral("Months with Activity"), count_text(months.size())},
                   {QStringLiteral("Avg Claims/Month"),
                    months.empty() ? QStringLiteral("0")
                                   : ReportFormat::one_decimal(double(sheet.size()) / double(months.size()))}});
    std::vector<Group> ordered = months.in_order();
    std::stable_sort(ordered.begin(), ordered.end(), [](const Group& a, const Group& b) { return a.key > b.key; });
    story.section(QStringLiteral("Monthly Breakdown"));
    // The limit is the number of groups itself, so every month gets a row.
    story.table(inches({1.5, 1, 1.5, 1}),
                {QStringLiteral("Month"), QStringLiteral("Claims"), QStringLiteral("Charges"), QStringLiteral("% of Total")},
                charge_rows(ordered, total, ordered.size()));
    return story.finish(path);
}

// Groups claims by the stored text of the first from date without parsing it, so two spellings of
// one day make two rows. "Unknown" is one of the groups and counts as a date in the summary.
ReportOutcome CatalogueReports::generate_dos_report(const Json& claims, const QString& path, const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups dates;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const std::string dos = sheet.has(i, "box24a_1_dos_from") ? sheet.value(i, "box24a_1_dos_from") : "Unknown";
        dates.add(dos, sheet.total_cents(i));
    }
    const long long total = total_cents_of(sheet);
    Story story(m_generator, sheet, QStringLiteral("Charges by Date of Service"), QStringLiteral("Daily Revenue Analysis"),
                range);
    story.summary({{QStringLiteral("Unique Dates of Service"), count_text(dates.size())},
                   {QStringLiteral("Total Charges"), money(total)}});
    story.section(QStringLiteral("Charges by Date of Service"));
    // Ordered by charges, highest first, and not by date. Only the first 50 dates are shown, with
    // shares of all charges.
    story.table(inches({1.8, 1, 1.5, 1}),
                {QStringLiteral("Date of Service"), QStringLiteral("Claims"), QStringLiteral("Charges"),
                 QStringLiteral("% of Total")},
                charge_rows(dates.by_cents(), total, 50));
    return story.finish(path);
}

// Sorts claims into age buckets with their charges and what is still open on them, then adds the
// payment tracking built from the postings.
ReportOutcome CatalogueReports::generate_ar_aging_report(const Json& claims, const QString& path,
                                                         const QString& range) const
{
    ClaimSheet sheet(claims);
    // Balances are worked out from all postings, without the period. Only the payment tracking at
    // the end is given m_period.
    const ClaimBalances balances(sheet, m_postings);
    // These labels and the loop that prints them count five buckets and follow the numbering of
    // AgeingRule::bucket_of; a change to AgeingRule::kBuckets has to be made here as well.
    const char* const names[] = {"0-30 Days", "31-60 Days", "61-90 Days", "91-120 Days", "120+ Days"};
    struct Bucket {
        // Count, full charges and open balance are kept side by side, because a bucket can hold
        // high charges with little left to collect.
        long long count = 0, cents = 0, open_cents = 0;
    } buckets[AgeingRule::kBuckets];
    long long open_total = 0;
    const QDate today = m_generator.now().date();
    for (size_t i = 0; i < sheet.size(); ++i) {
        // The one ageing rule: first date of service, creation time only without one.
        const auto age = AgeingRule::age_days(AgeingRule::first_service_date_of([&](const std::string& key) { return sheet.value(i, key); }, today),
                                              TimeStamp::parse(sheet.member(i, "createdAt")), m_generator.now());
        // A claim with neither a service date nor a readable creation time has no age. It is left
        // out of the buckets and of open_total, so the shares refer to aged claims only.
        if (!age)
            continue;
        const int bucket = AgeingRule::bucket_of(*age);
        const long long open = balances.balance_cents(i);
        buckets[bucket].count += 1;
        buckets[bucket].cents += sheet.total_cents(i);
        buckets[bucket].open_cents += open;
        open_total += open;
    }
    Story story(m_generator, sheet, QStringLiteral("Payment Analysis Report"),
                QStringLiteral("A/R Aging and Payment Tracking"), range);
    story.section(QStringLiteral("A/R Aging Summary"));
    std::vector<QStringList> rows;
    for (int b = 0; b < 5; ++b) {
        // The last column is the bucket's part of the open balance, not of the charges: 250.00
        // open out of 1,000.00 gives 25% whatever was billed.
        rows.push_back({QString::fromLatin1(names[b]), count_text(buckets[b].count), money(buckets[b].cents),
                        money(buckets[b].open_cents),
                        ReportFormat::percent(double(buckets[b].open_cents), double(open_total))});
    }
    story.table(inches({1.3, 0.8, 1.4, 1.4, 1.6}),
                {QStringLiteral("Aging Bucket"), QStringLiteral("Claims"), QStringLiteral("Charges"),
                 QStringLiteral("Open Balance"), QStringLiteral("% of Open Balance")},
                std::move(rows));
    // The claim names are passed along so that posting rows can show a claim's name where the
    // posting itself refers to an id.
    PostingSections::add_payment_tracking(story, PostingActivity(m_postings, m_period, claim_names(sheet)), m_period);
    return story.finish(path);
}

// Groups claims by the year of the first service line and sets each year against the next later
// one in the list.
ReportOutcome CatalogueReports::generate_year_over_year_report(const Json& claims, const QString& path,
                                                               const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups years;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const QString dos = q(sheet.value(i, "box24a_1_dos_from"));
        QString year = QStringLiteral("Unknown");
        if (dos.contains(QLatin1Char('/'))) {
            // The year is the last part of a slashed date. Four characters are taken as they are;
            // anything else gets "20" in front, so "03/07/26" gives "2026".
            const QString last = dos.split(QLatin1Char('/')).last();
            year = last.size() == 4 ? last : QStringLiteral("20") + last;
        } else if (dos.contains(QLatin1Char('-'))) {
            // Dates with dashes are read year first: "2026-03-07" gives "2026".
            year = dos.split(QLatin1Char('-')).first();
        }
        years.add(year.toStdString(), sheet.total_cents(i));
    }
    std::vector<Group> known;
    // Claims without a year cannot be compared, so "Unknown" is dropped here; those claims appear
    // in no row of the table.
    for (const Group& g : years.in_order()) {
        if (g.key != "Unknown")
            known.push_back(g);
    }
    // Comparing as text puts four-digit years in number order, newest first. The loop below
    // depends on this order.
    std::stable_sort(known.begin(), known.end(), [](const Group& a, const Group& b) { return a.key > b.key; });
    Story story(m_generator, sheet, QStringLiteral("Year-over-Year Comparison"),
                QStringLiteral("Compare Performance Across Years"), range);
    // With no known year the report still gets written, holding one sentence in place of the
    // table.
    if (known.empty()) {
        story.body(QStringLiteral("Insufficient data for year-over-year comparison."));
        return story.finish(path);
    }
    story.section(QStringLiteral("Yearly Summary"));
    std::vector<QStringList> rows;
    for (size_t i = 0; i < known.size(); ++i) {
        QString charges = money(known[i].cents);
        // The first row is the newest year and has nothing later to be set against, so it shows
        // its charges alone.
        if (i > 0) {
            // The list runs newest first, so the entry before is the later year. With 120,000 in
            // 2026 and 100,000 in 2025 the 2025 row shows (100,000 - 120,000) / 120,000, which is
            // -16.7%. A later year without charges gives 0, to avoid dividing by zero.
            const long long later = known[i - 1].cents;
            const double change = later == 0 ? 0.0 : double(known[i].cents - later) / double(later) * 100.0;
            // Only the plus sign has to be added, since a negative number brings its own minus.
            charges += QStringLiteral(" (%1%2%)").arg(change >= 0 ? QStringLiteral("+") : QString(),
                                                      ReportFormat::one_decimal(change));
        }
        // The average is rounded to the nearest cent: 10,001 cents over 2 claims is 5,000.5 and
        // becomes 5,001.
        const long long average = known[i].count ? std::llround(double(known[i].cents) / double(known[i].count)) : 0;
        rows.push_back({q(known[i].key), count_text(known[i].count), charges, money(average)});
    }
    story.table(inches({1.5, 1, 2.5, 1.5}),
                {QStringLiteral("Year"), QStringLiteral("Claims"), QStringLiteral("Total Charges"),
                 QStringLiteral("Avg per Claim")},
                std::move(rows));
    return story.finish(path);
}

// Counts claims by the week they were created in, not the week of service. Claims whose createdAt
// cannot be read are gathered under "Unknown", which counts as one week in the summary figures.
ReportOutcome CatalogueReports::generate_claim_volume_report(const Json& claims, const QString& path,
                                                             const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups weeks;
    for (size_t i = 0; i < sheet.size(); ++i) {
        std::string week = "Unknown";
        if (const auto created = TimeStamp::parse(sheet.member(i, "createdAt"))) {
            const QDate date = created->date();
            // The week is padded to two digits so that text order equals number order: "2026-W09"
            // sorts below "2026-W10", which "2026-W9" would not.
            week = QStringLiteral("%1-W%2").arg(date.year()).arg(date.weekNumber(), 2, 10, QLatin1Char('0')).toStdString();
        }
        // Only the count matters in this report, so no charges are added.
        weeks.add(week, 0);
    }
    std::vector<Group> ordered = weeks.in_order();
    // Latest week first. "Unknown" comes before all of them, because a letter sorts above the
    // digits and the order is descending.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Group& a, const Group& b) { return a.key > b.key; });
    Story story(m_generator, sheet, QStringLiteral("Claim Volume Report"), QStringLiteral("Total Claims Over Time"), range);
    story.summary({{QStringLiteral("Total Claims"), count_text(sheet.size())},
                   {QStringLiteral("Weeks with Activity"), count_text(weeks.size())},
                   {QStringLiteral("Avg Claims/Week"),
                    ReportFormat::one_decimal(weeks.empty() ? 0.0 : double(sheet.size()) / double(weeks.size()))}});
    story.section(QStringLiteral("Weekly Volume"));
    std::vector<QStringList> rows;
    // Shows the first 50 groups in that order; the summary above still covers all weeks.
    for (size_t i = 0; i < ordered.size() && i < 50; ++i)
        rows.push_back({q(ordered[i].key), count_text(ordered[i].count)});
    story.table(inches({2, 1.5}), {QStringLiteral("Week"), QStringLiteral("Claims")}, std::move(rows));
    return story.finish(path);
}

// Counts claims and charges per status, where postings can override the status stored on the
// claim.
ReportOutcome CatalogueReports::generate_claim_status_report(const Json& claims, const QString& path,
                                                             const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups statuses;
    // Creating the usual statuses first fixes their row order. A status not in this list gets its
    // own row after them, in order of first appearance.
    for (const char* known : {"Pending", "Submitted", "Partially Paid", "Patient Balance", "Paid", "Denied"})
        statuses.at(known);
    const ClaimBalances balances(sheet, m_postings);
    for (size_t i = 0; i < sheet.size(); ++i) {
        // A claim that has no status stored is treated as pending, and this value is also what the
        // status rule starts from.
        std::string status = sheet.has_member(i, "status") ? sheet.member(i, "status") : "Pending";
        // A claim with postings is where its money says, by the one status rule (a claim paid
        // in part says so), whatever status was stored before the last posting.
        const ClaimBalance balance = balances.balance(i);
        // Without postings the stored status stands. With them the rule may still give no answer,
        // and value_or then keeps the status as it was.
        if (balance.has_postings)
            status = ClaimStatusRule::status_for(balance, status).value_or(status);
        statuses.add(status, sheet.total_cents(i));
    }
    Story story(m_generator, sheet, QStringLiteral("Claims by Status Report"), QStringLiteral("Claim Status Distribution"),
                range);
    story.section(QStringLiteral("Status Summary"));
    std::vector<QStringList> rows;
    for (const Group& g : statuses.in_order()) {
        // Drops the statuses that were created above but have no claim.
        if (g.count > 0)
            rows.push_back({q(g.key), count_text(g.count), money(g.cents),
                            ReportFormat::percent(double(g.count), double(sheet.size()))});
    }
    story.table(inches({1.5, 1, 1.5, 1}),
                {QStringLiteral("Status"), QStringLiteral("Claims"), QStringLiteral("Charges"), QStringLiteral("% of Claims")},
                std::move(rows));
    return story.finish(path);
}

// Checks every claim for eleven parts and reports the result twice: how often each part is
// missing, and which claims lack the most.
ReportOutcome CatalogueReports::generate_missing_data_report(const Json& claims, const QString& path,
                                                             const QString& range) const
{
    using Part = ClaimCompleteness::Part;
    // The position in this table is also the index into misses, and its order is the order in
    // which missing fields are listed for a claim. The loops and the misses array count to 11, so
    // a new part needs those numbers changed too.
    static const std::pair<Part, const char*> fields[] = {
        {Part::PatientName, "Patient Name"},       {Part::PatientBirthDate, "Patient DOB"},
        {Part::PatientAddress, "Patient Address"}, {Part::PolicyNumber, "Policy Number"},
        {Part::Diagnosis, "Diagnosis Code"},       {Part::ServiceDate, "Date of Service"},
        {Part::Procedure, "CPT Code"},             {Part::Charges, "Charges"},
        {Part::TotalCharge, "Total Charge"},       {Part::BillingProvider, "Billing Provider"},
        {Part::BillingNpi, "Billing NPI"}};
    ClaimSheet sheet(claims);
    long long misses[11] = {};
    // Keeps the position in the sheet and not a copy of the claim; the name is looked up only for
    // the rows that get printed.
    struct Incomplete {
        size_t index;
        QStringList labels;
    };
    std::vector<Incomplete> incomplete;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const ClaimCompleteness claim = completeness(sheet, i);
        QStringList labels;
        for (size_t f = 0; f < 11; ++f) {
            if (claim.missing(fields[f].first)) {
                ++misses[f];
                labels << QString::fromLatin1(fields[f].second);
            }
        }
        // Only claims with at least one missing part are kept, so the number of complete claims is
        // simply the rest.
        if (!labels.isEmpty())
            incomplete.push_back({i, labels});
    }
    // The sizes are made signed before subtracting, so the figures are ordinary signed numbers
    // like the other counts.
    const long long n = (long long)sheet.size();
    const long long complete = n - (long long)incomplete.size();
    Story story(m_generator, sheet, QStringLiteral("Claims Missing Data Report"),
                QStringLiteral("Quality Check - Incomplete Claims"), range);
    story.summary({{QStringLiteral("Total Claims Analyzed"), count_text(n)},
                   {QStringLiteral("Complete Claims"), count_text(complete)},
                   {QStringLiteral("Claims with Missing Data"), count_text((long long)incomplete.size())},
                   {QStringLiteral("Completeness Rate"),
                    ReportFormat::percent(double(complete), double(n), QStringLiteral("N/A"))}});
    std::vector<QStringList> rows;
    for (size_t f = 0; f < 11; ++f) {
        // Fields that no claim is missing get no row. If that leaves no rows at all, the report
        // says so in a sentence instead of printing an empty table.
        if (misses[f] > 0)
            rows.push_back({QString::fromLatin1(fields[f].second), count_text(misses[f]),
                            ReportFormat::percent(double(misses[f]), double(n))});
    }
    story.section(QStringLiteral("Missing Data by Field"));
    if (rows.empty())
        story.body(QStringLiteral("All required fields are complete!"));
    else
        story.table(inches({3, 1.5, 1.5}),
                    {QStringLiteral("Required Field"), QStringLiteral("Missing Count"), QStringLiteral("% Missing")},
                    std::move(rows));
    if (!incomplete.empty()) {
        // Claims lacking the most fields come first, and claims with the same number keep the
        // order of the sheet.
        std::stable_sort(incomplete.begin(), incomplete.end(),
                         [](const Incomplete& a, const Incomplete& b) { return a.labels.size() > b.labels.size(); });
        std::vector<QStringList> attention;
        for (size_t k = 0; k < incomplete.size() && k < 50; ++k) {
            const QStringList& labels = incomplete[k].labels;
            // Only the first three labels are written out. A claim missing five fields shows
            // three, then "...", and the count column still says 5.
            QString shown = labels.mid(0, 3).join(QStringLiteral(", "));
            if (labels.size() > 3)
                shown += QStringLiteral("...");
            attention.push_back({claim_name(sheet, incomplete[k].index, 30), shown, count_text(labels.size())});
        }
        story.section(QStringLiteral("Claims Needing Attention (All)"));
        story.table(inches({2.5, 2.5, 1}), {QStringLiteral("Claim"), QStringLiteral("Missing Fields"), QStringLiteral("Count")},
                    std::move(attention));
    }
    return story.finish(path);
}

// Measures the days from the first service date to the day the claim was created. Only claims
// where both can be read take part, so "Claims Analyzed" may be lower than the number of claims.
ReportOutcome CatalogueReports::generate_turnaround_report(const Json& claims, const QString& path,
                                                           const QString& range) const
{
    ClaimSheet sheet(claims);
    std::vector<long long> days;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const auto dos = ReportFormat::service_date(sheet.value(i, "box24a_1_dos_from"));
        const auto created = TimeStamp::parse(sheet.member(i, "createdAt"));
        if (!dos || !created)
            continue;
        const long long turnaround = dos->daysTo(created->date());
        // A claim created before its service date has a negative span and is left out; same-day
        // claims count as 0.
        if (turnaround >= 0)
            days.push_back(turnaround);
    }
    // The sorted copy gives the median and both ends by position.
    std::vector<long long> sorted = days;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (long long d : days)
        sum += double(d);
    // Used for whole days only; the average has a decimal and is formatted separately.
    const auto day_text = [](long long d) { return QStringLiteral("%1 days").arg(d); };
    Story story(m_generator, sheet, QStringLiteral("Claim Turnaround Time Report"),
                QStringLiteral("Days from DOS to Claim Creation"), range);
    story.summary({{QStringLiteral("Claims Analyzed"), count_text((long long)days.size())},
                   {QStringLiteral("Average Turnaround"),
                    ReportFormat::one_decimal(days.empty() ? 0.0 : sum / double(days.size())) + QStringLiteral(" days")},
                   {QStringLiteral("Median Turnaround"), day_text(sorted.empty() ? 0 : sorted[sorted.size() / 2])},
                   {QStringLiteral("Fastest"), day_text(sorted.empty() ? 0 : sorted.front())},
                   {QStringLiteral("Slowest"), day_text(sorted.empty() ? 0 : sorted.back())}});
    if (!days.empty()) {
        // The numbers are inclusive upper limits and must rise, because the first one that fits
        // wins. The -1 of the last frame is never compared; that frame takes what the others
        // leave.
        const std::pair<const char*, long long> frames[] = {{"Same Day", 0}, {"1-3 Days", 3},   {"4-7 Days", 7},
                                                            {"8-14 Days", 14}, {"15-30 Days", 30}, {"30+ Days", -1}};
        long long counts[6] = {};
        for (long long d : days) {
            // Starts at the open-ended frame, so a span over 30 days needs no test of its own. 5
            // days fails the limits 0 and 3, fits 7 and lands in "4-7 Days".
            int frame = 5;
            for (int f = 0; f < 5; ++f) {
                if (d <= frames[f].second) {
                    frame = f;
                    break;
                }
            }
            ++counts[frame];
        }
        std::vector<QStringList> rows;
        for (int f = 0; f < 6; ++f) {
            // Frames without claims are left out. The shares are of the analysed claims, so the
            // printed rows cover all of them.
            if (counts[f] > 0)
                rows.push_back({QString::fromLatin1(frames[f].first), count_text(counts[f]),
                                ReportFormat::percent(double(counts[f]), double(days.size()))});
        }
        story.section(QStringLiteral("Turnaround Distribution"));
        story.table(inches({2, 1.5, 1.5}), {QStringLiteral("Time Frame"), QStringLiteral("Count"), QStringLiteral("Percentage")},
                    std::move(rows));
    }
    return story.finish(path);
}

// Adds up claims and charges by the plan named in Box 11c.
ReportOutcome CatalogueReports::generate_payer_mix_report(const Json& claims, const QString& path,
                                                          const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups payers;
    for (size_t i = 0; i < sheet.size(); ++i) {
        // The plan can be stored under either key; the first one that holds something is used. The
        // text is grouped as written, so two spellings of a payer make two rows.
        std::string payer = sheet.first_of(i, {"box11c_insurance_plan", "box11c_plan_name"});
        payers.add(payer.empty() ? "Unknown" : payer, sheet.total_cents(i));
    }
    const long long total = total_cents_of(sheet);
    Story story(m_generator, sheet, QStringLiteral("Payer Mix Analysis"), QStringLiteral("Distribution by Insurance Company"),
                range);
    story.summary({{QStringLiteral("Unique Payers"), count_text(payers.size())},
                   {QStringLiteral("Total Charges"), money(total)}});
    story.section(QStringLiteral("Top Payers by Charges"));
    // Highest charges first, up to 50 payers, with names cut at 30 to fit the column. The shares
    // still refer to the charges of all claims.
    story.table(inches({2.5, 1, 1.5, 1}),
                {QStringLiteral("Payer"), QStringLiteral("Claims"), QStringLiteral("Charges"), QStringLiteral("% of Total")},
                charge_rows(payers.by_cents(), total, 50, 30));
    return story.finish(path);
}

// Sorts claims by the type ticked in Box 1 and separately counts those that show other insurance
// in Box 9.
ReportOutcome CatalogueReports::generate_insurance_type_report(const Json& claims, const QString& path,
                                                               const QString& range) const
{
    // The order matters when more than one box is ticked: the first in this table wins, so a claim
    // is never counted twice.
    static const std::pair<const char*, const char*> types[] = {
        {"box1_medicare", "Medicare"}, {"box1_medicaid", "Medicaid"},         {"box1_tricare", "Tricare"},
        {"box1_champva", "ChampVA"},   {"box1_group_health", "Group Health"}, {"box1_feca", "FECA/Black Lung"}};
    ClaimSheet sheet(claims);
    Groups groups;
    // Creates the groups before reading claims, so types with equal charges print in the order of
    // this table and "Other" comes after them.
    for (const auto& type : types)
        groups.at(type.second);
    groups.at("Other");
    long long with_secondary = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        std::string type = "Other";
        for (const auto& [key, label] : types) {
            // Only a plain capital "X" counts as ticked. A claim without one in any of the six
            // boxes stays "Other".
            if (sheet.value(i, key) == "X") {
                type = label;
                break;
            }
        }
        groups.add(type, sheet.total_cents(i));
        // Either the other insured's name or the other plan is enough to count a claim as having
        // secondary insurance. This is independent of the type found above.
        if (!sheet.value(i, "box9_other_insured_name").empty() || !sheet.value(i, "box9d_other_insurance_plan").empty())
            ++with_secondary;
    }
    const long long total = total_cents_of(sheet);
    Story story(m_generator, sheet, QStringLiteral("Claims by Insurance Type"),
                QStringLiteral("Primary vs Secondary Payer Analysis"), range);
    story.summary({{QStringLiteral("Total Claims"), count_text(sheet.size())},
                   {QStringLiteral("Primary Insurance Only"), count_text((long long)sheet.size() - with_secondary)},
                   {QStringLiteral("With Secondary Insurance"), count_text(with_secondary)},
                   {QStringLiteral("Total Charges"), money(total)}});
    std::vector<Group> used;
    // by_cents also returns the groups created up front, so those without a claim are taken out
    // here.
    for (const Group& g : groups.by_cents()) {
        if (g.count > 0)
            used.push_back(g);
    }
    story.section(QStringLiteral("By Insurance Type (Box 1)"));
    story.table(inches({2.5, 1, 1.5, 1}),
                {QStringLiteral("Insurance Type"), QStringLiteral("Claims"), QStringLiteral("Charges"),
                 QStringLiteral("% of Total")},
                charge_rows(used, total, used.size()));
    return story.finish(path);
}

// Lists the claims whose total charge reaches the threshold. The threshold is in cents, like the
// totals it is compared with: 100000 stands for 1,000.00.
ReportOutcome CatalogueReports::generate_high_value_claims_report(const Json& claims, const QString& path,
                                                                  const QString& range, long long threshold) const
{
    ClaimSheet sheet(claims);
    // Pairs of sheet position and total, so the sort and the table need not ask the sheet for the
    // total again.
    std::vector<std::pair<size_t, long long>> high;
    long long high_cents = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const long long cents = sheet.total_cents(i);
        // A claim exactly at the threshold counts as high-value.
        if (cents >= threshold) {
            high.emplace_back(i, cents);
            high_cents += cents;
        }
    }
    // Highest charge first, claims of equal charge in sheet order.
    std::stable_sort(high.begin(), high.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    Story story(m_generator, sheet, QStringLiteral("High-Value Claims Report"),
                QStringLiteral("Claims Over %1").arg(money(threshold)), range);
    story.summary({{QStringLiteral("Threshold"), money(threshold)},
                   {QStringLiteral("High-Value Claims"), count_text((long long)high.size())},
                   {QStringLiteral("Claims Below Threshold"), count_text((long long)(sheet.size() - high.size()))},
                   {QStringLiteral("Total High-Value Charges"), money(high_cents)},
                   {QStringLiteral("Average High-Value Claim"),
                    money(high.empty() ? 0 : std::llround(double(high_cents) / double(high.size())))}});
    if (!high.empty()) {
        std::vector<QStringList> rows;
        // Up to 50 claims get a row, while the count and the sums in the summary include all that
        // reached the threshold.
        for (size_t k = 0; k < high.size() && k < 50; ++k) {
            const size_t i = high[k].first;
            rows.push_back({claim_name(sheet, i, 25), ReportFormat::cut_name(patient_text(sheet, i), 20),
                            q(sheet.value(i, "box24a_1_dos_from")), money(high[k].second)});
        }
        story.section(QStringLiteral("High-Value Claims Detail (All)"));
        story.table(inches({2, 1.8, 1.2, 1}),
                    {QStringLiteral("Claim"), QStringLiteral("Patient"), QStringLiteral("DOS"), QStringLiteral("Charges")},
                    std::move(rows));
    }
    return story.finish(path);
}

// Groups claims by the billing provider of Box 33, with the NPI from 33a as part of the label.
ReportOutcome CatalogueReports::generate_provider_summary_report(const Json& claims, const QString& path,
                                                                 const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups providers;
    for (size_t i = 0; i < sheet.size(); ++i) {
        std::string name = sheet.value(i, "box33_billing_name");
        if (name.empty())
            name = "Unknown";
        const std::string npi = sheet.value(i, "box33a_billing_npi");
        // The NPI becomes part of the key, so one name billing under two NPIs gives two groups,
        // and an NPI without a name shows as "Unknown (...)".
        if (!npi.empty())
            name += " (" + npi + ")";
        providers.add(name, sheet.total_cents(i));
    }
    const long long total = total_cents_of(sheet);
    Story story(m_generator, sheet, QStringLiteral("Billing Provider Summary"),
                QStringLiteral("Analysis by Billing Provider (Box 33)"), range);
    story.summary({{QStringLiteral("Billing Providers"), count_text(providers.size())},
                   {QStringLiteral("Total Charges"), money(total)}});
    story.section(QStringLiteral("By Billing Provider"));
    story.table(inches({2.5, 1, 1.5, 1}),
                {QStringLiteral("Provider"), QStringLiteral("Claims"), QStringLiteral("Charges"), QStringLiteral("% of Total")},
                charge_rows(providers.by_cents(), total, 50, 35));
    return story.finish(path);
}

// Works on service lines instead of claims, because one claim can have a different rendering
// provider on each of its six lines.
ReportOutcome CatalogueReports::generate_rendering_provider_report(const Json& claims, const QString& path,
                                                                   const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups providers;
    long long services = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        for (int line = 1; line <= 6; ++line) {
            const long long cents = sheet.line_cents(i, line);
            // Lines without a positive charge are skipped even when they name a provider, so
            // "Total Services" counts charged lines only.
            if (cents <= 0)
                continue;
            // The line_key strings are temporaries that live until the end of this statement, and
            // the list may refer to them only that long. The result is therefore copied into npi
            // here.
            std::string npi = sheet.first_of(i, {line_key("box24j_1_rendering_npi_", line),
                                                 line_key("box24j_rendering_npi_", line)});
            // A line without its own NPI is put down to the billing provider of the claim, and to
            // "Unknown" only when that is missing too.
            if (npi.empty())
                npi = sheet.has(i, "box33a_billing_npi") ? sheet.value(i, "box33a_billing_npi") : "Unknown";
            providers.add(npi, cents);
            ++services;
        }
    }
    // Sums the lines that were grouped, not the totals of the claims, so the shares in the table
    // add up to the whole.
    const long long total = sum_cents(providers);
    Story story(m_generator, sheet, QStringLiteral("Claims by Rendering Provider"),
                QStringLiteral("Analysis by Rendering Provider (Box 24J)"), range);
    story.summary({{QStringLiteral("Total Rendering Providers"), count_text(providers.size())},
                   {QStringLiteral("Total Services"), count_text(services)},
                   {QStringLiteral("Total Charges"), money(total)}});
    story.section(QStringLiteral("By Rendering Provider NPI"));
    story.table(inches({2.5, 1, 1.5, 1}),
                {QStringLiteral("Provider NPI"), QStringLiteral("Services"), QStringLiteral("Charges"),
                 QStringLiteral("% of Total")},
                charge_rows(providers.by_cents(), total, 50));
    return story.finish(path);
}

// Puts each claim under the name in Box 17, or under the id in 17a when there is no name. Claims
// with neither are counted but stay out of the charges.
ReportOutcome CatalogueReports::generate_supervising_provider_report(const Json& claims, const QString& path,
                                                                     const QString& range) const
{
    ClaimSheet sheet(claims);
    long long without = 0;
    // without must already be 0 at this point, since the helper only adds to it.
    const Groups providers = charges_by_first_of(sheet, {"box17_referring_name", "box17a_other_id"}, &without);
    const long long total = sum_cents(providers);
    Story story(m_generator, sheet, QStringLiteral("Claims by Supervising Provider"),
                QStringLiteral("Analysis of Claims with Supervising Providers"), range);
    // Every claim is either grouped or counted in without, so the difference is the number of
    // claims with a provider.
    story.summary({{QStringLiteral("Claims with Supervising Provider"), count_text((long long)sheet.size() - without)},
                   {QStringLiteral("Claims without Supervising Provider"), count_text(without)},
                   {QStringLiteral("Unique Supervising Providers"), count_text(providers.size())},
                   {QStringLiteral("Total Charges (Supervised)"), money(total)}});
    // With no provider on any claim the report consists of the summary alone.
    if (!providers.empty()) {
        story.section(QStringLiteral("By Supervising Provider"));
        story.table(inches({2.5, 1, 1.5, 1}),
                    {QStringLiteral("Supervising Provider"), QStringLiteral("Claims"), QStringLiteral("Charges"),
                     QStringLiteral("% of Total")},
                    charge_rows(providers.by_cents(), total, 50, 35));
    }
    return story.finish(path);
}

// Groups claims by the Box 17 name, held under either of two keys. Unlike the supervising report
// it never falls back to an id.
ReportOutcome CatalogueReports::generate_referring_provider_report(const Json& claims, const QString& path,
                                                                   const QString& range) const
{
    ClaimSheet sheet(claims);
    long long without = 0;
    const Groups providers = charges_by_first_of(sheet, {"box17_referring_name", "box17_name"}, &without);
    // Covers only claims with a referral, so the shares in the table are shares of referred
    // charges, not of everything billed.
    const long long total = sum_cents(providers);
    Story story(m_generator, sheet, QStringLiteral("Referring Provider Report"),
                QStringLiteral("Referral Source Analysis (Box 17)"), range);
    story.summary({{QStringLiteral("Claims with Referral"), count_text((long long)sheet.size() - without)},
                   {QStringLiteral("Claims without Referral"), count_text(without)},
                   {QStringLiteral("Unique Referring Providers"), count_text(providers.size())}});
    if (!providers.empty()) {
        story.section(QStringLiteral("Top Referring Providers"));
        story.table(inches({2.5, 1, 1.5, 1}),
                    {QStringLiteral("Referring Provider"), QStringLiteral("Claims"), QStringLiteral("Charges"),
                     QStringLiteral("% of Total")},
                    charge_rows(providers.by_cents(), total, 50, 35));
    }
    return story.finish(path);
}

namespace {

// Every service line with a procedure code: per code, the count and the sum of line charges.
Groups procedure_groups(const ClaimSheet& sheet, long long* services)
{
    Groups codes;
    *services = 0;
    // Counts lines, not claims: a code on two lines of one claim adds two services. A line that
    // has a code but no charge is still a service.
    for (size_t i = 0; i < sheet.size(); ++i) {
        for (int line = 1; line <= 6; ++line) {
            // Drops the part after the dash, so "99213" and "99213-25" are added up as one code.
            const std::string code = procedure_code(sheet.value(i, line_key("box24d_cpt_", line)));
            if (code.empty())
                continue;
            codes.add(code, sheet.line_cents(i, line));
            ++*services;
        }
    }
    return codes;
}

} // namespace

// Ranks procedure codes by how often they are billed. generate_revenue_by_cpt_report uses the same
// groups but ranks them by charges.
ReportOutcome CatalogueReports::generate_cpt_analysis_report(const Json& claims, const QString& path,
                                                             const QString& range) const
{
    ClaimSheet sheet(claims);
    long long services = 0;
    const Groups codes = procedure_groups(sheet, &services);
    Story story(m_generator, sheet, QStringLiteral("CPT Code Analysis"),
                QStringLiteral("Procedure Code Distribution (Box 24D)"), range);
    story.summary({{QStringLiteral("Total Services"), count_text(services)},
                   {QStringLiteral("Unique CPT Codes"), count_text(codes.size())},
                   {QStringLiteral("Total Charges"), money(sum_cents(codes))}});
    std::vector<QStringList> rows;
    const std::vector<Group> ordered = codes.by_count();
    // The last column is the share of services. With 200 services, a code used 30 times shows 15%
    // whatever it earned.
    for (size_t k = 0; k < ordered.size() && k < 50; ++k)
        rows.push_back({q(ordered[k].key), count_text(ordered[k].count), money(ordered[k].cents),
                        ReportFormat::percent(double(ordered[k].count), double(services))});
    story.section(QStringLiteral("All CPT Codes by Volume"));
    story.table(inches({1.5, 1, 1.5, 1.2}),
                {QStringLiteral("CPT Code"), QStringLiteral("Count"), QStringLiteral("Charges"), QStringLiteral("% of Services")},
                std::move(rows));
    return story.finish(path);
}

// Counts how many claims carry both codes of a pair on their service lines.
ReportOutcome CatalogueReports::generate_procedure_pair_report(const Json& claims, const QString& path,
                                                               const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups pairs;
    for (size_t i = 0; i < sheet.size(); ++i) {
        // The distinct codes of one claim. Leaving repeats out means a pair counts at most once
        // per claim and no code is paired with itself.
        std::vector<std::string> codes;
        for (int line = 1; line <= 6; ++line) {
            // Only trimmed and not passed through procedure_code, so a code with a modifier after
            // the dash is a different code here.
            const std::string code = text::trimmed(sheet.value(i, line_key("box24d_cpt_", line)));
            if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
        // Visits each pair once by starting b after a. Three codes give three pairs, six give
        // fifteen, and a single code gives none.
        for (size_t a = 0; a < codes.size(); ++a) {
            for (size_t b = a + 1; b < codes.size(); ++b) {
                // Puts the smaller text first, so a claim listing the codes the other way round
                // adds to the same pair. The names refer to elements of codes, which does not
                // change during these loops.
                const auto& [low, high] = std::minmax(codes[a], codes[b]);
                // The line break joins the two codes into one key, and split below cuts at the
                // first one. The separator has to be something that does not occur in a code.
                pairs.add(low + '\n' + high, 0);
            }
        }
    }
    const std::vector<Group> ordered = pairs.by_count();
    const auto split = [](const std::string& key) {
        const auto at = key.find('\n');
        return std::make_pair(q(key.substr(0, at)), q(key.substr(at + 1)));
    };
    // Stays "N/A" when no claim has two different codes; otherwise it is the front of the list
    // sorted by count.
    QString most_common = QStringLiteral("N/A");
    if (!ordered.empty()) {
        const auto [first, second] = split(ordered.front().key);
        most_common = first + QStringLiteral(" + ") + second;
    }
    Story story(m_generator, sheet, QStringLiteral("Procedure Pair Analysis"),
                QStringLiteral("CPT Codes Commonly Billed Together"), range);
    story.summary({{QStringLiteral("Total Claims Analyzed"), count_text(sheet.size())},
                   {QStringLiteral("Unique Procedure Pairs Found"), count_text(pairs.size())},
                   {QStringLiteral("Most Common Pair"), most_common}},
                  inches({3, 2.5}));
    // Has to return before the table, but after the summary, which is wanted in either case.
    if (ordered.empty()) {
        story.body(QStringLiteral("No procedure pairs found. Claims may have single procedures."));
        return story.finish(path);
    }
    std::vector<QStringList> rows;
    for (size_t k = 0; k < ordered.size() && k < 50; ++k) {
        const auto [first, second] = split(ordered[k].key);
        // The share is of all claims, those with one code included. Since a pair counts once per
        // claim it cannot go above 100%.
        rows.push_back({first, second, count_text(ordered[k].count),
                        ReportFormat::percent(double(ordered[k].count), double(sheet.size()))});
    }
    story.section(QStringLiteral("Most Common Procedure Pairs (All)"));
    story.table(inches({1.5, 1.5, 1.8, 1.2}),
                {QStringLiteral("CPT 1"), QStringLiteral("CPT 2"), QStringLiteral("Times Billed Together"),
                 QStringLiteral("% of Claims")},
                std::move(rows));
    return story.finish(path);
}

// Groups service lines by the place code of Box 24B and puts a description next to it.
ReportOutcome CatalogueReports::generate_pos_report(const Json& claims, const QString& path, const QString& range) const
{
    static const std::unordered_map<std::string, const char*> descriptions = {
        {"11", "Office"},          {"12", "Home"},     {"21", "Inpatient Hospital"}, {"22", "Outpatient Hospital"},
        {"23", "Emergency Room"},  {"24", "ASC"},      {"31", "Skilled Nursing"},    {"32", "Nursing Facility"},
        {"81", "Independent Lab"}};
    ClaimSheet sheet(claims);
    Groups places;
    long long services = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        for (int line = 1; line <= 6; ++line) {
            const std::string pos = text::trimmed(sheet.value(i, line_key("box24b_pos_", line)));
            // Lines without a place code are left out of both the services and the charges, so
            // every share refers to lines that have one.
            if (pos.empty())
                continue;
            places.add(pos, sheet.line_cents(i, line));
            ++services;
        }
    }
    Story story(m_generator, sheet, QStringLiteral("Place of Service Report"),
                QStringLiteral("Facility Type Distribution (Box 24B)"), range);
    story.summary({{QStringLiteral("Total Services"), count_text(services)},
                   {QStringLiteral("Unique POS Codes"), count_text(places.size())},
                   {QStringLiteral("Total Charges"), money(sum_cents(places))}});
    std::vector<QStringList> rows;
    // Ordered by number of services and not limited: every place code found gets a row.
    for (const Group& g : places.by_count()) {
        const auto found = descriptions.find(g.key);
        // A code that is not in the table is still listed under its own number, with "Other" as
        // its description.
        rows.push_back({q(g.key), QString::fromLatin1(found == descriptions.end() ? "Other" : found->second),
                        count_text(g.count), money(g.cents), ReportFormat::percent(double(g.count), double(services))});
    }
    story.section(QStringLiteral("By Place of Service"));
    story.table(inches({0.6, 1.8, 0.8, 1.3, 0.8}),
                {QStringLiteral("POS"), QStringLiteral("Description"), QStringLiteral("Count"), QStringLiteral("Charges"),
                 QStringLiteral("%")},
                std::move(rows));
    return story.finish(path);
}

// Ranks procedure codes by the sum of their line charges. Revenue here means what was billed on
// the lines; postings play no part.
ReportOutcome CatalogueReports::generate_revenue_by_cpt_report(const Json& claims, const QString& path,
                                                               const QString& range) const
{
    ClaimSheet sheet(claims);
    long long services = 0;
    const Groups codes = procedure_groups(sheet, &services);
    // Only lines with a procedure code are in these groups, so charges on lines without one are
    // not part of the total.
    const long long revenue = sum_cents(codes);
    const std::vector<Group> ordered = codes.by_cents();
    Story story(m_generator, sheet, QStringLiteral("Revenue by CPT Code Report"),
                QStringLiteral("Procedures Generating Most Revenue"), range);
    story.summary({{QStringLiteral("Total Revenue"), money(revenue)},
                   {QStringLiteral("Unique CPT Codes"), count_text(codes.size())},
                   {QStringLiteral("Top Revenue CPT"), ordered.empty() ? QStringLiteral("N/A") : q(ordered.front().key)}});
    std::vector<QStringList> rows;
    for (size_t k = 0; k < ordered.size() && k < 50; ++k) {
        const Group& g = ordered[k];
        // The average is rounded to the nearest cent: 3 services for 100.00 show 33.33.
        rows.push_back({q(g.key), money(g.cents), count_text(g.count),
                        money(g.count ? std::llround(double(g.cents) / double(g.count)) : 0),
                        ReportFormat::percent(double(g.cents), double(revenue))});
    }
    story.section(QStringLiteral("All CPT Codes by Revenue"));
    story.table(inches({1.2, 1.3, 0.8, 1.2, 1}),
                {QStringLiteral("CPT Code"), QStringLiteral("Revenue"), QStringLiteral("Count"), QStringLiteral("Avg/Service"),
                 QStringLiteral("% of Total")},
                std::move(rows));
    return story.finish(path);
}

// Finds the modifier of each service line, from its own field or from the code, and shows which
// procedures it was used with.
ReportOutcome CatalogueReports::generate_modifier_report(const Json& claims, const QString& path,
                                                         const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups modifiers;
    // For each modifier, the distinct procedure codes in the order they were met.
    std::unordered_map<std::string, std::vector<std::string>> codes_of;
    long long services = 0, modified = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        for (int line = 1; line <= 6; ++line) {
            const std::string procedure = sheet.value(i, line_key("box24d_cpt_", line));
            // Lines without a procedure are no services here, so a modifier standing alone on a
            // line is not counted.
            if (procedure.empty())
                continue;
            ++services;
            std::string modifier = sheet.first_of(i, {line_key("box24d_modifier_", line), line_key("box24d_mod_", line)});
            // The modifier's own fields come first; the text after the first dash is used only
            // when they are empty. "99213-25" gives "25", and "99213-25-59" gives "25-59" as one
            // modifier.
            if (modifier.empty() && procedure.find('-') != std::string::npos)
                modifier = procedure.substr(procedure.find('-') + 1);
            // Trimmed and upper-cased so that "lt" and "LT" are one modifier. Text that was only
            // spaces becomes empty and is dropped by the next test.
            modifier = text::upper(text::trimmed(modifier));
            if (modifier.empty())
                continue;
            ++modified;
            modifiers.add(modifier, 0);
            // The reference spares a second lookup and is safe to use here because nothing is
            // inserted into the map before the loop moves on.
            auto& codes = codes_of[modifier];
            const std::string code = procedure_code(procedure);
            if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
    }
    Story story(m_generator, sheet, QStringLiteral("Modifier Usage Report"),
                QStringLiteral("Analysis of CPT Modifiers (Box 24D)"), range);
    story.summary({{QStringLiteral("Total Services Analyzed"), count_text(services)},
                   {QStringLiteral("Services with Modifiers"), count_text(modified)},
                   {QStringLiteral("Modifier Usage Rate"),
                    ReportFormat::percent(double(modified), double(services), QStringLiteral("0%"))},
                   {QStringLiteral("Unique Modifiers Used"), count_text(modifiers.size())}});
    if (!modifiers.empty()) {
        std::vector<QStringList> rows;
        const std::vector<Group> ordered = modifiers.by_count();
        // Most used modifiers first. Their share is of the services with a modifier, while the
        // rate in the summary is of all services.
        for (size_t k = 0; k < ordered.size() && k < 50; ++k) {
            const auto& codes = codes_of[ordered[k].key];
            QStringList shown;
            // Shows the first three codes met with this modifier.
            for (size_t c = 0; c < codes.size() && c < 3; ++c)
                shown << q(codes[c]);
            rows.push_back({q(ordered[k].key), count_text(ordered[k].count),
                            ReportFormat::percent(double(ordered[k].count), double(modified)),
                            shown.join(QStringLiteral(", "))});
        }
        story.section(QStringLiteral("Modifier Usage Detail"));
        story.table(inches({1, 1, 1.2, 2.8}),
                    {QStringLiteral("Modifier"), QStringLiteral("Count"), QStringLiteral("% of Modified"),
                     QStringLiteral("Common CPTs")},
                    std::move(rows));
    }
    return story.finish(path);
}

// Adds up the units of Box 24G per procedure code, with the average and the largest single line.
ReportOutcome CatalogueReports::generate_units_report(const Json& claims, const QString& path,
                                                      const QString& range) const
{
    ClaimSheet sheet(claims);
    struct Units {
        long long total = 0, services = 0, largest = 0;
    };
    // Used only to remember the order in which codes first appear, which the hash map next to it
    // does not keep. The stable sort later falls back on it for equal totals.
    Groups order;
    std::unordered_map<std::string, Units> by_code;
    long long total_units = 0, services = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        for (int line = 1; line <= 6; ++line) {
            const std::string code = procedure_code(sheet.value(i, line_key("box24d_cpt_", line)));
            if (code.empty())
                continue;
            // A line counts as one unit when its units field is empty or cannot be read.
            long long units = 1;
            const std::string text = sheet.first_of(i, {line_key("box24g_units_", line), line_key("box24g_days_units_", line)});
            // Commas are removed before reading, so "1,200" becomes 1200.
            QString cleaned = q(text);
            cleaned.remove(QLatin1Char(','));
            bool ok = false;
            const double read = cleaned.trimmed().toDouble(&ok);
            if (ok && std::isfinite(read) && std::fabs(read) < 1e15)
                units = (long long)std::trunc(read);
            order.at(code);
            Units& entry = by_code[code];
            // The first line of a code sets the maximum outright, so it is a value that really
            // occurred and not the initial 0. This only works while services still holds the count
            // before this line.
            entry.largest = entry.services ? std::max(entry.largest, units) : units;
            entry.total += units;
            entry.services += 1;
            total_units += units;
            ++services;
        }
    }
    std::vector<std::pair<std::string, Units>> ordered;
    // Every key in order was also put into by_code in the same pass, so the lookup always finds
    // existing figures.
    for (const Group& g : order.in_order())
        ordered.emplace_back(g.key, by_code[g.key]);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second.total > b.second.total; });
    Story story(m_generator, sheet, QStringLiteral("Units Analysis Report"),
                QStringLiteral("Service Units Patterns (Box 24G)"), range);
    story.summary({{QStringLiteral("Total Units Billed"), count_text(total_units)},
                   {QStringLiteral("Unique CPT Codes"), count_text((long long)ordered.size())},
                   {QStringLiteral("Avg Units per Service"),
                    services ? ReportFormat::one_decimal(double(total_units) / double(services)) : QStringLiteral("0")}});
    std::vector<QStringList> rows;
    for (size_t k = 0; k < ordered.size() && k < 50; ++k) {
        const Units& u = ordered[k].second;
        // No check for zero is needed: a code only gets here through a line that raised its
        // services to at least 1.
        rows.push_back({q(ordered[k].first), count_text(u.total), count_text(u.services),
                        ReportFormat::one_decimal(double(u.total) / double(u.services)), count_text(u.largest)});
    }
    story.section(QStringLiteral("Units by CPT Code (All)"));
    story.table(inches({1.5, 1.2, 1, 1, 1}),
                {QStringLiteral("CPT Code"), QStringLiteral("Total Units"), QStringLiteral("Services"),
                 QStringLiteral("Avg Units"), QStringLiteral("Max Units")},
                std::move(rows));
    return story.finish(path);
}

// Counts the codes of Box 21 over all claims. The figures are entries, so one claim can add
// several.
ReportOutcome CatalogueReports::generate_diagnosis_report(const Json& claims, const QString& path,
                                                          const QString& range) const
{
    // The keys exist in a numbered and a lettered form, _1 to _12 and _a to _l, which makes 24.
    // They are the same for every claim, so they are built once.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (int n = 1; n <= 12; ++n)
            made.push_back("box21_diagnosis_" + std::to_string(n));
        for (int l = 0; l < 12; ++l)
            made.push_back(std::string("box21_diagnosis_") + kLetters[l]);
        return made;
    }();
    ClaimSheet sheet(claims);
    Groups codes;
    long long entries = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        for (const std::string& key : keys) {
            // Trimmed and upper-cased so that "e11.9" and "E11.9" are one code; dots are kept as
            // written.
            const std::string code = text::upper(text::trimmed(sheet.value(i, key)));
            if (code.empty())
                continue;
            codes.add(code, 0);
            ++entries;
        }
    }
    const std::vector<Group> ordered = codes.by_count();
    Story story(m_generator, sheet, QStringLiteral("Diagnosis Code Analysis"),
                QStringLiteral("ICD-10 Code Distribution (Box 21)"), range);
    story.summary({{QStringLiteral("Total Diagnosis Entries"), count_text(entries)},
                   {QStringLiteral("Unique ICD-10 Codes"), count_text(codes.size())},
                   {QStringLiteral("Most Common"), ordered.empty() ? QStringLiteral("N/A") : q(ordered.front().key)}});
    std::vector<QStringList> rows;
    // The share is of all diagnosis entries, not of claims: a code entered 20 times among 400
    // entries shows 5%.
    for (size_t k = 0; k < ordered.size() && k < 50; ++k)
        rows.push_back({q(ordered[k].key), count_text(ordered[k].count),
                        ReportFormat::percent(double(ordered[k].count), double(entries))});
    story.section(QStringLiteral("All Diagnosis Codes"));
    story.table(inches({2, 1.5, 1.5}), {QStringLiteral("ICD-10 Code"), QStringLiteral("Count"), QStringLiteral("% of Total")},
                std::move(rows));
    return story.finish(path);
}

// Counts claims by sex, age group and state. It goes by claim, so a patient with three claims is
// counted three times.
ReportOutcome CatalogueReports::generate_patient_demographics_report(const Json& claims, const QString& path,
                                                                     const QString& range) const
{
    ClaimSheet sheet(claims);
    Groups sexes, ages, states;
    // Created up front so the rows come in this order and not in the order the claims happen to
    // bring; groups without a claim are dropped when the rows are made.
    for (const char* s : {"M", "F", "Unknown"})
        sexes.at(s);
    for (const char* a : {"0-17", "18-35", "36-50", "51-65", "65+", "Unknown"})
        ages.at(a);
    for (size_t i = 0; i < sheet.size(); ++i) {
        const std::string sex = text::upper(sheet.first_of(i, {"box3_patient_sex", "box3_sex"}));
        // Accepts the letter or the whole word in any case; everything else, an empty box
        // included, is "Unknown".
        sexes.add(sex == "M" || sex == "MALE" ? "M" : sex == "F" || sex == "FEMALE" ? "F" : "Unknown", 0);
        const std::string state = text::upper(text::trimmed(sheet.first_of(i, {"box5_patient_state", "box5_state"})));
        // A claim without a state adds no "Unknown" here. As the shares are taken of all claims,
        // the state table can add up to less than 100%.
        if (!state.empty())
            states.add(ReportFormat::cut(state, 2).toStdString(), 0);
        const auto dob = ReportFormat::service_date(sheet.first_of(i, {"box3_patient_dob", "box3_birth_date"}));
        std::string group = "Unknown";
        if (dob) {
            // Age in whole years of 365 days, rounded down: 6,600 days divided by 365 is 18.08,
            // which gives 18.
            const long long years = (long long)std::floor(double(ReportFormat::days_from(*dob, m_generator.now())) / 365.0);
            // The tests run from the youngest limit up, so each needs only its upper bound: 18
            // fails the first, passes the second and is "18-35".
            group = years < 18 ? "0-17" : years < 36 ? "18-35" : years < 51 ? "36-50" : years < 65 ? "51-65" : "65+";
        }
        ages.add(group, 0);
    }
    const double n = double(sheet.size());
    // Shared by all three tables. It skips empty groups without using up the limit, and takes
    // shares of the number of claims.
    const auto rows_of = [n](const std::vector<Group>& groups, size_t limit) {
        std::vector<QStringList> rows;
        for (const Group& g : groups) {
            if (g.count > 0 && rows.size() < limit)
                rows.push_back({q(g.key), count_text(g.count), ReportFormat::percent(double(g.count), n)});
        }
        return rows;
    };
    Story story(m_generator, sheet, QStringLiteral("Patient Demographics Report"),
                QStringLiteral("Age, Gender, and Location Analysis"), range);
    story.section(QStringLiteral("Gender Distribution"));
    story.table(inches({2, 1.5, 1.5}), {QStringLiteral("Gender"), QStringLiteral("Count"), QStringLiteral("Percentage")},
                rows_of(sexes.in_order(), 3));
    story.section(QStringLiteral("Age Distribution"));
    story.table(inches({2, 1.5, 1.5}), {QStringLiteral("Age Group"), QStringLiteral("Count"), QStringLiteral("Percentage")},
                rows_of(ages.in_order(), 6));
    // With no state on any claim the section is left out, heading included.
    if (!states.empty()) {
        story.section(QStringLiteral("Top States (Top 10)"));
        story.table(inches({2, 1.5, 1.5}), {QStringLiteral("State"), QStringLiteral("Count"), QStringLiteral("Percentage")},
                    rows_of(states.by_count(), 50));
    }
    return story.finish(path);
}

// Sorts visit codes into new and established patients by fixed number ranges and compares how many
// there were and what they were billed at. Other codes are ignored.
ReportOutcome CatalogueReports::generate_new_established_report(const Json& claims, const QString& path,
                                                                const QString& range) const
{
    const auto in = [](const std::string& code, int from, int to) {
        // Five digits and nothing else. The check must come before stoi, which throws on text that
        // does not start with a number; a code like "J1885" is turned away here.
        if (code.size() != 5 || code.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int value = std::stoi(code);
        return value >= from && value <= to;
    };
    ClaimSheet sheet(claims);
    // An ordered map, so the codes print in ascending order without a sort.
    std::map<std::string, long long> new_codes, established_codes;
    long long new_visits = 0, established_visits = 0, new_cents = 0, established_cents = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        for (int line = 1; line <= 6; ++line) {
            const std::string code = procedure_code(sheet.value(i, line_key("box24d_cpt_", line)));
            // The ranges include both ends: 99205 is still a new visit, 99206 is in neither group.
            // None of the four ranges overlap, so the order of the two tests does not matter.
            if (in(code, 99202, 99205) || in(code, 99381, 99387)) {
                ++new_codes[code];
                ++new_visits;
                new_cents += sheet.line_cents(i, line);
            } else if (in(code, 99211, 99215) || in(code, 99391, 99397)) {
                ++established_codes[code];
                ++established_visits;
                established_cents += sheet.line_cents(i, line);
            }
        }
    }
    // Only the visits found above form the base, so the two shares make up 100% when there are
    // any: 30 new and 90 established give 25% and 75%.
    const double visits = double(new_visits + established_visits);
    Story story(m_generator, sheet, QStringLiteral("New vs Established Patients Report"),
                QStringLiteral("E/M Visit Type Analysis"), range);
    story.section(QStringLiteral("Summary"));
    story.table(inches({2, 1.5, 1.5}), {QStringLiteral("Metric"), QStringLiteral("New Patients"), QStringLiteral("Established")},
                {{QStringLiteral("Visit Count"), count_text(new_visits), count_text(established_visits)},
                 {QStringLiteral("Total Charges"), money(new_cents), money(established_cents)},
                 {QStringLiteral("% of E/M Visits"), ReportFormat::percent(double(new_visits), visits, QStringLiteral("0%")),
                  ReportFormat::percent(double(established_visits), visits, QStringLiteral("0%"))}});
    // Prints a heading and table for one kind of visit, or nothing at all when no such code was
    // found.
    const auto code_table = [&story](const QString& title, const std::map<std::string, long long>& codes) {
        if (codes.empty())
            return;
        std::vector<QStringList> rows;
        for (const auto& [code, count] : codes)
            rows.push_back({q(code), count_text(count)});
        story.section(title);
        story.table(inches({2, 1.5}), {QStringLiteral("CPT Code"), QStringLiteral("Count")}, std::move(rows));
    };
    code_table(QStringLiteral("New Patient Codes"), new_codes);
    code_table(QStringLiteral("Established Patient Codes"), established_codes);
    return story.finish(path);
}

// Lists claims with at least one service line marked as an emergency in Box 24C.
ReportOutcome CatalogueReports::generate_emergency_claims_report(const Json& claims, const QString& path,
                                                                 const QString& range) const
{
    // Written in capitals because the field is upper-cased before the lookup, so "y" and "Yes"
    // match too. An empty field matches none of them.
    static const std::set<std::string> marks = {"X", "Y", "YES", "1", "TRUE"};
    ClaimSheet sheet(claims);
    std::vector<size_t> emergencies;
    long long cents = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        for (int line = 1; line <= 6; ++line) {
            if (marks.count(text::upper(sheet.value(i, line_key("box24c_emg_", line))))) {
                emergencies.push_back(i);
                // The charge of the whole claim is added, the lines without a mark included.
                cents += sheet.total_cents(i);
                // One marked line is enough. Going on would list the claim again and add its
                // charges once more for each further mark.
                break;
            }
        }
    }
    const long long n = (long long)sheet.size();
    Story story(m_generator, sheet, QStringLiteral("Emergency Claims Report"),
                QStringLiteral("Claims with EMG Indicator (Box 24C)"), range);
    story.summary({{QStringLiteral("Emergency Claims"), count_text((long long)emergencies.size())},
                   {QStringLiteral("Non-Emergency Claims"), count_text(n - (long long)emergencies.size())},
                   {QStringLiteral("Emergency %"),
                    ReportFormat::percent(double(emergencies.size()), double(n), QStringLiteral("0%"))},
                   {QStringLiteral("Total Emergency Charges"), money(cents)}});
    if (!emergencies.empty()) {
        std::vector<QStringList> rows;
        // The first 50 emergency claims in sheet order; the summary covers all of them.
        for (size_t k = 0; k < emergencies.size() && k < 50; ++k) {
            const size_t i = emergencies[k];
            rows.push_back({claim_name(sheet, i, 25), ReportFormat::cut_name(patient_text(sheet, i), 20),
                            q(sheet.value(i, "box24a_1_dos_from")), money(sheet.total_cents(i))});
        }
        story.section(QStringLiteral("Emergency Claims Detail"));
        story.table(inches({2, 1.8, 1.2, 1}),
                    {QStringLiteral("Claim"), QStringLiteral("Patient"), QStringLiteral("DOS"), QStringLiteral("Charges")},
                    std::move(rows));
    }
    return story.finish(path);
}

// Finds claims that agree in patient, first service date, first procedure and total charge, by
// turning these into one text and looking it up.
ReportOutcome CatalogueReports::generate_duplicate_check_report(const Json& claims, const QString& path,
                                                                const QString& range) const
{
    ClaimSheet sheet(claims);
    std::unordered_map<std::string, size_t> first_with;
    std::vector<std::pair<size_t, size_t>> duplicates;
    for (size_t i = 0; i < sheet.size(); ++i) {
        // Names are compared without regard to case or spaces, so "De La Cruz" and "DELACRUZ"
        // match.
        std::string person = text::lower(sheet.value(i, "box2_patient_last_name") + sheet.value(i, "box2_patient_first_name"));
        person.erase(std::remove(person.begin(), person.end(), ' '), person.end());
        // The other parts go in exactly as stored, so a date or amount written differently makes a
        // different signature. The bars keep neighbouring parts from running together.
        const std::string signature = person + "|" + sheet.value(i, "box24a_1_dos_from") + "|" +
                                      sheet.value(i, "box24d_cpt_1") + "|" + sheet.value(i, "box28_total_charge");
        // emplace does not replace an entry that is there, so later copies are all paired with the
        // first claim. Three equal claims give the pairs first-second and first-third: one
        // signature, two duplicates.
        const auto [it, added] = first_with.emplace(signature, i);
        if (!added)
            duplicates.emplace_back(it->second, i);
    }
    const long long n = (long long)sheet.size();
    Story story(m_generator, sheet, QStringLiteral("Duplicate Claims Check Report"),
                QStringLiteral("Potential Duplicate Submissions"), range);
    story.summary({{QStringLiteral("Total Claims Analyzed"), count_text(n)},
                   {QStringLiteral("Unique Claim Signatures"), count_text((long long)first_with.size())},
                   {QStringLiteral("Potential Duplicates Found"), count_text((long long)duplicates.size())},
                   {QStringLiteral("Duplicate Rate"),
                    ReportFormat::percent(double(duplicates.size()), double(n), QStringLiteral("0%"))}});
    // Without duplicates the report ends after the summary with one sentence; the table would have
    // no rows.
    if (duplicates.empty()) {
        story.body(QStringLiteral("No potential duplicates found!"));
        return story.finish(path);
    }
    story.section(QStringLiteral("Potential Duplicate Claims"));
    story.body(QStringLiteral("These claims have matching patient, DOS, CPT, and charges."));
    std::vector<QStringList> rows;
    for (size_t k = 0; k < duplicates.size() && k < 50; ++k)
        rows.push_back({claim_name(sheet, duplicates[k].first, 30), claim_name(sheet, duplicates[k].second, 30)});
    story.table(inches({3, 3}), {QStringLiteral("Original Claim"), QStringLiteral("Potential Duplicate")}, std::move(rows));
    return story.finish(path);
}

// Splits claims and their charges by whether Box 23 holds an authorization number.
ReportOutcome CatalogueReports::generate_authorization_report(const Json& claims, const QString& path,
                                                              const QString& range) const
{
    ClaimSheet sheet(claims);
    std::set<std::string> numbers;
    long long with = 0, with_cents = 0, without_cents = 0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const std::string auth = sheet.first_of(i, {"box23_prior_auth", "box23_prior_authorization"});
        // Tested with blank() so that a field of nothing but spaces counts as no authorization.
        if (!blank(auth)) {
            ++with;
            with_cents += sheet.total_cents(i);
            // A set keeps each number once. Trimming and upper-casing first makes "a123 " and
            // "A123" the same, so one authorization used on five claims counts as one.
            numbers.insert(text::upper(text::trimmed(auth)));
        } else {
            without_cents += sheet.total_cents(i);
        }
    }
    const long long n = (long long)sheet.size();
    Story story(m_generator, sheet, QStringLiteral("Authorization Report"),
                QStringLiteral("Prior Authorization Tracking (Box 23)"), range);
    story.summary({{QStringLiteral("Total Claims"), count_text(n)},
                   {QStringLiteral("Claims with Authorization"), count_share(with, n)},
                   {QStringLiteral("Claims without Authorization"), count_share(n - with, n)},
                   {QStringLiteral("Charges with Auth"), money(with_cents)},
                   {QStringLiteral("Charges without Auth"), money(without_cents)},
                   {QStringLiteral("Unique Auth Numbers"), count_text((long long)numbers.size())}});
    return story.finish(path);
}

// Has two parts: a forecast from fields missing on the claims, and the denials that were really
// posted.
ReportOutcome CatalogueReports::generate_denial_reasons_report(const Json& claims, const QString& path,
                                                               const QString& range) const
{
    using Part = ClaimCompleteness::Part;
    static const std::pair<const char*, Part> checks[] = {
        {"Missing NPI", Part::BillingNpi},         {"Missing Diagnosis", Part::Diagnosis},
        {"Missing DOS", Part::ServiceDate},        {"Missing Charges", Part::Charges},
        {"Missing Patient Info", Part::PatientName}, {"Missing Insurance Info", Part::InsuredId}};
    ClaimSheet sheet(claims);
    Groups issues;
    for (size_t i = 0; i < sheet.size(); ++i) {
        const ClaimCompleteness claim = completeness(sheet, i);
        for (const auto& [label, part] : checks) {
            // A claim is counted once under each issue it has, so it can appear in several rows
            // and the shares may add up to more than 100%.
            if (claim.missing(part))
                issues.add(label, 0);
        }
    }
    Story story(m_generator, sheet, QStringLiteral("Denial Reasons Report"),
                QStringLiteral("Analysis of Common Denial Patterns"), range);
    story.section(QStringLiteral("Potential Denial Risk Analysis"));
    story.body(QStringLiteral("Claims with missing required fields are at higher risk of denial."));
    story.spacer(0.2);
    // A group exists only after a claim missed the part, so an empty list means that none of the
    // six checks failed anywhere.
    if (issues.empty()) {
        story.body(QStringLiteral("No potential issues found - all claims have complete data!"));
    } else {
        std::vector<QStringList> rows;
        for (const Group& g : issues.by_count())
            rows.push_back({q(g.key), count_text(g.count), ReportFormat::percent(double(g.count), double(sheet.size()))});
        story.table(inches({2.5, 1.5, 1.5}),
                    {QStringLiteral("Issue"), QStringLiteral("Claims Affected"), QStringLiteral("% of Total")},
                    std::move(rows));
    }
    // Added whatever the forecast shows, because posted denials come from the postings and the
    // period and not from the claim fields.
    PostingSections::add_posted_denials(story, PostingActivity(m_postings, m_period, claim_names(sheet)), m_period);
    return story.finish(path);
}

// Runs six checks on every claim and reports the pass rate of each check and of all checks
// together.
ReportOutcome CatalogueReports::generate_billing_audit_report(const Json& claims, const QString& path,
                                                              const QString& range) const
{
    ClaimSheet sheet(claims);
    // In the same order as failed below: position c names the check, its result and its counter.
    // The three have to be changed together.
    const char* const labels[] = {"Missing Billing NPI",     "Missing Diagnosis Codes", "Missing Charges",
                                  "Missing Date of Service", "Missing Patient Name",    "Missing Insurance ID"};
    long long issues[6] = {};
    for (size_t i = 0; i < sheet.size(); ++i) {
        using Part = ClaimCompleteness::Part;
        const ClaimCompleteness claim = completeness(sheet, i);
        const bool failed[6] = {claim.missing(Part::BillingNpi),  claim.missing(Part::Diagnosis),
                                claim.missing(Part::Charges),     claim.missing(Part::ServiceDate),
                                claim.missing(Part::PatientName), claim.missing(Part::InsuredId)};
        for (int c = 0; c < 6; ++c)
            issues[c] += failed[c] ? 1 : 0;
    }
    const long long n = (long long)sheet.size();
    long long all_issues = 0;
    std::vector<QStringList> rows;
    for (int c = 0; c < 6; ++c) {
        all_issues += issues[c];
        // The rate is of claims that passed: 3 issues in 12 claims give 75%. Checks without issues
        // keep their row, unlike in the missing data report.
        rows.push_back({QString::fromLatin1(labels[c]), count_text(issues[c]),
                        ReportFormat::percent(double(n - issues[c]), double(n))});
    }
    // Six checks per claim form the base. With 10 claims and 6 issues it is 54 of 60, or 90.0%.
    // Without claims the rate is 0, since there is nothing to divide by.
    const double overall = n ? double(6 * n - all_issues) / double(6 * n) * 100.0 : 0.0;
    Story story(m_generator, sheet, QStringLiteral("Billing Compliance Audit"),
                QStringLiteral("Review of billing practices and compliance indicators"), range);
    story.section(QStringLiteral("Summary"));
    story.table(inches({2.5, 1.5, 1.5}),
                {QStringLiteral("Audit Check"), QStringLiteral("Issues Found"), QStringLiteral("Compliance Rate")},
                std::move(rows));
    story.paragraph(QStringLiteral("Overall Compliance Rate: %1%").arg(ReportFormat::one_decimal(overall)),
                    ReportStyles::SectionHeader());
    story.paragraph(QStringLiteral("Total Claims Audited: %1").arg(n), ReportStyles::ReportSubtitle());
    story.paragraph(QStringLiteral("Total Issues Found: %1").arg(all_issues), ReportStyles::ReportSubtitle());
    return story.finish(path);
}

// Scores each claim by how many of ten parts it holds, then reports the average, the spread of
// scores and the claims with the lowest ones.
ReportOutcome CatalogueReports::generate_claim_accuracy_report(const Json& claims, const QString& path,
                                                               const QString& range) const
{
    ClaimSheet sheet(claims);
    // Sizes the table of checks and is the base of every score, so it must equal the number of
    // checks listed below. With a larger value the entries left over would fail on every claim.
    constexpr int kChecks = 10;
    struct Scored {
        size_t index;
        int score;
        QStringList issues;
    };
    std::vector<Scored> scored;
    for (size_t i = 0; i < sheet.size(); ++i) {
        using Part = ClaimCompleteness::Part;
        const ClaimCompleteness claim = completeness(sheet, i);
        // Each text names the problem, while the flag next to it says that the part is there; the
        // text is used only when the flag is false.
        const std::pair<bool, const char*> checks[kChecks] = {
            {claim.holds(Part::PatientName), "No patient name"},  {claim.holds(Part::InsuredId), "No insurance ID"},
            {claim.holds(Part::BillingNpi), "No billing NPI"},    {claim.holds(Part::ServiceDate), "No DOS"},
            {claim.holds(Part::Diagnosis), "No diagnosis"},       {claim.holds(Part::Procedure), "No CPT codes"},
            {claim.holds(Part::Charges), "No charges"},           {claim.holds(Part::TaxId), "No tax ID"},
            {claim.holds(Part::Account), "No account #"},         {claim.holds(Part::PatientBirthDate), "No DOB"}};
        Scored entry{i, 0, {}};
        for (const auto& [passed, issue] : checks) {
            if (passed)
                ++entry.score;
            else
                entry.issues << QString::fromLatin1(issue);
        }
        scored.push_back(entry);
    }
    const long long n = (long long)scored.size();
    long long perfect = 0, attention = 0, sum = 0;
    long long bands[5] = {};
    for (const Scored& s : scored) {
        // Whole numbers are enough: with ten checks a score of 7 is exactly 70, and the scores
        // move in steps of 10.
        const int percent = s.score * 100 / kChecks;
        sum += percent;
        perfect += s.score == kChecks ? 1 : 0;
        // 70 itself is not below the line, so a claim needs attention from four failed checks on.
        attention += percent < 70 ? 1 : 0;
        // Picks the index of the band from the top down, in the order of band_names: 80 fails the
        // first test, passes the second and goes to index 1.
        bands[percent >= 90 ? 0 : percent >= 80 ? 1 : percent >= 70 ? 2 : percent >= 60 ? 3 : 4] += 1;
    }
    // Like count_share, but it always adds the percentage, even when there are no claims.
    const auto share = [n](long long k) { return QStringLiteral("%1 (%2)").arg(k).arg(ReportFormat::percent(double(k), double(n))); };
    Story story(m_generator, sheet, QStringLiteral("Claim Accuracy Report"),
                QStringLiteral("Analysis of claim data completeness and accuracy"), range);
    story.summary({{QStringLiteral("Total Claims Analyzed"), count_text(n)},
                   {QStringLiteral("Average Accuracy Score"),
                    ReportFormat::one_decimal(n ? double(sum) / double(n) : 0.0) + QLatin1Char('%')},
                   {QStringLiteral("Perfect Claims (100%)"), share(perfect)},
                   {QStringLiteral("Claims Needing Attention (<70%)"), share(attention)}});
    const char* const band_names[] = {"90-100%", "80-89%", "70-79%", "60-69%", "Below 60%"};
    std::vector<QStringList> rows;
    // All five bands are printed, empty ones too, so the table keeps the same shape from report to
    // report.
    for (int b = 0; b < 5; ++b)
        rows.push_back({QString::fromLatin1(band_names[b]), count_text(bands[b]),
                        ReportFormat::percent(double(bands[b]), double(n))});
    story.section(QStringLiteral("Score Distribution"));
    story.table(inches({2, 1.5, 1.5}), {QStringLiteral("Score Range"), QStringLiteral("Count"), QStringLiteral("% of Total")},
                std::move(rows));
    if (attention > 0) {
        // Lowest score first, equal scores in sheet order. The figures above are already taken, so
        // reordering the list here changes none of them.
        std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score < b.score; });
        std::vector<QStringList> lowest;
        for (size_t k = 0; k < scored.size() && k < 50; ++k) {
            const Scored& s = scored[k];
            // A score of 6 reads "6/10 (60%)". Next to it come the first three issues, in the
            // order of the checks, with the joined text held to 50 by cut.
            lowest.push_back({claim_name(sheet, s.index, 30),
                              QStringLiteral("%1/%2 (%3%)").arg(s.score).arg(kChecks).arg(s.score * 100 / kChecks),
                              ReportFormat::cut(s.issues.mid(0, 3).join(QStringLiteral(", ")), 50)});
        }
        story.section(QStringLiteral("Claims Needing Attention (All)"));
        story.table(inches({2.5, 1.5, 3}), {QStringLiteral("Claim"), QStringLiteral("Score"), QStringLiteral("Issues")},
                    std::move(lowest));
    }
    return story.finish(path);
}
