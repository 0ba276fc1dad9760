/*
 * Answers chat questions about the practice's claims, postings and receivables as marked-up text,
 * usually with a PDF report beside it. answer() has topic() pick a topic from the message and runs
 * the Impl method listed under it, or gives a help text. Grouped answers collect figures in a
 * Tally, sort the groups, print the first ones and hand them to ReportGenerator; claim-list
 * answers search, print up to ten claims and report on the full list. Amounts are kept in whole
 * cents and become dollars in the report's JSON. A written report leaves its path in
 * m_last_report_path, shared by the methods; a failed one leaves the earlier path there.
 */
#include "assistant/answers/PracticeDataAnswers.h"

#include "assistant/answers/AnswerLines.h"
#include "assistant/answers/PracticeClaims.h"
#include "assistant/answers/PracticeData.h"
#include "assistant/routing/MessageText.h"
#include "common/TimeStamp.h"
#include "common/paths.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportMoney.h"
#include "billing/PostingsReader.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// The match is case-sensitive and the phrases below are in lower case, so `m` has to arrive
// lower-cased. A phrase also matches inside a longer word or number: "90" is found in "190".
bool has_any(const QString& m, std::initializer_list<const char*> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(), [&](const char* p) { return m.contains(QLatin1String(p)); });
}

// Takes whole cents, not dollars: 1999 stands for 19.99.
QString money(long long cents) { return ReportMoney::format(cents); }

// Returns a reference into `claim`, or to a shared empty object when the claim has no object under
// `data`. The reference must not be kept longer than the claim, which for a visited claim means
// until the visit returns.
const Json& data_of(const Json& claim)
{
    // Static because the function returns a reference; a local object would be gone by the time
    // the caller reads it.
    static const Json empty = Json::object();
    if (!claim.is_object())
        return empty;
    const auto found = claim.find("data");
    return found != claim.end() && found->is_object() ? *found : empty;
}

// Non-objects, missing keys and null read as empty text. A value that is not a string comes back
// as its JSON text, so the number 45 gives "45" and can still serve as a group label.
QString text_of(const Json& record, const char* key)
{
    if (!record.is_object())
        return QString();
    const auto found = record.find(key);
    if (found == record.end() || found->is_null())
        return QString();
    return QString::fromStdString(found->is_string() ? found->get<std::string>() : found->dump());
}

// Reads a dollar amount stored as a number or as text and gives whole cents. Missing, non-finite
// and other kinds of value count as 0, so one bad record adds nothing to a sum instead of stopping
// the answer.
long long amount_cents(const Json& record, const char* key)
{
    if (!record.is_object() || !record.contains(key))
        return 0;
    const Json& value = record[key];
    if (value.is_number()) {
        const double amount = value.get<double>();
        // Rounded, not truncated, because the product can fall just short in binary: 19.99 * 100
        // comes out slightly below 1999 and truncation would lose a cent. The finite check comes
        // first as llround has no usable result for infinity or NaN.
        return std::isfinite(amount) ? std::llround(amount * 100.0) : 0;
    }
    return value.is_string() ? ReportMoney::cents_or_zero(value.get<std::string>()) : 0;
}

// Reads a count. Unlike amount_cents it does not parse text, so the string "12" gives 0, and a
// fraction is cut off.
long long figure(const Json& record, const char* key)
{
    if (!record.is_object() || !record.contains(key) || !record[key].is_number())
        return 0;
    return static_cast<long long>(record[key].get<double>());
}

// A service line's units: empty counts 1, a decimal is truncated (2.7 gives 2), anything else 1.
long long parse_units(const std::string& text)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    if (trimmed.isEmpty())
        return 1;
    bool ok = false;
    const double units = trimmed.toDouble(&ok);
    return ok && std::isfinite(units) ? static_cast<long long>(units) : 1;
}

// A box value of a visited claim's data (PracticeData: box keys as the bridge reads them);
// empty when missing.
const std::string& box(const Json& data, const std::string& key)
{
    // Gives a missing or non-string value something to refer to, so callers get a reference
    // without a copy in both cases.
    static const std::string none;
    const auto found = data.find(key);
    return found != data.end() && found->is_string() ? found->get_ref<const std::string&>() : none;
}

// A trimmed copy, so a box holding nothing but blanks tests as empty. Use box() where the stored
// text has to stay exact.
QString box_text(const Json& data, const std::string& key)
{
    return QString::fromStdString(box(data, key)).trimmed();
}

// "{last}, {first}" without leading and trailing commas and blanks; `fallback` when nothing is left.
QString person(const Json& data, const char* last, const char* first, const char* fallback)
{
    // With one name missing the separator is left at an edge: "Doe" and "" join to "Doe, " and are
    // cut to "Doe". Two empty names join to ", ", which is cut to nothing, so the fallback is
    // used.
    QString name = QString::fromStdString(box(data, last)) + QStringLiteral(", ") +
                   QString::fromStdString(box(data, first));
    // Matches at both ends of the text and remove() takes out each match, so one call cleans both
    // sides while commas inside a name stay.
    static const QRegularExpression edges(QStringLiteral("^[\\s,]+|[\\s,]+$"));
    name.remove(edges);
    return name.isEmpty() ? QString::fromUtf8(fallback) : name;
}

// Claims without a provider name share one group instead of being dropped, so the groups still add
// up to the claims visited.
QString billing_provider(const Json& data)
{
    const QString name = box_text(data, "box33_billing_provider_name");
    return name.isEmpty() ? QStringLiteral("Unknown Provider") : name;
}

// The plan name wins over the coverage type boxes, which are looked at when the name is blank.
QString payer(const Json& data)
{
    const QString plan = box_text(data, "box11c_insurance_plan_name");
    if (!plan.isEmpty())
        return plan;
    // The first entry with a non-blank value decides, so the table order matters when several are
    // filled: Medicare and Other together give "Medicare".
    static const std::pair<const char*, const char*> kTypes[] = {
        {"box1_medicare", "Medicare"}, {"box1_medicaid", "Medicaid"},   {"box1_tricare", "TRICARE"},
        {"box1_champva", "CHAMPVA"},   {"box1_group_health_plan", "Group Health Plan"},
        {"box1_feca", "FECA"},         {"box1_other", "Other"}};
    for (const auto& [key, label] : kTypes)
        if (!box_text(data, key).isEmpty())
            return QString::fromLatin1(label);
    return QStringLiteral("Unknown Payer");
}

// The code is compared as given, without trimming. One that is not in the table keeps its own
// group under its number: "02" gives "POS 02".
QString place_of_service_name(const QString& code)
{
    static const QHash<QString, QString> kNames = {
        {"11", "Office"},          {"12", "Home"},
        {"21", "Inpatient Hospital"}, {"22", "Outpatient Hospital"},
        {"23", "Emergency Room"},  {"24", "ASC"},
        {"31", "Skilled Nursing"}, {"32", "Nursing Facility"},
        {"41", "Ambulance Land"},  {"42", "Ambulance Air"},
        {"51", "Inpatient Psych"}, {"52", "Psych Facility"},
        {"53", "Community Mental Health"}, {"61", "Comp Inpatient Rehab"},
        {"62", "Comp Outpatient Rehab"}, {"65", "ESRD Facility"},
        {"71", "State/Local Health"}, {"72", "Rural Health Clinic"},
        {"81", "Independent Lab"}, {"99", "Other"}};
    const auto found = kNames.find(code);
    return found != kNames.end() ? *found : QStringLiteral("POS ") + code;
}

// Gives no date when createdAt is missing or cannot be parsed; callers must check before they use
// it.
std::optional<QDate> created_date(const Json& claim)
{
    if (!claim.is_object() || !claim.contains("createdAt"))
        return std::nullopt;
    const auto when = TimeStamp::parse_value(claim["createdAt"]);
    if (!when)
        return std::nullopt;
    return when->date();
}

