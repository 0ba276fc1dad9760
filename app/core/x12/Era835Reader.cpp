/*
 * Turns an X12 835 remittance into claim payments and per-transaction totals. The text is cut into
 * segments with separators read from the data itself, taken from the ISA segment or, without an
 * envelope, from ST. EraParser takes the segments one at a time, in file order, and keeps the open
 * transaction, the open claim and that claim's service lines as state. A claim is closed by the
 * next CLP or by SE, and SE also stamps payer, trace number and date on the claims gathered so
 * far. The first error ends the reading, and the result then carries the error text and no
 * payments.
 */
#include "x12/Era835Reader.h"

#include <algorithm>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <optional>

namespace {

// The defaults matter for input that starts at ST: nothing there reveals the component separator,
// so ':' stays in force.
struct Separators {
    char element = '*';
    char segment = '~';
    char component = ':';
};

// Plain ASCII ranges, so the answer depends neither on the locale nor on the sign of char for
// bytes above 127.
bool is_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_line_break(char c) { return c == '\r' || c == '\n'; }

std::string_view without_bom_and_blanks(std::string_view text)
{
    // The byte order mark is looked for before blanks are skipped, so it counts only as the very
    // first three bytes.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || is_line_break(text.front())))
        text.remove_prefix(1);
    return text;
}

// The separators of an interchange that starts at ISA: ISA is followed by its element separator;
// the sixteenth element (ISA16) is one character, the component separator, and the character
// after it ends the segment.
std::optional<Separators> isa_separators(std::string_view text, std::string* error)
{
    Separators s;
    // The caller has checked that the text is longer than three characters, so this index exists.
    s.element = text[3];
    if (is_alnum(s.element) || s.element == ' ' || is_line_break(s.element)) {
        *error = "The ISA segment has no element separator.";
        return std::nullopt;
    }
    // The loop's own increment still runs after the sixteenth separator is counted, which leaves i
    // one past it. In "...*P*:~" the last '*' is number sixteen, so i stands on ':' and i + 1 on
    // '~'.
    int seen = 0;
    std::size_t i = 3;
    for (; i < text.size() && seen < 16; ++i)
        if (text[i] == s.element)
            ++seen;
    // i is now the position of ISA16; the terminator follows it.
    if (seen < 16 || i + 1 >= text.size()) {
        *error = "The ISA segment is incomplete: the file may be truncated.";
        return std::nullopt;
    }
    s.component = text[i];
    s.segment = text[i + 1];
    // A line break is accepted as terminator here; read_text then cuts the text at line breaks.
    if (is_alnum(s.segment) || s.segment == s.element) {
        *error = "The ISA segment does not end with a segment terminator.";
        return std::nullopt;
    }
    return s;
}

// A transaction without envelope: "ST", its element separator, and the first character after
// the ST segment's elements that is neither a letter, a digit, a blank nor that separator.
std::optional<Separators> st_separators(std::string_view text, std::string* error)
{
    Separators s;
    s.element = text[2];
    // For "ST*835*0001~" the scan passes the digits and '*' and stops at '~'. A line break also
    // stops it and becomes the terminator.
    for (std::size_t i = 3; i < text.size(); ++i) {
        const char c = text[i];
        if (!is_alnum(c) && c != ' ' && c != s.element) {
            s.segment = c;
            return s;
        }
    }
    *error = "The ST segment does not end: the file may be truncated.";
    return std::nullopt;
}

// "CCYYMMDD" as "CCYY-MM-DD"; empty when it is not a real date.
std::string iso_date(std::string_view ccyymmdd)
{
    if (ccyymmdd.size() != 8)
        return {};
    // Checking for digits first means std::stoi below cannot throw. QDate then rejects impossible
    // days: "20240229" gives "2024-02-29", while "20230229" gives an empty string.
    for (char c : ccyymmdd)
        if (c < '0' || c > '9')
            return {};
    const int year = std::stoi(std::string(ccyymmdd.substr(0, 4)));
    const int month = std::stoi(std::string(ccyymmdd.substr(4, 2)));
    const int day = std::stoi(std::string(ccyymmdd.substr(6, 2)));
    if (!QDate::isValid(year, month, day))
        return {};
    return std::string(ccyymmdd.substr(0, 4)) + "-" + std::string(ccyymmdd.substr(4, 2)) + "-" +
           std::string(ccyymmdd.substr(6, 2));
}

// A remittance carries no encoding; names from older systems come in Latin-1. Text that is
// not UTF-8 is read as Latin-1, so every stored name is valid UTF-8.
std::string as_utf8(std::string text)
{
    // fromRawData does not copy, so bytes is usable only while text lives unchanged; the Latin-1
    // path builds a new string from it.
    const QByteArray bytes = QByteArray::fromRawData(text.data(), int(text.size()));
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // A name ending in the single Latin-1 byte E9 looks like the start of a longer UTF-8 sequence.
    // It shows up in remainingChars, not as an invalid character, and is then rewritten as the two
    // bytes C3 A9.
    if (state.invalidChars == 0 && state.remainingChars == 0) // a sequence cut at the end counts too
        return text;
    return QString::fromLatin1(bytes).toUtf8().toStdString();
}

// An element's text without the blanks around it.
std::string trimmed(std::string_view s)
{
    // Strips spaces only, and an element of nothing but spaces becomes empty, so callers can test
    // for a missing value with empty(). The result is an owned string that may outlive the
    // segment.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return as_utf8(std::string(s.substr(first, last - first + 1)));
}

// One segment cut into its elements. The elements are views into the text given to split, so they
// are valid only until the caller changes that buffer; whatever must last is copied out, mostly
// through trimmed.
class Segment {
public:
    void split(std::string_view text, char separator)
    {
        m_elements.clear();
        std::size_t start = 0;
        while (true) {
            const auto at = text.find(separator, start);
            // Empty elements are kept so that positions stay true: in "CAS*CO*45*10**97*5" the
            // reason 97 is still element 5.
            m_elements.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos)
                break;
            start = at + 1;
        }
    }
    std::string_view tag() const { return m_elements.empty() ? std::string_view() : m_elements[0]; }
    // The tag is element 0, so index n is the element X12 numbers n. An index past the end gives
    // an empty view, which lets callers read optional trailing elements without checking size.
    std::string_view operator[](std::size_t i) const { return i < m_elements.size() ? m_elements[i] : std::string_view(); }
    std::size_t size() const { return m_elements.size(); }

private:
    std::vector<std::string_view> m_elements;
};

// A service line while its claim is open. The two extra amounts serve only to work out the claim's
// allowed amount; finish_claim copies just the paid part into the result.
struct ServiceLine {
    EraServiceLine paid;
    std::optional<Money> allowed; // AMT*B6
    // Sum of the CO adjustments that followed this line's SVC segment.
    Money contractual;
};

// A state machine over segments. Call visit for each segment in file order, stop at the first
// false and read error(), then call finish before taking payments() and transactions(), which
// callers may move from.
class EraParser {
public:
    explicit EraParser(Separators separators) : m_sep(separators) {}

    // Dispatches on the tag. Envelope and transaction segments are handled first, since they count
    // in any state; the rest is ignored outside an 835 transaction, and claim details are ignored
    // until a CLP has opened a claim.
    bool visit(std::string_view text)
    {
        m_segment.split(text, m_sep.element);
        // Counted before any check, so the first segment is number 1 in error messages.
        ++m_position;
        const std::string_view tag = m_segment.tag();
        if (tag == "ISA")
            return check_version(m_segment[12], "ISA12");
        if (tag == "GS")
            return m_segment[8].empty() || check_version(m_segment[8], "GS08");
        if (tag == "ST")
            return start_transaction();
        if (tag == "SE")
            return end_transaction();
        if (!m_in_remittance)
            return true;
        if (tag == "BPR")
            return payment_header();
        else if (tag == "TRN" && m_check_number.empty()) {
            m_check_number = trimmed(m_segment[2]);
            m_payer_id = trimmed(m_segment[3]);
        } else if (tag == "PLB")
            return provider_adjustments();
        else if (tag == "DTM")
            return date(m_segment[1], m_segment[2]);
        else if (tag == "N1" && m_segment[1] == "PR") {
            m_payer = trimmed(m_segment[2]);
            // The identifier from TRN03 takes precedence; N104 fills in only when none has been
            // read yet.
            if (m_payer_id.empty())
                m_payer_id = trimmed(m_segment[4]);
        }
        else if (tag == "CLP")
            return start_claim();
        else if (m_claim) {
            // Order within a claim decides ownership: a CAS, DTM or AMT segment belongs to the
            // last SVC read.
            if (tag == "CAS")
                return adjustment();
            if (tag == "NM1" && m_segment[1] == "QC")
                patient();
            else if (tag == "SVC")
                return service_line();
            else if (tag == "AMT" && m_segment[1] == "B6" && !m_lines.empty())
                return line_allowed();
            else if (tag == "LQ" && m_segment[1] == "HE")
                remark(m_segment[2]);
            else if (tag == "MOA")
                for (std::size_t i = 3; i <= 7; ++i)
                    remark(m_segment[i]);
            else if (tag == "MIA")
                for (std::size_t i : {5, 20, 21, 22, 23})
                    remark(m_segment[i]);
        }
        return true;
    }