// One group of a grouped answer: its label, a key that orders dated groups, and its figures.
struct Group {
    // Also the identity of the group: Tally finds groups by this exact text, so "Doe, Jane" and
    // "DOE, JANE" are two groups.
    QString label;
    // Set for months, weeks and days, and 0 in the other answers, which sort by their figures.
    qint64 order = 0;
    // Claims, service lines, modifier uses, diagnosis occurrences or postings, depending on the
    // answer that counts.
    long long count = 0;
    long long cents = 0;
    // Filled by units(); stays 0 in the other answers.
    long long units = 0;
    // Rounded to a whole cent: 1000 cents over 3 claims give 333. A group without a count gives 0
    // instead of dividing by zero.
    long long average() const { return count ? std::llround(static_cast<double>(cents) / count) : 0; }
};

// Groups in order of first appearance.
class Tally final {
public:
    // Finds the group with this label or adds it. The reference points into the vector, and a
    // later call that adds a group may move the elements, so finish with one group before asking
    // for the next. `order` is stored when the group is added and ignored for one that exists.
    Group& at(const QString& label, qint64 order = 0)
    {
        const auto found = m_index.constFind(label);
        if (found != m_index.constEnd())
            return m_groups[*found];
        // The index entry is made before the push because the vector's present size is the
        // position the new group will take.
        m_index.insert(label, static_cast<int>(m_groups.size()));
        m_groups.push_back(Group{label, order});
        return m_groups.back();
    }
    // Callers sort this vector in place. After that the positions in m_index no longer fit, so
    // at() must not be called again.
    std::vector<Group>& groups() { return m_groups; }

private:
    std::vector<Group> m_groups;
    // Position in m_groups by label. Positions are kept rather than pointers because the vector
    // may move its elements as it grows.
    QHash<QString, int> m_index;
};

using Groups = std::vector<Group>;
using PdfGroups = std::vector<std::pair<QString, Json>>;

// The sort is stable, so groups with equal keys keep their order of first appearance and the same
// data gives the same answer.
template <typename Key> void sort_descending(Groups& groups, Key key)
{
    std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) { return key(a) > key(b); });
}

// Turns groups into the label and figures pairs of the report, with cents divided into dollars
// here: 1999 becomes 19.99. `limit` keeps the leading groups, so the groups have to be sorted
// first.
PdfGroups pdf_groups(const Groups& groups, size_t limit = SIZE_MAX)
{
    PdfGroups out;
    for (size_t i = 0; i < groups.size() && i < limit; ++i)
        out.emplace_back(groups[i].label,
                         Json{{"count", groups[i].count}, {"charges", static_cast<double>(groups[i].cents) / 100.0}});
    return out;
}

// A failed report adds a line to the answer and does not replace it, so the figures already listed
// still reach the user.
void add_report_note(AnswerLines& a, const ReportOutcome& outcome, QString& last_report_path)
{
    if (outcome.ok()) {
        last_report_path = outcome.path;
        a.blank() << "**Report Generated!**" << "Click VIEW or Download above.";
    } else {
        a << QStringLiteral("Could not generate PDF: ") + outcome.error;
    }
}

// How one grouped answer differs from the others.
struct GroupedAnswer {
    // The answers fill this struct by position in braces. A field put in the middle would shift
    // the values in those calls; add new optional ones at the end with a default.
    const char* kind; // in the failure text
    // Passed to visit_recent_claims and named in the text for an empty window. Titles that mention
    // a period spell it out themselves, so change both together.
    int days;
    const char* chat_title;
    const char* pdf_title;
    const char* group_label;
    const char* description;
    // Said when no claims are stored at all; if some are stored outside the window,
    // none_in_window() says that instead.
    const char* empty_text;
    // The number of group lines in the chat. It does not shorten the report.
    size_t shown;
    // Runs once for each visited claim. The claim is valid only during the call, so whatever is
    // needed later must be copied into the tally.
    std::function<void(const Json& claim, Tally& tally)> count;
    // Runs once, after the last claim; the head, the lines, the report and the tail then see the
    // sorted order.
    std::function<void(Groups& groups)> sort;
    // `index` counts from 0 in the sorted order.
    std::function<QString(const Group& group, size_t index)> line;
    // Lines between the title and the group lines (after the title's blank line).
    std::function<void(AnswerLines& a, const Groups& groups)> head;
    // Set when the report needs other figures or fewer groups than the default; left empty,
    // pdf_groups() takes all groups with their count and charges.
    std::function<PdfGroups(const Groups& groups)> pdf;
    // Lines after the group lines.
    std::function<void(AnswerLines& a, const Groups& groups)> tail = {};
    // With claims but no groups the answer says so and writes no report.
    bool no_report_when_empty = false;
};

// The unnamed index is there to fit the signature of GroupedAnswer::line.
QString claims_line(const Group& g, size_t)
{
    return QStringLiteral("- **%1**: %2 claims, %3").arg(g.label).arg(g.count).arg(money(g.cents));
}

// The returned function keeps the pointer and not the text, so `unit` must be a literal or live as
// long as that function.
std::function<QString(const Group&, size_t)> counted_line(const char* unit)
{
    return [unit](const Group& g, size_t) {
        return QStringLiteral("- **%1**: %2 %3, %4").arg(g.label).arg(g.count).arg(QLatin1String(unit), money(g.cents));
    };
}

// Used for postings as well, where the cents are posted amounts.
void by_charges(Groups& groups)
{
    sort_descending(groups, [](const Group& g) { return g.cents; });
}

// Descending order puts the newest month, week or day first.
void by_order(Groups& groups)
{
    sort_descending(groups, [](const Group& g) { return g.order; });
}

// The claim total: Box 28, else the sum of the line charges.
long long claim_cents(const Json& data)
{
    // PostingsReader decides how the total is made up and asks for the boxes by key through this
    // callback, which gives empty text for a missing one.
    return PostingsReader::billed_cents_of([&](const char* key) { return box(data, key); });
}

// One count per claim, the claim total as its charges, under the label the claim gives.
std::function<void(const Json&, Tally&)> per_claim(std::function<QString(const Json& data)> label)
{
    // `label` is captured by copy because the returned function is called after per_claim has
    // ended.
    return [label](const Json& claim, Tally& tally) {
        const Json& data = data_of(claim);
        Group& g = tally.at(label(data));
        g.count += 1;
        g.cents += claim_cents(data);
    };
}

// One count per claim, under a label (and order) taken from its creation date; undated claims
// are left out.
std::function<void(const Json&, Tally&)> per_claim_date(std::function<std::pair<QString, qint64>(const QDate&)> label)
{
    // An undated claim leaves no group but is still counted as visited by grouped(). If the window
    // holds undated claims alone, the answer shows its title without group lines and not the "no
    // claims" text.
    return [label](const Json& claim, Tally& tally) {
        const auto date = created_date(claim);
        if (!date)
            return;
        const auto [text, order] = label(*date);
        Group& g = tally.at(text, order);
        g.count += 1;
        g.cents += claim_cents(data_of(claim));
    };
}

using LineKeys = PracticeClaims::ServiceLineKeys;

// Calls `visit(data, line keys, code)` for each of the six service lines whose procedure code
// is non-empty.
template <typename Visit> void for_each_service_line(const Json& claim, Visit visit)
{
    // The procedure code decides whether a line counts: one with charges but no code is skipped.
    // Sums over lines can therefore be lower than the claim total used by per_claim. The visitor
    // gets the code already trimmed.
    const Json& data = data_of(claim);
    for (const LineKeys& line : PracticeClaims::service_lines()) {
        const QString code = box_text(data, line.code);
        if (!code.isEmpty())
            visit(data, line, code);
    }
}

// Charges that cannot be read count as 0; the line itself is still counted by the caller.
long long line_cents(const Json& data, const LineKeys& line)
{
    return PostingsReader::money_cents(box(data, line.charges)).value_or(0);
}

// The label is all that tells patients apart, so claims with the same last and first name fall
// into one group.
QString patient_label(const Json& data)
{
    return person(data, "box2_patient_last_name", "box2_patient_first_name", "Unknown Patient");
}

// Gives English month and day names whatever the language of the system, so labels match the
// English text around them.
const QLocale& c_locale()
{
    static const QLocale locale = QLocale::c();
    return locale;
}

} // namespace

// Made anew for each answer() call and holds nothing but the reference. As a nested type it can
// reach the private m_data, m_now and m_last_report_path of the owner.
struct PracticeDataAnswers::Impl {
    PracticeDataAnswers& self;

    // The same page header as the reports dialog writes: the shipped header logo when present.
    ReportGenerator generator() const
    {
        // The practice details are read again for each report, so a changed address shows in the
        // next one, while the time stays the one given to the constructor.
        return ReportGenerator(self.m_data.practice_details(), self.m_now, paths::ASSETS_DIR());
    }

    // The grouped report of an answer, and the note that tells where it went (or why not).
    template <typename Answer>
    void add_grouped_report(AnswerLines& a, const PdfGroups& groups, const Answer& answer)
    {
        // A template because GroupedAnswer and PostingAnswer are unrelated types; they must both
        // keep the field names pdf_title, group_label and description.
        add_report_note(a,
                        generator().generate_grouped_report(groups, QString::fromUtf8(answer.pdf_title),
                                                            QString::fromUtf8(answer.group_label),
                                                            QString::fromUtf8(answer.description)),
                        self.m_last_report_path);
    }

    // Both values go into a single arg() call, which fills the places in one pass, so a "%1"
    // inside the exception text is left alone.
    static QString report_error(const char* kind, const std::exception& error)
    {
        return QStringLiteral("❌ Error generating %1 report: %2").arg(QString::fromUtf8(kind),
                                                                      QString::fromUtf8(error.what()));
    }

    // What to say when no claim falls in the answer's window: that claims are stored outside it,
    // when they are, else `when_none_stored`.
    QString none_in_window(int days, const QString& when_none_stored)
    {
        // Callers come here after the window turned out empty, which is why the stored total can
        // be reported as older claims. An exception from this call ends in the catch of the
        // calling answer.
        const Json statistics = self.m_data.get_claim_statistics();
        const auto total = statistics.find("total_claims");
        // A total that is missing or not a number counts as 0 and leads to the `when_none_stored`
        // text.
        const long long stored = total != statistics.end() && total->is_number() ? total->get<long long>() : 0;
        if (stored <= 0)
            return when_none_stored;
        return QStringLiteral("No claims found in the last %1 days (%2 older claims are stored).").arg(days).arg(stored);
    }

    // The common path of the claim groupings: visit and count, sort, print title, head, lines and
    // tail, then write the report. What differs between the answers is in the struct.
    QString grouped(const GroupedAnswer& answer)
    {
        try {
            Tally tally;
            // Counted apart from the groups because a claim may add none, for instance when it has
            // no service line with a code. Zero claims and zero groups are answered differently
            // below.
            size_t claims = 0;
            self.m_data.visit_recent_claims(answer.days, [&](const Json& claim) {
                ++claims;
                answer.count(claim, tally);
            });
            if (claims == 0)
                return none_in_window(answer.days, QString::fromUtf8(answer.empty_text));
            Groups& groups = tally.groups();
            // Has to come after the last tally.at(), since sorting breaks the tally's index, and
            // before anything is printed.
            answer.sort(groups);
            AnswerLines a;
            a << answer.chat_title;
            a.blank();
            if (answer.head)
                answer.head(a, groups);
            // Only the chat is cut at `shown`; the report below is still given the groups beyond
            // it.
            for (size_t i = 0; i < groups.size() && i < answer.shown; ++i)
                a << answer.line(groups[i], i);
            if (answer.tail)
                answer.tail(a, groups);
            // The head has already run, so with this flag it is the head that must explain why
            // there are no lines.
            if (answer.no_report_when_empty && groups.empty())
                return a.text();
            add_grouped_report(a, answer.pdf ? answer.pdf(groups) : pdf_groups(groups), answer);
            return a.text();
        } catch (const std::exception& error) {
            // An exception from the store, the counting or the report replaces the whole answer
            // with this text; lines collected so far are dropped.
            return report_error(answer.kind, error);
        }
    }

    // Each claim adds once, with its full total, to one provider.
    QString provider()
    {
        return grouped({"provider", 365, "**Report: Charges by Provider**", "Charges by Provider", "Provider",
                        "Breakdown of charges by billing provider",
                        "No claims found in the database to generate a provider report.", 10,
                        per_claim(billing_provider), by_charges, claims_line, {}, {}});
    }

    // Counts service lines, not claims, and adds the line's own charge. A claim with two lines of
    // 99213 at 80.00 each gives 2 uses and 160.00.
    QString cpt()
    {
        auto count = [](const Json& claim, Tally& tally) {
            for_each_service_line(claim, [&](const Json& data, const LineKeys& line, const QString& code) {
                Group& g = tally.at(code);
                g.count += 1;
                g.cents += line_cents(data, line);
            });
        };
        return grouped({"CPT", 365, "**Report: Charges by CPT Code**", "Charges by CPT Code", "CPT Code",
                        "Breakdown of charges by procedure code",
                        "No claims found in the database to generate a CPT report.", 15, count, by_charges,
                        counted_line("uses"), {}, {}});
    }

    // The name differs from the free function payer on purpose: a member called payer would hide
    // it in the per_claim(payer) call below.
    QString payer_answer()
    {
        return grouped({"payer", 365, "**Report: Charges by Payer**", "Charges by Payer", "Payer",
                        "Breakdown of charges by insurance payer",
                        "No claims found in the database to generate a payer report.", 10, per_claim(payer),
                        by_charges, claims_line, {}, {}});
    }

    // Shares the claim total evenly among the claim's diagnosis codes, since charges belong to
    // service lines and not to diagnoses.
    QString diagnosis()
    {
        auto count = [](const Json& claim, Tally& tally) {
            const Json& data = data_of(claim);
            QStringList codes;
            for (const std::string& slot : PracticeClaims::diagnosis_slots()) {
                const QString code = box_text(data, slot);
                if (!code.isEmpty())
                    codes << code;
            }
            const long long total = claim_cents(data);
            // A total of 100.00 with three codes gives 3333.33 cents a code, rounded to 3333
            // below, so the three groups add up to 9999. The divisor is at least 1, which avoids
            // dividing by zero for a claim without codes; such a claim adds to no group.
            const double share = static_cast<double>(total) / std::max(1, codes.size());
            // A code that fills two slots of the same claim gets two shares and counts as two
            // occurrences.
            for (const QString& code : codes) {
                Group& g = tally.at(code);
                g.count += 1;
                g.cents += std::llround(share);
            }
        };
        return grouped({"diagnosis", 365, "**Report: Charges by Diagnosis**", "Charges by Diagnosis", "ICD-10 Code",
                        "Breakdown of charges by diagnosis code",
                        "No claims found in the database to generate a diagnosis report.", 15, count, by_charges,
                        counted_line("occurrences"), {}, {}});
    }