    // Catches a file cut off before SE. Transactions of other types are tracked too, so an
    // unclosed one also fails.
    bool finish()
    {
        if (m_in_transaction)
            return fail("The file ends inside transaction " + m_control + " (no SE segment): it may be truncated.");
        return true;
    }

    std::vector<EraClaimPayment>& payments() { return m_payments; }
    std::vector<EraTransaction>& transactions() { return m_transactions; }
    const std::string& error() const { return m_error; }

private:
    bool fail(std::string message)
    {
        m_error = std::move(message);
        return false;
    }

    std::string where() const { return " (segment " + std::to_string(m_position) + ")"; }

    // 005010 is the version in use; 004010 lays out every segment read here the same way.
    bool check_version(std::string_view version, const char* element)
    {
        // An empty version passes. ISA12 must match in full, while GS08 is compared by its first
        // six characters, so "005010X221A1" is accepted.
        const std::string v = trimmed(version);
        if (v.empty())
            return true;
        const bool isa = std::string_view(element) == "ISA12";
        const bool known = isa ? (v == "00501" || v == "00401")
                               : (v.compare(0, 6, "005010") == 0 || v.compare(0, 6, "004010") == 0);
        if (known)
            return true;
        return fail("This file is X12 version " + v + " (" + element +
                    "); only 005010 and 004010 remittances can be read.");
    }

    bool start_transaction()
    {
        if (m_in_transaction)
            return fail("Transaction " + m_control + " has no SE segment before the next ST" + where() + ".");
        m_in_transaction = true;
        // Other transaction types are still opened, so that their SE is matched, but visit skips
        // their content.
        m_in_remittance = m_segment[1] == "835";
        m_control = trimmed(m_segment[2]);
        // Header values are reset here so that nothing carries over from the previous transaction.
        // The line list and claim date are reset by start_claim instead.
        m_payer.clear();
        m_check_number.clear();
        m_header_date.clear();
        m_bpr_date.clear();
        m_payer_id.clear();
        m_bpr_total = Money();
        m_provider.clear();
        m_transaction.clear();
        m_claim = false;
        return true;
    }

    bool end_transaction()
    {
        if (!m_in_transaction)
            return true;
        // The last claim has no following CLP to close it, so it must be closed before the claims
        // are counted and summed below.
        finish_claim();
        // The payment's effective date; the remittance's production date only without it.
        const std::string date = m_bpr_date.empty() ? m_header_date : m_bpr_date;
        if (m_in_remittance) {
            EraTransaction t;
            t.control_number = m_control;
            t.trace = m_check_number;
            t.payer = m_payer;
            t.payer_id = m_payer_id;
            t.date = date;
            t.total = m_bpr_total;
            t.claims = int(m_transaction.size());
            // Must run before the loop further down, which moves these payments out.
            for (const EraClaimPayment& payment : m_transaction)
                t.claims_paid += payment.paid;
            t.provider_adjustments = std::move(m_provider);
            m_transactions.push_back(std::move(t));
        }
        // Payer, trace and date are copied at the end, so they reach every claim of the
        // transaction wherever the header segments stood.
        for (EraClaimPayment& payment : m_transaction) {
            payment.payer = m_payer;
            payment.payer_id = m_payer_id;
            payment.check_number = m_check_number;
            payment.payment_date = date;
            m_payments.push_back(std::move(payment));
        }
        m_transaction.clear();
        m_in_transaction = false;
        m_in_remittance = false;
        return true;
    }

    // Qualifier 405 is the production date of the remittance, 472 and 150 date the current line,
    // and 232 dates the claim. The first line or claim date is kept, and a value that is not a
    // real date is ignored without an error.
    bool date(std::string_view qualifier, std::string_view value)
    {
        const std::string iso = iso_date(value);
        if (qualifier == "405") {
            if (!iso.empty())
                m_header_date = iso;
        } else if (m_claim && !iso.empty()) {
            if ((qualifier == "472" || qualifier == "150") && !m_lines.empty()) {
                if (m_lines.back().paid.date.empty())
                    m_lines.back().paid.date = iso;
            } else if (qualifier == "232" && m_claim_date.empty()) {
                m_claim_date = iso;
            }
        }
        return true;
    }

    // Writes to out only on success. On failure the error names the field, the offending text and
    // the segment, and the false return, passed up through visit, ends the reading.
    bool amount(std::string_view element, const std::string& what, Money* out)
    {
        const auto value = Money::parse_x12(element);
        if (!value)
            return fail(what + " is not an amount: \"" + std::string(element) + "\"" + where() + ".");
        *out = *value;
        return true;
    }

    bool payment_header()
    {
        // An unusable date leaves this empty, and end_transaction then falls back to the
        // production date.
        m_bpr_date = iso_date(m_segment[16]);
        if (m_segment[2].empty())
            return true;
        return amount(m_segment[2], "The payment total (BPR02)", &m_bpr_total);
    }

    // PLB*provider*fiscal period*reason:reference*amount, up to six reason/amount pairs.
    bool provider_adjustments()
    {
        // Reasons stand at 3, 5, ... 13 with the amount one element later. "WO:ABC" followed by 50
        // gives reason WO, reference ABC and amount 50; without a component separator the whole
        // element is the reason.
        for (std::size_t i = 3; i + 1 < m_segment.size() && i <= 13; i += 2) {
            const std::string_view composite = m_segment[i];
            if (composite.empty())
                continue;
            const auto split = composite.find(m_sep.component);
            EraProviderAdjustment a;
            a.reason = trimmed(composite.substr(0, split));
            a.reference = split == std::string_view::npos ? std::string() : trimmed(composite.substr(split + 1));
            if (!amount(m_segment[i + 1], "The provider-level adjustment " + a.reason, &a.amount))
                return false;
            m_provider.push_back(std::move(a));
        }
        return true;
    }

    bool start_claim()
    {
        // Comes first because it files the previous claim: place below is the number of claims
        // already filed plus one, and m_current is about to be overwritten.
        finish_claim();
        if (m_segment.size() < 5 || m_segment[1].empty())
            return fail("A CLP segment lacks its claim number, charge or payment" + where() + ".");
        EraClaimPayment& c = m_current;
        c = EraClaimPayment();
        c.claim_number = trimmed(m_segment[1]);
        c.status_code = trimmed(m_segment[2]);
        c.payer_control_number = trimmed(m_segment[7]);
        c.place = int(m_transaction.size()) + 1;
        const std::string claim = "claim " + c.claim_number;
        if (!amount(m_segment[3], "The charge (CLP03) of " + claim, &c.billed) ||
            !amount(m_segment[4], "The payment (CLP04) of " + claim, &c.paid))
            return false;
        // Set only after both amounts have parsed; from here on visit accepts claim details.
        m_claim = true;
        m_lines.clear();
        m_claim_date.clear();
        return true;
    }

    bool adjustment()
    {
        const std::string group = trimmed(m_segment[1]);
        if (group.empty() || m_segment.size() < 4)
            return fail("A CAS segment of claim " + m_current.claim_number + " lacks its group, reason or amount" +
                        where() + ".");
        // A CAS before the claim's first SVC adjusts the claim as a whole; after one, it adjusts
        // the latest line.
        const bool service_level = !m_lines.empty();
        // Up to six reason/amount/quantity triples: CAS02-04, 05-07, ... 17-19.
        for (std::size_t i = 2; i < m_segment.size() && i <= 17; i += 3) {
            const std::string reason = trimmed(m_segment[i]);
            if (reason.empty())
                continue;
            EraAdjustment a{group, reason, Money(), service_level};
            if (!amount(m_segment[i + 1], "The adjustment " + a.code() + " of claim " + m_current.claim_number,
                        &a.amount))
                return false;
            if (service_level && group == "CO")
                m_lines.back().contractual += a.amount;
            m_current.adjustments.push_back(std::move(a));
        }
        if (m_segment[2].empty() || m_segment[3].empty())
            return fail("A CAS segment of claim " + m_current.claim_number + " lacks its reason or amount" + where() +
                        ".");
        return true;
    }