    // Works by service line, so one claim can add to several places. A line needs a procedure code
    // to be counted, but not a place code.
    QString place_of_service()
    {
        auto count = [](const Json& claim, Tally& tally) {
            for_each_service_line(claim, [&](const Json& data, const LineKeys& line, const QString&) {
                // Matched exactly as stored: " 11" is not the office.
                const QString code = QString::fromStdString(box(data, line.pos));
                Group& g = tally.at(place_of_service_name(code));
                g.count += 1;
                g.cents += line_cents(data, line);
            });
        };
        return grouped({"POS", 365, "**Report: Charges by Place of Service**", "Charges by Place of Service",
                        "Place of Service", "Breakdown of charges by service location",
                        "No claims found in the database to generate a POS report.", 10, count, by_charges,
                        counted_line("services"), {}, {}});
    }

    // Claims without a referring provider are kept under "No Referring Physician", so they remain
    // part of the breakdown.
    QString referring()
    {
        auto label = [](const Json& data) {
            return person(data, "box17_referring_provider_last_name", "box17_referring_provider_first_name",
                          "No Referring Physician");
        };
        return grouped({"referring physician", 365, "**Report: Charges by Referring Physician**",
                        "Charges by Referring Physician", "Referring Physician",
                        "Breakdown of charges by referring provider",
                        "No claims found in the database to generate a referring physician report.", 10,
                        per_claim(label), by_charges, claims_line, {}, {}});
    }

    // Grouped by the trimmed facility name, with the blank ones together under "Unknown Facility".
    QString facility()
    {
        auto label = [](const Json& data) {
            const QString name = box_text(data, "box32_service_facility_name");
            return name.isEmpty() ? QStringLiteral("Unknown Facility") : name;
        };
        return grouped({"facility", 365, "**Report: Charges by Service Facility**", "Charges by Service Facility",
                        "Facility", "Breakdown of charges by service facility location",
                        "No claims found in the database to generate a facility report.", 10, per_claim(label),
                        by_charges, claims_line, {}, {}});
    }

    QString patient_summary()
    {
        auto head = [](AnswerLines& a, const Groups& groups) {
            // The number of different patient labels in the whole window, not of the ten lines
            // shown. "Unknown Patient" counts as one when it occurs.
            a << QStringLiteral("**Total Patients:** %1").arg(groups.size());
            a.blank() << "**Top Patients by Charges:**";
        };
        return grouped({"patient", 365, "**Report: Patient Summary**", "Patient Summary", "Patient",
                        "Breakdown of claims and charges by patient",
                        "No claims found in the database to generate a patient report.", 10,
                        per_claim(patient_label), by_charges, claims_line, head, {}});
    }

    // Groups like patient_summary() but numbers the lines, and the report is a ranking too.
    QString top_patients()
    {
        auto line = [](const Group& g, size_t i) {
            return QStringLiteral("%1. **%2**: %3 claims, %4").arg(i + 1).arg(g.label).arg(g.count).arg(money(g.cents));
        };
        // The report is cut to the same 15 as the chat, unlike the other grouped answers, which
        // report the groups beyond the shown ones. Keep both numbers equal.
        return grouped({"top patients", 365, "**Report: Top Patients by Charges**", "Top Patients by Charges",
                        "Patient", "Ranked list of patients by total charges", "No claims found in the database.", 15,
                        per_claim(patient_label), by_charges, line, {},
                        [](const Groups& groups) { return pdf_groups(groups, 15); }});
    }

    QString monthly()
    {
        auto label = [](const QDate& date) {
            // Year times 12 plus month rises by one from month to month, also over the new year:
            // December 2024 gives 24300 and January 2025 gives 24301.
            return std::make_pair(c_locale().toString(date, QStringLiteral("MMMM yyyy")),
                                  static_cast<qint64>(date.year()) * 12 + date.month());
        };
        // A 365-day window that starts in mid-month touches 13 calendar months. The chat then
        // leaves out the oldest, which is still in the report.
        return grouped({"trends", 365, "**Report: Monthly Trends**", "Monthly Trends", "Month",
                        "Claims and charges by month", "No claims found in the database to generate a trends report.",
                        12, per_claim_date(label), by_order, claims_line, {}, {}});
    }

    // Goes through the four modifier boxes of each service line that has a code; blank ones are
    // passed over.
    QString modifiers()
    {
        auto count = [](const Json& claim, Tally& tally) {
            for_each_service_line(claim, [&](const Json& data, const LineKeys& line, const QString&) {
                for (const std::string& key : line.modifiers) {
                    const QString modifier = box_text(data, key);
                    if (modifier.isEmpty())
                        continue;
                    Group& g = tally.at(modifier);
                    g.count += 1;
                    // The full line charge goes to each modifier on the line. A 100.00 line with
                    // two modifiers adds 100.00 to both groups, so the groups can add up to more
                    // than was charged.
                    g.cents += line_cents(data, line);
                }
            });
        };
        // Speaks up when no modifier was found. It goes together with the last argument of the
        // call below, which ends the answer there without a report.
        auto head = [](AnswerLines& a, const Groups& groups) {
            if (groups.empty())
                a << "No modifiers found in claims data.";
        };
        return grouped({"modifier", 365, "**Report: Modifier Usage**", "Modifier Usage", "Modifier",
                        "Analysis of modifier usage across claims", "No claims found in the database.", 15, count,
                        [](Groups& g) { sort_descending(g, [](const Group& x) { return x.count; }); },
                        counted_line("uses"), head, {}, {}, true});
    }

    // Sums the billed units for each procedure code and ranks by them, not by charges.
    QString units()
    {
        auto count = [](const Json& claim, Tally& tally) {
            for_each_service_line(claim, [&](const Json& data, const LineKeys& line, const QString& code) {
                Group& g = tally.at(code);
                g.count += 1;
                g.units += parse_units(box(data, line.units));
                g.cents += line_cents(data, line);
            });
        };
        // The division needs no check for zero: a group comes into being with a service line, so
        // its count is at least 1.
        auto line = [](const Group& g, size_t) {
            return QStringLiteral("- **%1**: %2 total units, %3 claims, avg %4 units")
                .arg(g.label)
                .arg(g.units)
                .arg(g.count)
                .arg(ReportFormat::one_decimal(static_cast<double>(g.units) / g.count));
        };
        // Puts the units, not the number of lines, into the report's "count" figure, to match what
        // the chat ranks by.
        auto pdf = [](const Groups& groups) {
            PdfGroups out;
            for (const Group& g : groups)
                out.emplace_back(g.label, Json{{"count", g.units}, {"charges", static_cast<double>(g.cents) / 100.0}});
            return out;
        };
        return grouped({"units", 365, "**Report: Units of Service**", "Units of Service", "CPT Code",
                        "Analysis of service units by procedure code", "No claims found in the database.", 15, count,
                        [](Groups& g) { sort_descending(g, [](const Group& x) { return x.units; }); }, line, {}, pdf});
    }

    // Groups as provider() does, then shows and ranks by the average claim total in place of the
    // sum.
    QString average_charge()
    {
        auto head = [](AnswerLines& a, const Groups& groups) {
            long long claims = 0;
            long long cents = 0;
            for (const Group& g : groups) {
                claims += g.count;
                cents += g.cents;
            }
            // Taken from the sums and not from the providers' averages, which would weigh them
            // alike. One claim of 100.00 and three of 200.00 give 175.00, while the mean of the
            // two averages would be 150.00.
            const long long overall = claims ? std::llround(static_cast<double>(cents) / claims) : 0;
            a << QStringLiteral("**Overall Average:** %1 per visit").arg(money(overall))
              << QStringLiteral("**Total Claims:** %1").arg(claims)
              << QStringLiteral("**Total Charges:** %1").arg(money(cents));
            a.blank() << "**By Provider:**";
        };
        auto line = [](const Group& g, size_t) {
            return QStringLiteral("- **%1**: %2 avg (%3 visits)").arg(g.label, money(g.average())).arg(g.count);
        };
        // The report's "charges" figure holds the average here, so it must not be read as a sum.
        auto pdf = [](const Groups& groups) {
            PdfGroups out;
            for (const Group& g : groups)
                out.emplace_back(g.label,
                                 Json{{"count", g.count}, {"charges", static_cast<double>(g.average()) / 100.0}});
            return out;
        };
        return grouped({"average charge", 365, "**Report: Average Charge per Visit**", "Average Charge per Visit",
                        "Provider", "Average charge per visit by provider", "No claims found in the database.", 10,
                        per_claim(billing_provider),
                        [](Groups& g) { sort_descending(g, [](const Group& x) { return x.average(); }); }, line, head,
                        pdf});
    }