    // A remark code (RARC) of the claim or one of its lines: kept once, in the order met.
    void remark(std::string_view element)
    {
        const std::string code = trimmed(element);
        auto& codes = m_current.remark_codes;
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }

    void patient()
    {
        const std::string last = trimmed(m_segment[3]);
        const std::string first = trimmed(m_segment[4]);
        m_current.patient = first.empty() ? last : last + ", " + first;
        m_current.patient_last = last;
        m_current.patient_first = first;
    }

    // Opens a new line, added to the list only once its amounts have parsed. An empty payment
    // element is allowed and leaves the default amount.
    bool service_line()
    {
        ServiceLine line;
        if (!amount(m_segment[2], "The line charge (SVC02) of claim " + m_current.claim_number, &line.paid.charge))
            return false;
        if (!m_segment[3].empty() &&
            !amount(m_segment[3], "The line payment (SVC03) of claim " + m_current.claim_number, &line.paid.paid))
            return false;
        // SVC01: qualifier, procedure, then up to four modifiers.
        std::string_view procedure = m_segment[1];
        std::vector<std::string> parts;
        while (true) {
            const auto at = procedure.find(m_sep.component);
            parts.push_back(trimmed(procedure.substr(0, at)));
            if (at == std::string_view::npos)
                break;
            procedure.remove_prefix(at + 1);
        }
        // "HC:99213:25" splits into HC, 99213 and 25, giving procedure 99213 with modifier 25. A
        // lone part leaves the procedure empty, and parts after the sixth are not read as
        // modifiers.
        if (parts.size() >= 2) {
            line.paid.procedure = parts[1];
            for (std::size_t i = 2; i < parts.size() && i < 6; ++i)
                if (!parts[i].empty())
                    line.paid.modifiers.push_back(parts[i]);
        }
        m_lines.push_back(std::move(line));
        return true;
    }

    bool line_allowed()
    {
        Money value;
        if (!amount(m_segment[2], "The allowed amount (AMT*B6) of claim " + m_current.claim_number, &value))
            return false;
        // visit calls this only when a line exists, which back() requires.
        m_lines.back().allowed = value;
        return true;
    }

    // Computes the claim's totals and moves it to the open transaction. Without an open claim it
    // does nothing, so both CLP and SE can call it freely.
    void finish_claim()
    {
        if (!m_claim)
            return;
        EraClaimPayment& c = m_current;
        for (const EraAdjustment& a : c.adjustments)
            c.adjustment_total += a.amount;
        // Allowed: the lines' AMT*B6 where the payer sent them (a line without one allows its
        // charge less its contractual adjustments); without any, the charge less every CO.
        bool any_line_allowed = false;
        // Tests for presence, not value: an allowed amount of zero sent by the payer still counts.
        for (const ServiceLine& line : m_lines)
            any_line_allowed = any_line_allowed || line.allowed.has_value();
        if (any_line_allowed) {
            Money sum;
            // With one line allowed at 80 by the payer and another charged 50 with 10 of CO
            // adjustments, the sum is 80 + 40 = 120.
            for (const ServiceLine& line : m_lines)
                sum += line.allowed ? *line.allowed : line.paid.charge - line.contractual;
            c.allowed = sum;
        } else {
            Money contractual;
            for (const EraAdjustment& a : c.adjustments)
                if (a.group == "CO")
                    contractual += a.amount;
            // A claim billed at 150 with CO adjustments of 20 and 10, at either level, allows 120.
            c.allowed = c.billed - contractual;
        }
        std::string first;
        for (const ServiceLine& line : m_lines) {
            // Dates are in "CCYY-MM-DD" form, so comparing them as text gives the earliest. The
            // claim's own date is used only when no line has one.
            if (!line.paid.date.empty() && (first.empty() || line.paid.date < first))
                first = line.paid.date;
            c.lines.push_back(line.paid);
        }
        c.first_service_date = first.empty() ? m_claim_date : first;
        m_transaction.push_back(std::move(c));
        m_current = EraClaimPayment();
        m_claim = false;
    }

    Separators m_sep;
    Segment m_segment;
    // Counts non-blank segments only, as read_text does not pass blank ones on.
    std::size_t m_position = 0;
    std::string m_error;

    bool m_in_transaction = false;
    bool m_in_remittance = false;
    std::string m_control;
    std::string m_payer;
    std::string m_check_number;
    std::string m_header_date;
    std::string m_bpr_date;
    std::string m_payer_id;
    Money m_bpr_total;
    std::vector<EraProviderAdjustment> m_provider;
    // Claims closed in the open transaction; SE moves them to m_payments.
    std::vector<EraClaimPayment> m_transaction;
    std::vector<EraTransaction> m_transactions;

    bool m_claim = false;
    // Meaningful only while m_claim is true.
    EraClaimPayment m_current;
    std::vector<ServiceLine> m_lines;
    std::string m_claim_date;

    std::vector<EraClaimPayment> m_payments;
};

} // namespace

// Text that starts with neither ISA nor ST gives an empty result with no error, so callers can
// tell "not a remittance" from a damaged one.
Era835Reader::Result Era835Reader::read_text(std::string_view text)
{
    Result result;
    text = without_bom_and_blanks(text);
    std::optional<Separators> separators;
    if (text.size() > 3 && text.compare(0, 3, "ISA") == 0)
        separators = isa_separators(text, &result.error);
    else if (text.size() > 2 && text.compare(0, 2, "ST") == 0 && !is_alnum(text[2]))
        separators = st_separators(text, &result.error);
    else
        return result; // not an X12 interchange: no claim payments
    if (!separators)
        return result;

    EraParser parser(*separators);
    const bool breaks_end_segments = is_line_break(separators->segment);
    // Reused for each segment. The parser's element views point into it, so it may change only
    // after visit has returned.
    std::string segment;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        // Either break character ends a segment here, so CR LF yields an empty segment between the
        // two, which is skipped below.
        if (breaks_end_segments) {
            while (end < text.size() && !is_line_break(text[end]))
                ++end;
        } else {
            end = text.find(separators->segment, start);
            // A last segment without its terminator is still parsed; whether the transaction is
            // complete is left to finish.
            if (end == std::string_view::npos)
                end = text.size();
        }
        // Line breaks between (or inside) segments are not part of the data.
        segment.clear();
        // Dropping breaks rejoins segments in files wrapped at a fixed width, where a break may
        // fall in the middle of an element.
        for (std::size_t i = start; i < end; ++i)
            if (!is_line_break(text[i]))
                segment += text[i];
        start = end + 1;
        const auto first = segment.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        if (!parser.visit(std::string_view(segment).substr(first))) {
            result.error = parser.error();
            return result;
        }
    }
    if (!parser.finish()) {
        result.error = parser.error();
        return result;
    }
    // Reached only when the whole text has been read without error, so a result never holds part
    // of a file's payments.
    result.payments = std::move(parser.payments());
    result.transactions = std::move(parser.transactions());
    return result;
}

Era835Reader::Result Era835Reader::read_file(const QString& path)
{
    Result result;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        result.error = "The file " + path.toStdString() + " does not exist.";
        return result;
    }
    // Checked before opening, so an oversized file is never loaded into memory.
    if (info.size() > kMaxFileBytes) {
        result.error = "The file is " + std::to_string(info.size() / (1024 * 1024)) +
                       " MB; a remittance file is at most " + std::to_string(kMaxFileBytes / (1024 * 1024)) +
                       " MB. Was the right file chosen?";
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = "Cannot open " + path.toStdString() + ": " + file.errorString().toStdString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading fails, so the error state must be checked
    // before the bytes are parsed.
    if (file.error() != QFileDevice::NoError) {
        result.error = "Cannot read " + path.toStdString() + ": " + file.errorString().toStdString();
        return result;
    }
    return read_text(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