    QString weekly()
    {
        auto label = [](const QDate& date) {
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday. A Wednesday goes back 2 days and
            // a Sunday 6, so both land on the Monday that began their week.
            const QDate monday = date.addDays(1 - date.dayOfWeek());
            // The Julian day of that Monday gives the order. The label could not, as text
            // "12/30/2024" would sort after "01/06/2025".
            return std::make_pair(QStringLiteral("Week of ") + monday.toString(QStringLiteral("MM/dd/yyyy")),
                                  monday.toJulianDay());
        };
        // Ninety days touch more than 12 calendar weeks, so with claims in each of them the oldest
        // are found in the report and not in the chat.
        return grouped({"date range", 90, "**Charges by Date Range Report (Last 90 Days)**", "Charges by Date Range",
                        "Week", "Weekly breakdown of claims and charges", "No claims found in the database.", 12,
                        per_claim_date(label), by_order, claims_line, {}, {}});
    }

    QString daily()
    {
        // The weekday name comes from c_locale() to stay English; the digits of the date need no
        // locale.
        auto label = [](const QDate& date) {
            return std::make_pair(date.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" (") +
                                      c_locale().toString(date, QStringLiteral("ddd")) + QStringLiteral(")"),
                                  date.toJulianDay());
        };
        auto head = [](AnswerLines& a, const Groups& groups) {
            long long cents = 0;
            for (const Group& g : groups)
                cents += g.cents;
            // Divides by the days that have claims, not by 30: 300.00 spread over 3 such days
            // gives 100.00.
            const long long average = groups.empty() ? 0 : std::llround(static_cast<double>(cents) / groups.size());
            a << QStringLiteral("**Daily Average:** %1").arg(money(average));
            a.blank();
        };
        // The 14 here repeats the `shown` value of the call below and must change with it. With 20
        // days the line reads "... and 6 more days"; the test also keeps the unsigned subtraction
        // from wrapping.
        auto tail = [](AnswerLines& a, const Groups& groups) {
            if (groups.size() > 14)
                a.blank() << QStringLiteral("... and %1 more days").arg(groups.size() - 14);
        };
        return grouped({"daily charges", 30, "**Daily Charges Summary (Last 30 Days)**", "Daily Charges Summary",
                        "Date", "Daily breakdown of claims and charges", "No claims found in the database.", 14,
                        per_claim_date(label), by_order, claims_line, head, {}, tail});
    }

    // ---------------------------------------------------------------------------------------
    // Postings

    struct PostingAnswer {
        // Filled by position like GroupedAnswer, so the order of the fields matters to the four
        // calls below.
        const char* kind;
        // Selects the postings to fetch; it can differ from `kind`, as in write_offs().
        const char* type;
        int days;
        const char* chat_title;
        // The posting's key whose text becomes the group label.
        const char* group_field;
        const char* group_heading;
        const char* unit;
        size_t shown;
        const char* pdf_title;
        const char* group_label;
        const char* description;
        // Shown one by one with blank lines between when there are no postings. The list refers to
        // an array that lives only as long as the call it is written in, so a PostingAnswer must
        // not be stored for later.
        std::initializer_list<const char*> no_postings;
        // Adds the lines above the groups; `total` is the sum of the "amount" values in cents.
        std::function<void(AnswerLines& a, const Json& postings, long long total)> totals;
    };

    // The counterpart of grouped() for postings: one fetch, one tally by `group_field`, the
    // totals, the groups by amount and the report. Without postings it gives the fixed paragraphs
    // and writes no report.
    QString postings(const PostingAnswer& answer)
    {
        try {
            const Json postings = self.m_data.get_all_postings(answer.type, answer.days);
            if (!postings.is_array() || postings.empty()) {
                AnswerLines a;
                bool first = true;
                for (const char* paragraph : answer.no_postings) {
                    if (!first)
                        a.blank();
                    a << paragraph;
                    first = false;
                }
                return a.text();
            }
            Tally tally;
            long long total = 0;
            for (const Json& posting : postings) {
                // Postings without the field are kept under "Unknown", so the groups add up to the
                // total passed to `totals`.
                QString group = text_of(posting, answer.group_field);
                if (group.isEmpty())
                    group = QStringLiteral("Unknown");
                const long long cents = amount_cents(posting, "amount");
                Group& g = tally.at(group);
                g.count += 1;
                g.cents += cents;
                total += cents;
            }
            Groups& groups = tally.groups();
            by_charges(groups);
            AnswerLines a;
            a << answer.chat_title;
            a.blank();
            answer.totals(a, postings, total);
            a.blank() << answer.group_heading;
            // As in grouped(), `shown` limits the chat lines; SIZE_MAX shows them all.
            for (size_t i = 0; i < groups.size() && i < answer.shown; ++i)
                a << QStringLiteral("- **%1:** %2 %3, %4")
                         .arg(groups[i].label)
                         .arg(groups[i].count)
                         .arg(QLatin1String(answer.unit), money(groups[i].cents));
            add_grouped_report(a, pdf_groups(groups), answer);
            return a.text();
        } catch (const std::exception& error) {
            return report_error(answer.kind, error);
        }
    }

    // Groups what was paid by source and adds up the contractual adjustments noted on the same
    // payment postings. Postings of type "adjustment" are not part of this; write_offs() reads
    // those.
    QString payments()
    {
        auto totals = [](AnswerLines& a, const Json& postings, long long total) {
            long long adjustments = 0;
            for (const Json& p : postings)
                adjustments += amount_cents(p, "contractual_adj");
            a << QStringLiteral("**Total Payments:** %1").arg(money(total))
              << QStringLiteral("**Total Adjustments:** %1").arg(money(adjustments))
              << QStringLiteral("**Payment Count:** %1").arg(postings.size());
        };
        return postings({"payment", "payment", 90, "**Payment Report (Last 90 Days)**", "source",
                         "**By Payment Source:**", "payments", SIZE_MAX, "Payment Report", "Payment Source",
                         "Payments received in the last 90 days",
                         {"**Report: Payment**", "No payments recorded in the last 90 days.",
                          "*Use the Payment Posting feature to record payments from EOBs/ERAs.*"},
                         totals});
    }

    QString denials()
    {
        auto totals = [](AnswerLines& a, const Json& postings, long long total) {
            long long appeals = 0;
            for (const Json& p : postings) {
                // The flag may be stored as a boolean, a number or text; true, a number other than
                // 0 and a non-empty string count as an appeal. For a posting that is not an object
                // the check below stops before the iterator is read.
                const auto found = p.is_object() ? p.find("will_appeal") : p.end();
                if (p.is_object() && found != p.end() &&
                    ((found->is_boolean() && found->get<bool>()) || (found->is_number() && found->get<double>() != 0) ||
                     (found->is_string() && !found->get<std::string>().empty())))
                    ++appeals;
            }
            a << QStringLiteral("**Total Denied Amount:** %1").arg(money(total))
              << QStringLiteral("**Denial Count:** %1").arg(postings.size())
              << QStringLiteral("**Pending Appeals:** %1").arg(appeals);
        };
        return postings({"denial", "denial", 90, "**Denial Report (Last 90 Days)**", "denial_code",
                         "**By Denial Code:**", "denials", 10, "Denial Report", "Denial Code",
                         "Claims denied in the last 90 days",
                         {"**Report: Denial**", "No denials recorded in the last 90 days.",
                          "*Use the Payment Posting feature to record denials for tracking and appeals.*"},
                         totals});
    }

    // Write-offs are the postings of type "adjustment", grouped by their "adj_type".
    QString write_offs()
    {
        auto totals = [](AnswerLines& a, const Json& postings, long long total) {
            a << QStringLiteral("**Total Write-Offs:** %1").arg(money(total))
              << QStringLiteral("**Adjustment Count:** %1").arg(postings.size());
        };
        return postings({"write-off", "adjustment", 365, "**Write-Off Report (Last 12 Months)**", "adj_type",
                         "**By Write-Off Type:**", "adjustments", SIZE_MAX, "Write-Off Report", "Write-Off Type",
                         "Adjustments and write-offs in the last 12 months",
                         {"**Write-Off Report**", "No write-offs recorded in the last year.",
                          "*Use the Payment Posting feature to record adjustments and write-offs.*"},
                         totals});
    }

    // Passes 0 for the days, and its texts name no period, unlike the other three posting answers.
    QString collections()
    {
        auto totals = [](AnswerLines& a, const Json& postings, long long total) {
            a << QStringLiteral("**Total in Collections:** %1").arg(money(total))
              << QStringLiteral("**Accounts in Collections:** %1").arg(postings.size());
        };
        return postings({"collection", "collection", 0, "**Collection Report**", "status", "**By Collection Status:**",
                         "accounts", SIZE_MAX, "Collection Report", "Collection Status", "Accounts in collection status",
                         {"**Collection Report**", "No accounts currently in collections.",
                          "*Use the Payment Posting feature to track collection status.*"},
                         totals});
    }

    // ---------------------------------------------------------------------------------------
    // Receivables

    struct Buckets {
        // Already in the form the report takes, with charges in dollars, youngest bucket first.
        std::vector<std::pair<QString, Json>> groups;
        long long count = 0;
        long long cents = 0;
    };

    // Reads the aging figures once for both receivables answers, so their balance and open claims
    // are worked out in the same way.
    Buckets ar_buckets()
    {
        // The first text is the key in the aging data, the second what the user sees. The order
        // here is the order in chat and report.
        static const std::pair<const char*, const char*> kBuckets[] = {{"current", "Current (0-30 days)"},
                                                                      {"31-60", "31-60 days"},
                                                                      {"61-90", "61-90 days"},
                                                                      {"91-120", "91-120 days"},
                                                                      {"over_120", "Over 120 days"}};
        const Json aging = self.m_data.get_ar_aging_data();
        Buckets buckets;
        for (const auto& [key, label] : kBuckets) {
            // A bucket missing from the data is read as an empty object and gives zeros, so the
            // result has the same five groups whatever the store returns.
            const Json bucket = aging.is_object() && aging.contains(key) ? aging[key] : Json::object();
            const long long count = figure(bucket, "count");
            const long long cents = amount_cents(bucket, "amount");
            buckets.count += count;
            buckets.cents += cents;
            buckets.groups.emplace_back(QString::fromLatin1(label),
                                        Json{{"count", count}, {"charges", static_cast<double>(cents) / 100.0}});
        }
        return buckets;
    }

    QString ar_aging()
    {
        try {
            const Buckets buckets = ar_buckets();
            AnswerLines a;
            a << "**Report: A/R Aging**";
            a.blank() << QStringLiteral("**Total A/R:** %1").arg(money(buckets.cents))
                      << QStringLiteral("**Open Claims:** %1").arg(buckets.count);
            a.blank() << "**Aging Buckets:**";
            // The figures are read back from the report groups. Turning the dollars into cents
            // again loses nothing, because amount_cents rounds: 1999 became 19.99 and gives 1999.
            for (const auto& [label, figures] : buckets.groups)
                a << QStringLiteral("- **%1:** %2 claims, %3")
                         .arg(label)
                         .arg(figure(figures, "count"))
                         .arg(money(amount_cents(figures, "charges")));
            add_report_note(a,
                            generator().generate_grouped_report(buckets.groups, QStringLiteral("A/R Aging Report"),
                                                                QStringLiteral("Aging Bucket"),
                                                                QStringLiteral("Accounts receivable by aging period")),
                            self.m_last_report_path);
            // Judged by the number of open claims and not by the balance. The report has been
            // written by then, even with empty buckets.
            if (buckets.count == 0)
                a.blank() << "*Tip: Use the Payment Posting feature to track payments and see accurate A/R data.*";
            return a.text();
        } catch (const std::exception& error) {
            return report_error("A/R aging", error);
        }
    }

    // Gives text alone: it writes no report and leaves the last report path as it was.
    QString days_in_ar()
    {
        try {
            const double days = self.m_data.get_days_in_ar();
            // The balance and the open claims come from the aging buckets, not from the days
            // figure, so they match what ar_aging() shows.
            const Buckets buckets = ar_buckets();
            AnswerLines a;
            a << "**Days in A/R Report**";
            a.blank() << QStringLiteral("**Average Days in A/R:** %1 days").arg(ReportFormat::one_decimal(days));
            a.blank() << QStringLiteral("**Current A/R Balance:** %1").arg(money(buckets.cents))
                      << QStringLiteral("**Open Claims:** %1").arg(buckets.count);
            a.blank() << "**Industry Benchmarks:**"
                      << "- Best Practice: < 35 days"
                      << "- Average: 35-50 days"
                      << "- Needs Improvement: > 50 days";
            a.blank();
            // A figure of 0 or less is taken as nothing to rate yet, and the hint on recording
            // payments is shown instead of a verdict.
            if (days > 0) {
                if (days < 35)
                    a << "Your days in A/R is within best practice range!";
                else if (days < 50)
                    a << "Your days in A/R is average - there may be room for improvement.";
                else
                    a << "🚨 Your days in A/R is high - consider reviewing your collection processes.";
            } else {
                a << "*Record payments using the Payment Posting feature to track Days in A/R.*";
            }
            return a.text();
        } catch (const std::exception& error) {
            return report_error("days in A/R", error);
        }
    }

    // ---------------------------------------------------------------------------------------
    // Statistics and claim lists

    QString statistics()
    {
        try {
            // Both reads are done before any text is built, so a failure in either gives just the
            // error line.
            const Json stats = self.m_data.get_claim_statistics();
            const Json recent = self.m_data.query_recent_claims(30);
            AnswerLines a;
            a << "**Claims Database Statistics**";
            a.blank() << "**Overview:**"
                      << QStringLiteral("- Total Claims: **%1**").arg(figure(stats, "total_claims"))
                      << QStringLiteral("- Total Patients: **%1**").arg(figure(stats, "total_patients"))
                      << QStringLiteral("- Claims (Last 30 Days): **%1**").arg(figure(stats, "claims_last_30_days"))
                      << QStringLiteral("- Claims (Last 90 Days): **%1**").arg(figure(stats, "claims_last_90_days"));
            if (recent.is_array() && !recent.empty()) {
                a.blank() << "**Recent Claims (Last 30 Days):**";
                // Shows at most five claims. The first ten characters of createdAt are its date
                // when it is stored as yyyy-MM-dd with a time after it.
                for (size_t i = 0; i < recent.size() && i < 5; ++i)
                    a << QStringLiteral("- %1 (%2)").arg(claim_name(recent[i], 30),
                                                         text_of(recent[i], "createdAt").left(10));
            }
            // The report is given the full 30-day list, not the five claims shown in the chat.
            const ReportOutcome outcome = generator().generate_statistics_report(stats, recent);
            if (outcome.ok()) {
                self.m_last_report_path = outcome.path;
                a.blank() << "**Report Generated!**" << QStringLiteral("Path: `%1`").arg(outcome.path);
                a.blank() << "Click **Download Report** to save the PDF.";
            } else {
                a << QStringLiteral("Could not generate PDF report: ") + outcome.error;
            }
            return a.text();
        } catch (const std::exception& error) {
            return QStringLiteral("❌ Error retrieving statistics: ") + QString::fromUtf8(error.what());
        }
    }

    // `length` is the limit handed to ReportFormat::cut for long names; a claim without a name is
    // listed as "Unnamed".
    static QString claim_name(const Json& claim, int length)
    {
        const QString name = text_of(claim, "name");
        return name.isEmpty() ? QStringLiteral("Unnamed") : ReportFormat::cut(name, length);
    }

    // The list of the first ten claims, then "... and {k} more." when there are more.
    static void list_claims(AnswerLines& a, const Json& claims)
    {
        for (size_t i = 0; i < claims.size() && i < 10; ++i)
            a << QStringLiteral("%1. **%2** - %3")
                     .arg(i + 1)
                     .arg(claim_name(claims[i], 35), text_of(claims[i], "createdAt").left(10));
        // The subtraction is unsigned, so it must stay behind this test. With 12 claims the line
        // says "... and 2 more."
        if (claims.size() > 10)
            a.blank() << QStringLiteral("... and %1 more.").arg(claims.size() - 10);
    }

    // Claim-list answers stay silent when the report cannot be written.
    void claims_report(const ReportOutcome& outcome)
    {
        if (outcome.ok())
            self.m_last_report_path = outcome.path;
    }

    // Adds a note for a written report and nothing for a failed one; claims_report() stores the
    // path.
    static void list_note(AnswerLines& a, const ReportOutcome& outcome)
    {
        if (outcome.ok())
            a.blank() << "**Report Generated!**" << "Click VIEW or Download above.";
    }

    // The answer of every claim-list question: its heading, the count line, the first claims,
    // then the report over all of them (written by write_report) and its note.
    QString claim_list(const QString& heading, const QString& found_line, const Json& claims,
                       const std::function<ReportOutcome()>& write_report)
    {
        AnswerLines a;
        a << heading;
        // `found_line` needs a %1 for the number of claims. Callers have checked that `claims` is
        // a non-empty array.
        a.blank() << found_line.arg(claims.size());
        a.blank();
        list_claims(a, claims);
        // Runs before this method returns, which lets the callers' lambdas capture their claims
        // and texts by reference.
        const ReportOutcome outcome = write_report();
        claims_report(outcome);
        list_note(a, outcome);
        return a.text();
    }

    QString recent_claims(const QString& m)
    {
        // The first match decides, so "week" wins over a number of days in the same message.
        // Without a known period, "this month" included, it stays at 30 days.
        int days = 30;
        if (m.contains(QLatin1String("week")))
            days = 7;
        else if (has_any(m, {"90", "3 month"}))
            days = 90;
        else if (has_any(m, {"6 month", "180"}))
            days = 180;
        try {
            const Json claims = self.m_data.query_recent_claims(days);
            // The fallback text names the period, since it is used when no claims are stored at
            // all; otherwise none_in_window() mentions the older ones.
            if (!claims.is_array() || claims.empty())
                return none_in_window(days, QStringLiteral("No claims found in the last %1 days.").arg(days));
            return claim_list(QStringLiteral("**Recent Claims (Last %1 Days)**").arg(days),
                              QStringLiteral("Found **%1** claims:"), claims, [&] {
                                  return generator().generate_claims_report(
                                      claims, QStringLiteral("Recent Claims Report"),
                                      QStringLiteral("Claims from the last %1 days").arg(days));
                              });
        } catch (const std::exception& error) {
            return QStringLiteral("❌ Error retrieving claims: ") + QString::fromUtf8(error.what());
        }
    }

    // 0 months stands for no period in the message and adds nothing to the text; 6 gives " (last 6
    // months)".
    static QString period(int months)
    {
        return months ? QStringLiteral(" (last %1 months)").arg(months) : QString();
    }

    // The reply when a search lacks its code or name: the request, then sample questions in
    // quotes. Nothing is searched and no report is written.
    static QString ask_for(const char* request, std::initializer_list<const char*> examples)
    {
        AnswerLines a;
        a << request;
        a.blank() << "**Example queries:**";
        for (const char* example : examples)
            a << QStringLiteral("- \"%1\"").arg(QString::fromUtf8(example));
        return a.text();
    }

    // `m` is used for the wording of the period and `t` for the code, as in topic().
    QString diagnosis_claims(const QString& m, const QString& t)
    {
        // Upper-cased first, so a code typed as "e11.9" is looked up as "E11.9"; topic() does the
        // same and the two must agree.
        const QString code = message_text::find_icd10_code(t.toUpper());
        if (code.isEmpty())
            return ask_for("Please specify an ICD-10 code to search for.",
                           {"Find claims with ICD-10 E11.9", "Claims with diagnosis I10 in the last 6 months",
                            "Show claims for J06.9 this year"});
        int months = 0;
        // The plain "month" has to be tested last because the longer phrases contain it: "last 6
        // months" would otherwise give 1 and not 6.
        if (m.contains(QLatin1String("6 month")))
            months = 6;
        else if (m.contains(QLatin1String("3 month")))
            months = 3;
        else if (has_any(m, {"12 month", "year"}))
            months = 12;
        else if (m.contains(QLatin1String("month")))
            months = 1;
        try {
            const Json claims = self.m_data.query_by_icd10(code.toStdString(), months);
            if (!claims.is_array() || claims.empty())
                return QStringLiteral("No claims found with ICD-10 code **%1**%2.").arg(code, period(months));
            return claim_list(QStringLiteral("🔍 **Claims with ICD-10: %1**%2").arg(code, period(months)),
                              QStringLiteral("Found **%1** matching claims:"), claims, [&] {
                                  return generator().generate_icd10_report(code, claims, months);
                              });
        } catch (const std::exception& error) {
            return QStringLiteral("❌ Error searching claims: ") + QString::fromUtf8(error.what());
        }
    }

    // Searches for one code, a CPT code if the message has one, else a HCPCS code.
    QString procedure_claims(const QString& m, const QString& t)
    {
        QString code = message_text::find_cpt_code(t);
        // The text is upper-cased for this search alone, so "j1100" is looked up as "J1100"; the
        // CPT search gets the text as typed.
        if (code.isEmpty())
            code = message_text::find_hcpcs_code(t.toUpper());
        if (code.isEmpty())
            return ask_for("Please specify a procedure code to search for.",
                           {"Find claims with CPT 99213", "Claims with procedure 99214 in the last 3 months",
                            "Show claims with HCPCS J1100"});
        // Knows periods of 6 and 3 months; other wordings leave it at 0, and the answer then names
        // no period.
        int months = 0;
        if (m.contains(QLatin1String("6 month")))
            months = 6;
        else if (m.contains(QLatin1String("3 month")))
            months = 3;
        try {
            const Json claims = self.m_data.query_by_cpt(code.toStdString(), months);
            if (!claims.is_array() || claims.empty())
                return QStringLiteral("No claims found with procedure code **%1**%2.").arg(code, period(months));
            return claim_list(QStringLiteral("🔍 **Claims with Procedure: %1**%2").arg(code, period(months)),
                              QStringLiteral("Found **%1** matching claims:"), claims, [&] {
                                  return generator().generate_claims_report(
                                      claims, QStringLiteral("Procedure Code Report: ") + code,
                                      QStringLiteral("Claims containing procedure code %1%2").arg(code, period(months)));
                              });
        } catch (const std::exception& error) {
            return QStringLiteral("❌ Error searching claims: ") + QString::fromUtf8(error.what());
        }
    }

    // Takes no period from the message, so the heading and the report name the patient alone.
    QString patient_claims(const QString& t)
    {
        const QString name = message_text::extract_patient_name(t);
        if (name.isEmpty())
            return ask_for("Please specify a patient name to search for.",
                           {"Find claims for patient named Jane Doe", "Claims for John Smith",
                            "Show patient name \"O'Brien\""});
        try {
            const Json claims = self.m_data.query_by_patient_name(name.toStdString());
            if (!claims.is_array() || claims.empty())
                return QStringLiteral("No claims found for patient matching **%1**.").arg(name);
            return claim_list(QStringLiteral("🔍 **Claims for Patient: %1**").arg(name),
                              QStringLiteral("Found **%1** matching claims:"), claims, [&] {
                                  return generator().generate_claims_report(
                                      claims, QStringLiteral("Patient Claims Report"), QStringLiteral("Claims for patient: ") + name);
                              });
        } catch (const std::exception& error) {
            return QStringLiteral("❌ Error searching claims: ") + QString::fromUtf8(error.what());
        }
    }

    // The reply when no topic fits. It reads no data, which is why it can be static and needs no
    // error handling.
    static QString options()
    {
        AnswerLines a;
        a << "**Database Query Options**";
        a.blank() << "I can search your claims database for:";
        a.blank() << "**By Diagnosis Code:**" << "- \"Find claims with ICD-10 E11.9\""
                  << "- \"Claims with diagnosis I10 in the last 6 months\"";
        a.blank() << "**By Procedure Code:**" << "- \"Find claims with CPT 99213\""
                  << "- \"Claims with procedure 99214 in the last 3 months\"";
        a.blank() << "**By Patient:**" << "- \"Find claims for patient named Jane Doe\"" << "- \"Claims for John Smith\"";
        a.blank() << "**Recent/Statistics:**" << "- \"Show recent claims\"" << "- \"Claims statistics\""
                  << "- \"Charges by provider report\"" << "- \"A/R aging report\"";
        a.blank() << "**All queries generate downloadable PDF reports!**";
        return a.text();
    }
};

// Keeps a reference to `data`, which must outlive this object. `now` is stored once and used for
// each report made later.
PracticeDataAnswers::PracticeDataAnswers(PracticeData& data, QDateTime now) : m_data(data), m_now(now) {}

// Gives the name of the topic, which answer() looks up in its table. The tests run from specific
// to general and the first hit wins, so a new phrase must be placed with the later, wider ones in
// mind. `m` is searched for phrases and `t` for codes.
const char* PracticeDataAnswers::topic(const QString& m, const QString& t)
{
    struct Test {
        const char* topic;
        std::initializer_list<const char*> phrases;
    };
    // Rows are tried from top to bottom. "diagnosis report" is caught here and gives the grouped
    // report; further down the bare word "diagnosis" would send it to the claim search.
    static const Test kTests[] = {
        {"statistics", {"statistic", "summary", "overview", "how many"}},
        {"provider", {"charges by provider", "by provider report"}},
        {"cpt", {"charges by cpt", "by cpt code report", "cpt report"}},
        {"payer", {"charges by payer", "by payer report", "payer report"}},
        {"diagnosis", {"charges by diagnosis", "by diagnosis report", "diagnosis report"}},
        {"place_of_service", {"place of service", "by pos", "pos report"}},
        {"referring", {"referring physician", "by referring"}},
        {"facility", {"service facility", "by facility", "facility report"}},
        {"patient_summary", {"patient summary", "patients report"}},
        {"top_patients", {"top patients", "top patient"}},
        {"monthly", {"monthly trend", "trend report"}},
        {"modifiers", {"modifier usage", "modifier report"}},
        {"units", {"units of service", "units report"}},
        {"average_charge", {"average charge", "charge per visit"}},
        {"weekly", {"date range", "by date"}},
        {"daily", {"daily charges", "daily summary"}},
        {"ar_aging", {"ar aging", "a/r aging", "aging report"}},
    };
    for (const Test& test : kTests)
        if (has_any(m, test.phrases))
            return test.topic;
    // Needs both words, in whatever order they appear; "payment report" without "generate" goes on
    // to the tests below.
    if (m.contains(QLatin1String("payment report")) && m.contains(QLatin1String("generate")))
        return "payments";
    if (m.contains(QLatin1String("denial report")))
        return "denials";
    if (has_any(m, {"write-off report", "writeoff report"}))
        return "write_offs";
    if (m.contains(QLatin1String("collection report")))
        return "collections";
    if (has_any(m, {"days in ar", "days in a/r"}))
        return "days_in_ar";
    if (has_any(m, {"recent claim", "latest claim", "last claim", "this month", "this week"}))
        return "recent_claims";
    // A diagnosis code or word is tested before procedure codes, so a message with both kinds is
    // answered as a diagnosis search.
    if (!message_text::find_icd10_code(t.toUpper()).isEmpty() || has_any(m, {"icd", "diagnosis"}))
        return "diagnosis_claims";
    // The same finders as in procedure_claims(), so a message sent there for its code has that
    // code found again.
    if (!message_text::find_cpt_code(t).isEmpty() || !message_text::find_hcpcs_code(t.toUpper()).isEmpty() ||
        m.contains(QLatin1String("procedure")))
        return "procedure_claims";
    // Comes after the code tests because "claims for" also appears in requests such as "Show
    // claims for J06.9 this year", which are about a code and not a patient.
    if (has_any(m, {"patient named", "patient name", "claims for"}))
        return "patient_claims";
    // Has no entry in the table of answer(), which therefore falls back to the help text.
    return "options";
}

// Runs one answer for the message. The same `m` and `t` go to topic() and to the methods that look
// for a period, a code or a name.
QString PracticeDataAnswers::answer(const QString& m, const QString& t)
{
    Impl impl{*this};
    using Answer = std::function<QString()>;
    // The keys must be spelled as topic() returns them; a topic without an entry ends silently in
    // the help text. The lambdas capture impl, `m` and `t` by reference, which holds because the
    // chosen one is called before this method returns.
    const QHash<QString, Answer> answers = {
        {"statistics", [&] { return impl.statistics(); }},
        {"provider", [&] { return impl.provider(); }},
        {"cpt", [&] { return impl.cpt(); }},
        {"payer", [&] { return impl.payer_answer(); }},
        {"diagnosis", [&] { return impl.diagnosis(); }},
        {"place_of_service", [&] { return impl.place_of_service(); }},
        {"referring", [&] { return impl.referring(); }},
        {"facility", [&] { return impl.facility(); }},
        {"patient_summary", [&] { return impl.patient_summary(); }},
        {"top_patients", [&] { return impl.top_patients(); }},
        {"monthly", [&] { return impl.monthly(); }},
        {"modifiers", [&] { return impl.modifiers(); }},
        {"units", [&] { return impl.units(); }},
        {"average_charge", [&] { return impl.average_charge(); }},
        {"weekly", [&] { return impl.weekly(); }},
        {"daily", [&] { return impl.daily(); }},
        {"ar_aging", [&] { return impl.ar_aging(); }},
        {"payments", [&] { return impl.payments(); }},
        {"denials", [&] { return impl.denials(); }},
        {"write_offs", [&] { return impl.write_offs(); }},
        {"collections", [&] { return impl.collections(); }},
        {"days_in_ar", [&] { return impl.days_in_ar(); }},
        {"recent_claims", [&] { return impl.recent_claims(m); }},
        {"diagnosis_claims", [&] { return impl.diagnosis_claims(m, t); }},
        {"procedure_claims", [&] { return impl.procedure_claims(m, t); }},
        {"patient_claims", [&] { return impl.patient_claims(t); }},
    };
    const auto found = answers.constFind(QString::fromLatin1(topic(m, t)));
    return found != answers.constEnd() ? (*found)() : Impl::options();
}
