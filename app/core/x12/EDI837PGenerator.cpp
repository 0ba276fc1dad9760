/*
 * Turns claims, given as JSON or as values by slot, into the text of one X12 837P interchange, and
 * can check such text or lay it out for reading. A batch is grouped by billing provider, then the
 * envelope, the submitter, each provider with its claims, and the trailer are appended to one
 * output string. Counters kept while writing supply the hierarchy links and the trailer's segment
 * count, so the order of the writing calls is part of the result. A fault in a claim does not stop
 * the writing: it is collected per claim and joined to the text's own checks in validation.
 */
#include "x12/EDI837PGenerator.h"

#include "claim/ClaimNumber.h"
#include "claim/PracticeIdentity.h"
#include "claim/ProviderCredentials.h"
#include "common/DateReader.h"
#include "common/Money.h"
#include "form/ClaimFieldReader.h"
#include "x12/CityStateZip.h"
#include "x12/EdiClaim.h"
#include "x12/EdiWriterKeys.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <unordered_map>

using namespace edi_slots;

namespace {

// ---------------------------------------------------------------------------------------------
// Text helpers

bool is_space(char c)
{
    // Works on plain char values, whatever the locale; std::isspace would need a cast first, since
    // a negative char is outside its domain.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the argument, so it lives no longer than the text it was taken from. A
// text of blanks gives an empty view.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_ascii_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An empty text is not a number here, so callers that allow a missing part ("5." or ".5") test for
// emptiness before asking.
bool all_digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!is_digit(c))
            return false;
    return true;
}

// Collects digits from anywhere in the text, so punctuation needs no separate handling:
// "62702-1234" gives "627021234". A text without digits gives an empty string.
std::string digits_of(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (is_digit(c))
            out += c;
    return out;
}

std::string without(std::string_view s, char drop)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != drop)
            out += c;
    return out;
}

// Cut to at most n UTF-8 characters.
std::string_view cut_chars(std::string_view s, int n)
{
    // A negative length means no limit.
    if (n < 0)
        return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Continuation bytes (10xxxxxx) are not counted, and the cut is made where the next
        // character begins, so a character is never split. "ÉA" cut to 1 keeps both bytes of É:
        // the count is already 1 when A is reached.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n)
                return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

// Runs of blanks give no empty words. The words are views into `s`, so a caller that splits a
// cleaned copy must keep that copy alive while it uses them.
std::vector<std::string_view> split_words(std::string_view s)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_space(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !is_space(s[i]))
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Empty parts are kept, so a part's index is its X12 element number: "NM1**X" gives "NM1", "" and
// "X". The loop runs one step past the end to push the last part, so even an empty text gives one
// part and index 0 exists.
std::vector<std::string_view> split_on(std::string_view s, char sep)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool is_x12_delimiter(char c)
{
    // These are the separators the writer itself uses: element, segment end, component and
    // repetition. The ISA segment announces the last two, so a change here must go together with
    // write_header and segment.
    return c == '*' || c == '~' || c == ':' || c == '^';
}

bool is_control(char c)
{
    // Where char is signed, a byte of 0x80 or more is negative and would compare below 0x20; the
    // cast keeps such bytes from being taken for control characters.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// Interchange and group ids sit in the fixed-width ISA segment: ASCII only.
std::string envelope_id(std::string_view value, std::string_view fallback)
{
    std::string out;
    for (char c : trimmed(value))
        if (!is_x12_delimiter(c) && !is_control(c) && static_cast<unsigned char>(c) < 0x80)
            out += c;
    // Trimmed once more because dropping a separator can bare a blank at an end: "* ACME" leaves "
    // ACME". When nothing is left the fallback stands in.
    std::string_view t = trimmed(out);
    return t.empty() ? std::string(fallback) : std::string(t);
}

// Gives exactly `width` bytes, cutting or filling with blanks, which the fixed-width ISA elements
// require.
std::string padded(std::string_view s, size_t width)
{
    std::string out(s.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string two_digits(std::string_view s)
{
    return s.size() < 2 ? std::string(2 - s.size(), '0') + std::string(s) : std::string(s);
}

// A JSON value as claim text: strings as they are, numbers written out, anything else empty.
std::string_view text_of(const Json& value, std::list<std::string>& owned)
{
    if (value.is_string())
        return value.get_ref<const std::string&>();
    if (value.is_number()) {
        // The written-out number needs a home, as the answer is a view. A std::list never moves
        // its elements when it grows, so views handed out earlier stay valid; a vector could move
        // short strings and break them.
        owned.push_back(value.dump());
        return owned.back();
    }
    return {};
}

// A word after a provider's name that is not the last name.
bool is_credential(std::string_view word)
{
    return ProviderCredentials::is_credential(word) || ProviderCredentials::is_suffix(word);
}

// A word that begins a surname of several words.
bool is_surname_particle(std::string_view word)
{
    // Compared in capitals and as whole words, so the word has to come out of _clean first.
    static const std::string_view particles[] = {"DE", "DEL", "DELLA", "DA", "DI", "DOS", "DAS", "DU",  "LA",
                                                 "LE", "VAN", "VON", "DER", "DEN", "TER", "ST", "SAINT", "BIN"};
    return std::find(std::begin(particles), std::end(particles), word) != std::end(particles);
}

// Box 17's qualifier typed before the name ("DN  JAMES R O'BRIEN MD"): DN referring, DK
// ordering, DQ supervising. Empty when the box does not begin with one; `name` is the rest.
// The qualifier may also stand in its own cell left of the name (`cell`).
std::string_view box17_qualifier(std::string_view box17, std::string_view cell, std::string_view& name)
{
    auto code_of = [](std::string_view code) -> std::string_view {
        auto is = [&](const char* q) {
            // An ASCII small letter is its capital plus 32, so "DN", "dn" and "Dn" all match.
            return code.size() == 2 && (code[0] == q[0] || code[0] == q[0] + 32) && (code[1] == q[1] || code[1] == q[1] + 32);
        };
        // Answers the literal and not the typed text, so callers may compare with the capitals
        // whatever was typed.
        for (const char* q : {"DN", "DK", "DQ"})
            if (is(q))
                return q;
        return {};
    };
    const std::string_view text = trimmed(box17);
    name = text;
    // Two letters, a blank and at least one more character: "DN SMITH" gives DN and the name
    // SMITH, while "DNA LAB" has no blank in third place and stays a name. The text is trimmed, so
    // the name left over cannot be blank.
    if (text.size() >= 4 && text[2] == ' ') {
        const std::string_view typed = code_of(text.substr(0, 2));
        if (!typed.empty()) {
            name = trimmed(text.substr(3));
            return typed;
        }
    }
    // Consulted when the box carries no qualifier of its own; what is typed in the box wins over
    // the separate cell.
    return code_of(trimmed(cell));
}

// ---------------------------------------------------------------------------------------------
// The X12 character set

// Marks a character the interchange cannot carry; callers drop it like a separator.
constexpr char kDropped = '\x01';

// Letters that do not decompose into a base letter and an accent.
const char* spelled_out(char32_t c)
{
    // Capital and small forms both give capitals. A null answer sends the character on to
    // decomposition in to_ascii.
    switch (c) {
    case U'ß': return "SS";
    case U'ẞ': return "SS";
    case U'Æ': case U'æ': return "AE";
    case U'Œ': case U'œ': return "OE";
    case U'Ø': case U'ø': return "O";
    case U'Ł': case U'ł': return "L";
    case U'Đ': case U'đ': case U'Ð': case U'ð': return "D";
    case U'Þ': case U'þ': return "TH";
    case U'ı': return "I";
    default: return nullptr;
    }
}

// ASCII only: accented letters become their base letter (É -> E, ñ -> n), ß -> SS, typographic
// quotes and dashes their plain forms; anything else becomes kDropped.
std::string to_ascii(std::string_view value)
{
    bool ascii = true;
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Plain ASCII goes back as it is, without the detour through QString.
    if (ascii)
        return std::string(value);
    std::string out;
    const QString text = QString::fromUtf8(value.data(), int(value.size()));
    // Taken as UCS-4 so that a character outside the basic plane is one code and not two
    // surrogates. Bytes that are not valid UTF-8 arrive as U+FFFD, which has no ASCII base and
    // ends as kDropped.
    for (const uint code : text.toUcs4()) {
        if (code < 0x80) {
            out += char(code);
            continue;
        }
        if (const char* spelled = spelled_out(char32_t(code))) {
            out += spelled;
            continue;
        }
        if (code == 0x2018 || code == 0x2019) {
            out += '\'';
            continue;
        }
        if (code == 0x2013 || code == 0x2014) {
            out += '-';
            continue;
        }
        // Compatibility decomposition puts the base character first and its accents after it: É
        // becomes E and U+0301, and the E alone is kept. A first character that is no ASCII letter
        // or digit makes the whole character kDropped.
        const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KD);
        const QChar base = decomposed.isEmpty() ? QChar() : decomposed.at(0);
        out += base.unicode() > 0 && base.unicode() < 0x80 && base.isLetterOrNumber() ? char(base.unicode())
                                                                                      : kDropped;
    }
    return out;
}

// Keeps what `keep` accepts; a run of dropped characters and blanks becomes one blank when it
// stands between two kept characters.
template <typename Keep>
std::string kept_with_gaps(std::string_view value, Keep keep)
{
    std::string out;
    out.reserve(value.size());
    bool gap = false;
    for (char c : value) {
        if (keep(c) && c != ' ') {
            // The blank is written when the next kept character arrives and not when the gap is
            // met, so the result cannot begin or end with one: with '*' and ':' dropped, "*A*:B*"
            // gives "A B".
            if (gap && !out.empty())
                out += ' ';
            gap = false;
            out += c;
        } else {
            gap = true;
        }
    }
    return out;
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// The narrow set for names, addresses and codes. What falls outside it becomes a gap, so "APT #4"
// goes out as "APT 4", and a comma is lost as well: code that needs the comma must look for it
// before cleaning.
bool x12_text_char(char c)
{
    return is_ascii_letter(c) || is_digit(c) || c == '.' || c == '-' || c == '/' || c == '&' || c == '\'';
}

// Printable ASCII (the X12 basic and extended sets) without the interchange's separators.
bool x12_element_char(char c)
{
    // The blank is left out because kept_with_gaps treats it as a gap anyway. Bytes of 0x80 and
    // above fail one of the two bounds whether char is signed or not.
    return c > 0x20 && c < 0x7F && !is_x12_delimiter(c);
}

constexpr int kLines = EdiWriterKeys::kLines;
constexpr int kDiagnoses = EdiWriterKeys::kDiagnoses;
constexpr int kSlotCount = EdiWriterKeys::kSlotCount;
constexpr auto line_slot = EdiWriterKeys::line_slot;
constexpr auto diagnosis_slot = EdiWriterKeys::diagnosis_slot;

} // namespace

// ---------------------------------------------------------------------------------------------
// One claim's data, indexed by the keys the writer reads. Blank values count as missing.

class EDI837PGenerator::ClaimFields {
public:
    // Every slot exists from the start, so the accessors index without a range check.
    ClaimFields()
        : m_values(kSlotCount)
    {
    }

    // Indexes a claim, replacing the one read before: a batch reads all its claims into one.
    void read(const Json& claim)
    {
        // The same object serves a whole batch, so everything is emptied before the early returns
        // below; a claim without data would otherwise show the values of the one before it.
        std::fill(m_values.begin(), m_values.end(), std::string_view());
        m_owned.clear();
        m_id.clear();
        m_claim_number.clear();
        std::fill(m_line_controls.begin(), m_line_controls.end(), std::string());
        if (!claim.is_object())
            return;
        const auto id = claim.find("id");
        if (id != claim.end() && id->is_string())
            m_id = id->get<std::string>();
        const auto number = claim.find(ClaimNumber::kMember);
        if (number != claim.end() && number->is_string())
            m_claim_number = number->get<std::string>();
        const auto controls = claim.find(ClaimNumber::kLinesMember);
        if (controls != claim.end() && controls->is_object())
            for (int line = 1; line <= kLines; ++line) {
                // The stored control numbers are keyed by the form line as text, "1" upwards,
                // while the array counts from 0.
                const auto control = controls->find(std::to_string(line));
                if (control != controls->end() && control->is_string())
                    m_line_controls[size_t(line - 1)] = control->get<std::string>();
            }
        const auto data = claim.find("data");
        if (data == claim.end() || !data->is_object())
            return;
        for (auto it = data->begin(); it != data->end(); ++it) {
            const int slot = EdiWriterKeys::slot(it.key());
            if (slot < 0)
                continue;
            // The text is a view into the claim's own string, or into m_owned for a number, so the
            // claim must stay alive while its fields are read. Blank text leaves the slot as it
            // is.
            const std::string_view text = trimmed(text_of(it.value(), m_owned));
            if (!text.empty())
                m_values[size_t(slot)] = text;
        }
    }

    // The same from a claim the translator gave by slot; views into `claim`, which must outlive
    // this read.
    void read(const EdiClaim& claim)
    {
        m_owned.clear();
        m_id = claim.id;
        m_claim_number = claim.claim_number;
        // A claim may bring fewer control numbers or values than there are places; the rest is set
        // to empty, so nothing of the claim read before remains.
        for (size_t i = 0; i < m_line_controls.size(); ++i)
            m_line_controls[i] = i < claim.line_controls.size() ? claim.line_controls[i] : std::string();
        for (size_t slot = 0; slot < m_values.size(); ++slot)
            m_values[slot] = slot < claim.values.size() ? trimmed(claim.values[slot]) : std::string_view();
    }

    // An empty view means that the field is missing or blank. The slot must lie in 0 to kSlotCount
    // - 1, as nothing is checked here.
    std::string_view operator[](int slot) const { return m_values[slot]; }
    const std::string& id() const { return m_id; }
    // CLM01 and the REF*6R numbers when the caller gave them ("" when not).
    const std::string& claim_number() const { return m_claim_number; }
    // Takes the form line, 1 to kLines; 0 would wrap round to an index far outside the array.
    const std::string& line_control(int line) const { return m_line_controls[size_t(line - 1)]; }

    // The order of the slots is the order of preference, for fields that may be stored under more
    // than one key. The first one that is not blank wins.
    std::string_view first(std::initializer_list<int> slots) const
    {
        for (int slot : slots)
            if (!m_values[slot].empty())
                return m_values[slot];
        return {};
    }

    std::string_view line(int line, LineKey a) const { return m_values[line_slot(line, a)]; }
    std::string_view line(int line, LineKey a, LineKey b) const
    {
        return first({line_slot(line, a), line_slot(line, b)});
    }

private:
    // Views into the claim or into m_owned, valid until the next read.
    std::vector<std::string_view> m_values;
    std::list<std::string> m_owned; // numbers written out as text
    std::string m_id;
    std::string m_claim_number;
    std::array<std::string, kLines> m_line_controls;
};

// ---------------------------------------------------------------------------------------------
// Cleaning rules

std::string EDI837PGenerator::_clean(std::string_view value, int max_len)
{
    const std::string_view t = trimmed(value);
    const bool ascii = std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string folded = ascii ? std::string() : to_ascii(t);
    // When the text had to be folded this views `folded`, which therefore has to live as long as
    // `source` is used.
    const std::string_view source = ascii ? t : std::string_view(folded);
    std::string out = kept_with_gaps(source, [](char c) { return x12_text_char(c); });
    for (char& c : out)
        c = upper(c);
    // ASCII only from here: a character is a byte.
    if (max_len >= 0 && out.size() > size_t(max_len))
        out.resize(size_t(max_len));
    // The cut can fall just after a blank: "MAIN STREET" cut to 5 is "MAIN ", which must go out as
    // "MAIN".
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Gives an amount as [-]digits.two digits, the form that cents_of reads and amount_of writes:
// "$1,234.5" gives "1234.50". Text that is no amount gives "0.00" without a word, so a caller that
// has to report it must check it separately, as write_claim does for charges.
std::string EDI837PGenerator::_clean_num(std::string_view value)
{
    std::string text;
    for (char c : _strip_separators(value))
        if (c != '$' && c != ',')
            text += c;
    std::string_view s = trimmed(text);

    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const size_t point = s.find('.');
    std::string_view whole = s.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    // Either side of the point may be missing, but not both: "5." and ".5" are plain, "." and a
    // bare sign are not.
    const bool plain = (!whole.empty() || !fraction.empty()) && (whole.empty() || all_digits(whole)) &&
                       (fraction.empty() || all_digits(fraction));
    if (!plain) {
        // Exponent forms such as 1e3; everything else (also inf and nan) is not an amount.
        char* end = nullptr;
        const std::string copy(trimmed(text));
        const double d = std::strtod(copy.c_str(), &end);
        // strtod must use up the whole text, and an e must stand in it, which turns away "inf" and
        // "nan" in their plain spelling. The bound of 1e15 keeps the printed number well inside
        // the buffer. "1e3" gives "1000.00".
        if (copy.empty() || end != copy.c_str() + copy.size() || !(d == d) || d > 1e15 || d < -1e15 ||
            copy.find_first_of("eE") == std::string::npos)
            return "0.00";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", d);
        return buffer;
    }

    // Exact decimal rounding, half away from zero, on any number of digits.
    std::string digits(whole.empty() ? std::string_view("0") : whole);
    // Exactly two digits of cents, filled with zeros: ".5" gives "50". The digits stay text
    // throughout, so no binary fraction can disturb them.
    std::string cents(fraction.substr(0, 2));
    cents.resize(2, '0');
    // The third decimal alone decides, which is enough to round half away from zero: "1.005" gives
    // "1.01" and "1.0049" gives "1.00".
    const bool round_up = fraction.size() > 2 && fraction[2] >= '5';
    std::string number = digits + cents;
    if (round_up) {
        // Carries through trailing nines. "9.995" has the digits 999; all three become 0, the
        // index falls below the first digit and a 1 is put in front, giving 1000 and so "10.00".
        int i = int(number.size()) - 1;
        while (i >= 0 && number[i] == '9')
            number[i--] = '0';
        if (i < 0)
            number.insert(number.begin(), '1');
        else
            ++number[i];
    }
    const size_t nonzero = number.find_first_not_of('0');
    // Leading zeros go, but three digits stay, so that one stands before the point: "007.50" has
    // the digits 00750 and keeps 750, "7.50"; "0.05" keeps 005.
    number = nonzero == std::string::npos ? std::string("000") : number.substr(std::min(nonzero, number.size() - 3));
    if (number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    // Tested after rounding, so "-0.004" goes out as "0.00" and not as a negative zero.
    const bool zero = number.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero ? "-" : "") + number.substr(0, number.size() - 2) + "." +
                      number.substr(number.size() - 2);
    return out;
}

// Keeps the first ten digits and may give fewer; the callers write the number as a phone only when
// it has exactly ten.
std::string EDI837PGenerator::_clean_phone(std::string_view value)
{
    return digits_of(value).substr(0, 10);
}

// Gives nine digits, five, or a shorter text as it stands: "62702-1234" gives "627021234", and
// "62702-12", with seven digits, gives "62702". Whether five will do is for the caller to judge,
// as provider addresses ask for nine.
std::string EDI837PGenerator::_clean_zip(std::string_view value)
{
    const std::string digits = digits_of(value);
    if (digits.size() >= 9)
        return digits.substr(0, 9);
    if (digits.size() >= 5)
        return digits.substr(0, 5);
    return digits;
}


// Gives CCYYMMDD, such as "20240305" for 5 March 2024. Blank and unreadable text both give an
// empty string; date_or_issue tells the two apart. Only the year of `today` reaches the date
// reader.
std::string EDI837PGenerator::_clean_date(std::string_view value, const QDate& today, bool birth_date)
{
    // Only real calendar dates go out.
    const QDate date = DateReader::read(_strip_separators(value), birth_date ? DateKind::Birth : DateKind::Event,
                                        today.year());
    if (!date.isValid())
        return {};
    char ccyymmdd[16];
    std::snprintf(ccyymmdd, sizeof ccyymmdd, "%04d%02d%02d", date.year(), date.month(), date.day());
    return ccyymmdd;
}

// Milder than _clean: case and all printable ASCII except the four separators are kept, so
// "ab#1*2" gives "ab#1 2". It serves for identifiers, plan names and text quoted in messages.
std::string EDI837PGenerator::_strip_separators(std::string_view value)
{
    const bool ascii =
        std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // kept_with_gaps never starts or ends with a blank.
    return ascii ? kept_with_gaps(value, x12_element_char) : kept_with_gaps(to_ascii(value), x12_element_char);
}

// Turns Box 24E into Box 21 row numbers joined by ':', so "A,C" gives "1:3" and "AB" gives "1:2".
// Rows are not checked against Box 21 here: write_claim does that and translates them to positions
// in the HI segment. Empty input gives an empty text.
std::string EDI837PGenerator::_convert_pointer(std::string_view pointer)
{
    std::string upper_text;
    for (char c : _strip_separators(pointer))
        upper_text += upper(c);
    if (upper_text.empty())
        return {};

    std::vector<std::string> components;
    auto add_part = [&](const std::string& part) {
        if (part.empty())
            return;
        // A part made of letters alone names one row per letter. The text is already in capitals,
        // so A to Z give 1 to 26. A mixed part such as "A1" passes unchanged and is reported by
        // write_claim.
        bool letters = true;
        for (char c : part)
            letters = letters && is_ascii_letter(c);
        if (letters)
            for (char c : part)
                components.push_back(std::to_string(c - 'A' + 1));
        else
            components.push_back(part);
    };
    bool separated = false;
    for (char c : upper_text)
        separated = separated || c == ',' || c == ' ' || c == ':' || c == ';' || c == '/' || c == '\t';
    // Without a separator each digit is a row of its own, so "12" means rows 1 and 2. Row 12 has
    // to be written with a separator in the text ("1,12") or by its letter, L.
    if (!separated && all_digits(upper_text)) {
        // "1234" on this form: diagnoses 1, 2, 3 and 4.
        for (char c : upper_text)
            components.push_back(std::string(1, c));
    } else {
        std::string part;
        for (char c : upper_text) {
            if (c == ',' || c == ' ' || c == ':' || c == ';' || c == '/' || c == '\t') {
                add_part(part);
                part.clear();
            } else {
                part += c;
            }
        }
        add_part(part);
    }
    // SV107 has room for four pointers. The cut comes after the letters are spread out, so "ABCDE"
    // keeps rows 1 to 4.
    if (components.size() > 4)
        components.resize(4);
    std::string out;
    for (size_t i = 0; i < components.size(); ++i) {
        if (i)
            out += ':';
        out += components[i];
    }
    return out;
}

// Reads "LAST, FIRST MIDDLE" when there is a comma and "FIRST MIDDLE LAST CREDENTIAL" when there
// is none. `empty_last` becomes the last name when a text without a comma holds no usable word.
EDI837PGenerator::PersonName EDI837PGenerator::split_provider_name(std::string_view name,
                                                                   std::string_view empty_last)
{
    PersonName result;
    // Looked for in the raw name, because _clean turns a comma into a blank and both forms would
    // then look alike.
    const size_t comma = name.find(',');
    if (comma != std::string_view::npos) {
        result.last = _clean(name.substr(0, comma));
        const std::string after = _clean(name.substr(comma + 1));
        const auto words = split_words(after);
        if (!words.empty())
            result.first = std::string(words.front());
        if (words.size() >= 2 && !is_credential(words[1]))
            result.middle = std::string(words[1]);
    } else {
        // The words below are views into this string, so it must outlive them.
        const std::string cleaned = _clean(name, 60);
        std::vector<std::string_view> words;
        for (auto w : split_words(cleaned))
            if (!ProviderCredentials::is_title(w))
                words.push_back(w);
        if (words.size() >= 2) {
            result.first = std::string(words.front());
            // "FIRST [MI] LAST [CREDENTIAL]": the last word is a credential only when it reads as one.
            size_t end = words.size(); // one past the last name's last word
            if (is_credential(words.back())) {
                --end;
                // A second ending is removed only while three or more words remain, so a first and
                // a last name are left after it.
                if (ProviderCredentials::is_credential(words[end - 1]) && end >= 3)
                    --end;
            }
            // A surname with particles ("DE LA CRUZ", "VAN DER BERG") is taken whole.
            size_t start = end - 1;
            // Stops at the second word, so the first word stays the first name. With the
            // credential gone, "JUAN DE LA CRUZ" starts at CRUZ, takes in LA and DE, and gives the
            // last name "DE LA CRUZ".
            while (start >= 2 && is_surname_particle(words[start - 1]))
                --start;
            for (size_t i = start; i < end; ++i)
                result.last += (i > start ? " " : "") + std::string(words[i]);
            // The second word is a middle name only when the surname starts after it. "JAMES R
            // O'BRIEN" gives R; in "JUAN DE LA CRUZ" the surname already starts at the second
            // word.
            if (start >= 2)
                result.middle = std::string(words[1]);
        } else if (words.size() == 1) {
            result.last = std::string(words.front());
        } else {
            result.last = std::string(empty_last);
        }
    }
    // The lengths are limits of the NM1 elements. Trimmed again because a cut may end on a blank.
    result.last = std::string(trimmed(cut_chars(result.last, 60)));
    result.first = std::string(trimmed(cut_chars(result.first, 35)));
    result.middle = std::string(trimmed(cut_chars(result.middle, 25)));
    return result;
}

// A last name given apart wins, together with whatever first name came with it. Otherwise both are
// taken from the full name: "DOE, JANE Q" and "JANE Q DOE" both give DOE and JANE, and a single
// word is a last name. The middle name stays empty.
EDI837PGenerator::PersonName EDI837PGenerator::split_subscriber_name(std::string_view last,
                                                                     std::string_view first,
                                                                     std::string_view full_name)
{
    std::string_view raw_last = last;
    std::string_view raw_first = first;
    if (trimmed(last).empty()) {
        // A first name without a last name is dropped too, so the two parts are not mixed from
        // different fields.
        raw_last = {};
        raw_first = {};
        const size_t comma = full_name.find(',');
        if (comma != std::string_view::npos) {
            raw_last = trimmed(full_name.substr(0, comma));
            const auto words = split_words(full_name.substr(comma + 1));
            if (!words.empty())
                raw_first = words.front();
        } else {
            const auto words = split_words(full_name);
            if (words.size() >= 2) {
                raw_last = words.back();
                raw_first = words.front();
            } else if (words.size() == 1) {
                raw_last = words.front();
            }
        }
    }
    return {_clean(raw_last, 60), _clean(raw_first, 35)};
}

// ---------------------------------------------------------------------------------------------
// Generation

namespace {

// The last resort for CLM01: position 12 gives "CLM000012". A longer position widens the number
// and is not cut, so no two positions share one.
std::string account_number(int position)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "CLM%06d", position);
    return buffer;
}

// The CLM01 rule on values already read: Box 26, the stored claim's id, the batch position.
std::string identifier_from(std::string_view box26, std::string_view stored_id, int position)
{
    // Blanks left where punctuation stood are dropped: an identifier is one word.
    std::string account = without(EDI837PGenerator::_clean(box26), ' ').substr(0, 38);
    // The stored id is tried when Box 26 is blank or loses all its characters in cleaning. 38
    // characters is the length limit of CLM01.
    if (account.empty())
        account = without(EDI837PGenerator::_clean(stored_id), ' ').substr(0, 38);
    return account.empty() ? account_number(position) : account;
}

// Adding whole cents keeps the claim's total exact. The point is skipped along with the sign:
// "12.50" gives 1250 and "-3.05" gives -305.
long long cents_of(const std::string& amount)
{
    // amount as _clean_num writes it: [-]digits.two digits
    bool negative = !amount.empty() && amount[0] == '-';
    long long cents = 0;
    for (char c : amount)
        if (is_digit(c))
            cents = cents * 10 + (c - '0');
    return negative ? -cents : cents;
}

// The inverse of cents_of, in the same form as _clean_num, so totals can be compared as text. The
// sign is written apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05".
std::string amount_of(long long cents)
{
    char buffer[40];
    const long long whole = (cents < 0 ? -cents : cents) / 100;
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", cents < 0 ? "-" : "", whole, (cents < 0 ? -cents : cents) % 100);
    return buffer;
}

// Unsigned decimals: "1", "1.5", ".5" and "5." pass, while an empty text, "." and "-1" do not.
bool is_number(std::string_view s)
{
    const size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    return (!whole.empty() || !fraction.empty()) && (whole.empty() || all_digits(whole)) &&
           (fraction.empty() || all_digits(fraction));
}

// An NPI: ten digits whose last is the Luhn check digit over "80840" and the first nine.
bool npi_is_valid(std::string_view npi)
{
    if (npi.size() != 10 || !all_digits(npi))
        return false;
    int sum = 24; // the doubled-and-summed digits of the prefix 80840
    // From the ninth digit leftwards, every second digit is doubled, with 9 taken off a result
    // above 9. For 1234567893 the nine digits add 9+8+5+6+1+4+6+2+2 = 43; with 24 that is 67, so
    // the check digit must be 3, as it is.
    for (int i = 8; i >= 0; --i) {
        int d = npi[size_t(i)] - '0';
        if ((8 - i) % 2 == 0) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    // The outer remainder matters when the sum ends in 0: 10 - 0 is 10, which has to mean check
    // digit 0.
    return (10 - sum % 10) % 10 == npi[9] - '0';
}

// An empty NPI passes in silence, because only some boxes must have one and their callers report
// it missing. A wrong one is reported but still written.
void check_npi(const std::string& npi, const char* box, std::vector<std::string>& errors)
{
    if (!npi.empty() && !npi_is_valid(npi))
        errors.push_back(std::string(box) + ": NPI " + npi + " is not a valid NPI (10 digits with a check digit)");
}

bool ticked(std::string_view value)
{
    return value == "X";
}

bool yes(std::string_view value)
{
    return value == "Y" || value == "y" || value == "X" || value == "YES" || value == "Yes";
}

// The plan's name up to " - " stands in for a missing carrier name: "ACME HEALTH - GOLD" gives
// "ACME HEALTH". Without that dash the whole plan text is used.
std::string_view payer_name_of(std::string_view carrier_name, std::string_view plan)
{
    if (!carrier_name.empty())
        return carrier_name;
    return trimmed(plan.substr(0, plan.find(" - ")));
}

// Compared on the cleaned name, so small letters and repeated blanks make no difference.
bool is_blue_plan(std::string_view payer_name)
{
    const std::string upper_name = EDI837PGenerator::_clean(payer_name);
    return upper_name.find("BLUE CROSS") != std::string::npos || upper_name.find("BLUE SHIELD") != std::string::npos ||
           upper_name.find("BCBS") != std::string::npos;
}

// Box 4 names an organisation (a workers' compensation employer) rather than a person: no
// comma between last and first name, and either a workers' compensation claim or a word only a
// business name carries.
bool is_organisation_name(std::string_view box4, bool workers_comp)
{
    // The comma is looked for in `box4` itself, because cleaning has already removed it from
    // `name`.
    const std::string name = EDI837PGenerator::_clean(box4);
    if (name.empty() || box4.find(',') != std::string_view::npos)
        return false;
    if (workers_comp)
        return true;
    static const std::string_view business[] = {"LLC", "INC",  "CORP",  "CORPORATION", "CO",      "COMPANY", "LTD",
                                                "LLP", "PLLC", "GROUP", "ASSOCIATES",  "SERVICES", "INDUSTRIES"};
    for (auto word : split_words(name)) {
        // _clean keeps full stops, so they are taken out here: "INC." and "L.L.C." are found as
        // INC and LLC. Whole words are compared, so a surname such as COLE is not taken for CO.
        const std::string bare = without(std::string(word), '.');
        if (std::find(std::begin(business), std::end(business), bare) != std::end(business))
            return true;
    }
    return false;
}

// Box 6 as the 837P individual relationship code; self when nothing is ticked.
std::string relationship_code(std::string_view box6)
{
    const std::string value = EDI837PGenerator::_clean(box6);
    if (value == "01" || value == "SPOUSE")
        return "01";
    if (value == "19" || value == "CHILD")
        return "19";
    if (value == "G8" || value == "OTHER")
        return "G8";
    // Anything unknown ends here as well. The code 18 makes write_claim leave out the patient loop
    // and put the patient into the subscriber's.
    return "18";
}

// The first letter decides, so "Male" and "m" both give M. Blank or other text gives U.
std::string sex_code(std::string_view typed)
{
    const std::string sex = EDI837PGenerator::_strip_separators(typed);
    if (!sex.empty() && (sex.front() == 'M' || sex.front() == 'm'))
        return "M";
    if (!sex.empty() && (sex.front() == 'F' || sex.front() == 'f'))
        return "F";
    return "U";
}

// Holds the values ready for an N4 segment. An empty member means missing; the callers decide
// whether that is a fault.
struct Place {
    std::string city;
    std::string state;
    std::string zip;
};

// A city/state/ZIP line when there is one, otherwise the three values apart.
Place place_of(std::string_view line, std::string_view city, std::string_view state, std::string_view zip)
{
    // A line that is filled is used alone: the separate values are not consulted even when the
    // line yields no city or ZIP.
    if (!line.empty()) {
        const CityStateZip parsed = CityStateZip::parse(EDI837PGenerator::_strip_separators(line));
        return {EDI837PGenerator::_clean(parsed.city, 30), parsed.state, EDI837PGenerator::_clean_zip(parsed.zip)};
    }
    // A state written in full becomes its code, "Illinois" giving "IL". Text that names no state
    // is still passed on, cleaned and cut to two characters.
    std::string code = CityStateZip::state_code(state);
    if (code.empty())
        code = EDI837PGenerator::_clean(state, 2);
    return {EDI837PGenerator::_clean(city, 30), code, EDI837PGenerator::_clean_zip(zip)};
}

struct Ndc {
    std::string code;
    std::string unit;
    std::string quantity;
};

// The shaded supplemental line of Box 24: "N4", 11 digits, a unit and a quantity
// ("N4 00641614325 UN2", "N400641-6143-25 ML 1.5"). false when it does not read as one.
bool read_ndc(std::string_view text, Ndc& ndc)
{
    // Blanks and hyphens go first, so every layout reads alike: "N400641-6143-25 ML 1.5" becomes
    // "N400641614325ML1.5", which gives the code 00641614325, the unit ML and the quantity 1.5.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '-')
            s += upper(c);
    if (s.size() < 2 || s.compare(0, 2, "N4") != 0)
        return false;
    size_t at = 2;
    while (at < s.size() && is_digit(s[at]))
        ndc.code += s[at++];
    // The run of digits must be exactly 11 long, and two characters must follow for the unit.
    // `ndc` may be partly filled when the answer is false, and the code is appended, so pass in a
    // fresh one.
    if (ndc.code.size() != 11 || at + 2 > s.size())
        return false;
    ndc.unit = s.substr(at, 2);
    static const char* const units[] = {"UN", "ML", "GR", "F2", "ME"};
    if (std::none_of(std::begin(units), std::end(units), [&](const char* u) { return ndc.unit == u; }))
        return false;
    // The quantity is required: when the text ends after the unit this is empty, and is_number
    // turns it down.
    ndc.quantity = s.substr(at + 2);
    return is_number(ndc.quantity);
}

// Looser than read_ndc on purpose of the call in write_service_line: text that starts like a drug
// line but does not read as one gets reported, while other supplemental text is passed over.
bool is_ndc_text(std::string_view text)
{
    const std::string_view t = trimmed(text);
    return t.size() >= 2 && upper(t[0]) == 'N' && t[1] == '4';
}

} // namespace

// A service line that will be sent. Rows without a usable procedure code do not get one, so the
// place in the list may differ from the row on the form.
struct EDI837PGenerator::Line {
    int form_line = 0; // 1 to 6
    std::string code;
    std::string charge;
    std::string pointer; // SV107, in HI positions
};

// Settings that are not an object are replaced by an empty one, so setting() can search them and
// give its fallbacks.
EDI837PGenerator::EDI837PGenerator(const Json& sender_settings)
    : m_settings(sender_settings.is_object() ? sender_settings : Json::object())
    , m_random(std::random_device{}())
{
}

// Answers the CLM01 that a claim carries when it is written at this position. It has to follow the
// same order of sources as write_claim (stored number, Box 26, stored id, position), or a claim
// could no longer be matched to what was sent.
std::string EDI837PGenerator::claim_identifier(const Json& claim, int position)
{
    static const Json empty = Json::object();
    const Json* data = &empty;
    std::string stored_id;
    if (claim.is_object()) {
        const auto found = claim.find("data");
        if (found != claim.end() && found->is_object())
            data = &*found;
        const auto id = claim.find("id");
        if (id != claim.end() && id->is_string())
            stored_id = id->get<std::string>();
    }
    // A claim sent under its own number answers with it; one sent before numbers were stored,
    // with what it carried then.
    const std::string number = ClaimNumber::stored(claim);
    if (!number.empty())
        return identifier_from(number, {}, position);
    const ClaimFieldReader reader(*data);
    return identifier_from(reader.value("box26_patient_account"), stored_id, position);
}

// A batch of one, so the claim stands at position 1 and gets "CLM000001" when it brings no
// identifier.
std::string EDI837PGenerator::generate_single(const Json& claim)
{
    Json claims = Json::array();
    claims.push_back(claim);
    return generate_batch(claims);
}

// Every batch starts here, so one generator can write several. The counters must return to zero,
// as hierarchy and segment numbers start anew in each interchange.
void EDI837PGenerator::reset()
{
    m_out.clear();
    m_issues.clear();
    m_segment_count = 0;
    m_hl_count = 0;
    m_billing_hl = 0;
    m_st_segment_start = 0;
    // The clock is read once, so the date and time in ISA, GS and BHT agree even when writing
    // passes midnight.
    m_now = QDateTime::currentDateTime();
    m_today = m_now.date();
    m_taxonomy = _strip_separators(setting("taxonomy", "207Q00000X"));
    m_provider_taxonomy = m_taxonomy;
    // A fixed day for the dates' rules (tests, veradesk-cli --today), else the real one.
    const QDate fixed = QDate::fromString(QString::fromStdString(setting("today")), Qt::ISODate);
    // A fixed day changes the rules for reading dates and nothing else: the envelope keeps the
    // real date from m_now.
    if (fixed.isValid())
        m_today = fixed;
}

namespace {

// The billing provider a claim goes under: Box 33a NPI with Box 25 tax id (the settings' when
// the claim has none).
std::string billing_key(std::string_view npi, std::string_view tax_id)
{
    // _clean drops '|', so the two parts cannot run into each other. Hyphens are taken out of the
    // tax id, so "12-3456789" and "123456789" fall into one group.
    return EDI837PGenerator::_clean(npi, 10) + "|" + without(EDI837PGenerator::_clean(tax_id, 50), '-');
}

// Box 33a and Box 25 of a claim, read without indexing the whole claim (the same keys, in the
// same order of preference, as ClaimFields gives them).
void billing_identity_of(const Json& claim, std::string& npi, std::string& tax_id, std::string& name)
{
    if (!claim.is_object())
        return;
    const auto data = claim.find("data");
    if (data == claim.end() || !data->is_object())
        return;
    std::list<std::string> owned;
    // The keys stand in pairs, NPI, tax id and name, with the preferred spelling first. `found`
    // views the claim or `owned`, so the answers are copied out before the function returns.
    std::string_view found[6];
    static const std::string_view keys[6] = {"box33a_billing_npi",    "box_33a_npi",        "box25_federal_tax_id",
                                             "box_25_federal_tax_id", "box33_billing_name", "box_33_billing_provider_name"};
    for (auto it = data->begin(); it != data->end(); ++it) {
        const std::string& key = it.key();
        // A cheap test before the six comparisons: the shortest key, "box_33a_npi", has 11
        // characters, and all six begin with "box". A shorter or differently named key added to
        // the list would be skipped here.
        if (key.size() < 11 || key[0] != 'b' || key[1] != 'o' || key[2] != 'x')
            continue;
        for (int k = 0; k < 6; ++k)
            if (key == keys[k]) {
                const std::string_view text = trimmed(text_of(it.value(), owned));
                if (!text.empty())
                    found[k] = text;
            }
    }
    npi = std::string(found[0].empty() ? found[1] : found[0]);
    tax_id = std::string(found[2].empty() ? found[3] : found[2]);
    name = std::string(found[4].empty() ? found[5] : found[4]);
}

} // namespace

std::string EDI837PGenerator::generate_batch(const Json& claims)
{
    // Static, because `list` may refer to it. Anything but an array is written as an empty batch.
    static const Json no_claims = Json::array();
    const Json& list = claims.is_array() ? claims : no_claims;
    return write_batch(
        list.size(),
        [&](size_t i, std::string& npi, std::string& tax_id, std::string& name) {
            billing_identity_of(list[i], npi, tax_id, name);
        },
        [&](size_t i, ClaimFields& fields) { fields.read(list[i]); });
}

std::string EDI837PGenerator::generate_batch(const std::vector<EdiClaim>& claims)
{
    // A slot past the end of the claim's values counts as blank, the same as when ClaimFields
    // reads the claim.
    auto text = [&](size_t i, int slot) {
        const auto& values = claims[i].values;
        return size_t(slot) < values.size() ? trimmed(values[size_t(slot)]) : std::string_view();
    };
    auto first = [&](size_t i, int slot, int fallback) {
        const std::string_view found = text(i, slot);
        return std::string(found.empty() ? text(i, fallback) : found);
    };
    return write_batch(
        claims.size(),
        [&](size_t i, std::string& npi, std::string& tax_id, std::string& name) {
            npi = first(i, K_box33a_billing_npi, K_box_33a_npi);
            tax_id = first(i, K_box25_federal_tax_id, K_box_25_federal_tax_id);
            name = first(i, K_box33_billing_name, K_box_33_billing_provider_name);
        },
        [&](size_t i, ClaimFields& fields) { fields.read(claims[i]); });
}

// Goes over the claims twice: first for the billing identity alone, to form the groups, then for a
// full read of each claim as it is written. The two callbacks hide where the claims come from, so
// JSON and slot claims share this path.
std::string EDI837PGenerator::write_batch(size_t count, const BillingIdentityOf& billing_identity,
                                          const ReadClaim& read_claim)
{
    reset();
    // An estimate of the size that spares repeated growth; a longer text still fits.
    m_out.reserve(1024 + count * 1400);

    // Claims grouped by billing provider, groups in the order of their first claim.
    const std::string settings_npi = setting("npi");
    const std::string settings_tax_id = setting("tax_id");
    std::vector<std::string> group_order;
    std::map<std::string, std::vector<size_t>> groups;
    ClaimFields fields;
    const std::string settings_name = setting("name");
    for (size_t i = 0; i < count; ++i) {
        std::string npi, tax_id, name;
        billing_identity(i, npi, tax_id, name);
        // The settings' identity fills only the settings' practice's own claims.
        const bool practice = PracticeIdentity::is_settings_practice(name, settings_name, npi, settings_npi);
        if (practice && npi.empty())
            npi = settings_npi;
        if (practice && tax_id.empty())
            tax_id = settings_tax_id;
        // Without an NPI the name tells practices apart.
        const std::string key = billing_key(npi, tax_id) + (npi.empty() ? "|" + _clean(practice ? settings_name : name) : "");
        // Looking the key up creates the group, and an empty one is being met for the first time.
        // The map sorts by key, so group_order is what keeps the order of the first claims.
        auto& members = groups[key];
        if (members.empty())
            group_order.push_back(key);
        members.push_back(i);
    }
    // One entry per claim, at the claim's place in the input. Grouping changes the order of the
    // text but not of the issues.
    m_issues.resize(count);

    write_header();
    write_submitter_and_receiver();
    // An empty batch still gets a billing provider from the settings. Its faults belong to no
    // claim and are dropped.
    if (count == 0) {
        ClaimIssues ignored;
        fields.read(Json::object());
        write_billing_provider(fields, ignored);
    }
    for (const auto& key : group_order) {
        const auto& members = groups[key];
        ClaimIssues provider;
        // The first claim of a group speaks for the provider: name, address and taxonomy come from
        // it, also when later claims of the group differ.
        read_claim(members.front(), fields);
        write_billing_provider(fields, provider);
        for (size_t index : members) {
            // The first claim is still in `fields` from the provider's loop and need not be read
            // again.
            if (index != members.front())
                read_claim(index, fields);
            ClaimIssues& issues = m_issues[index];
            issues.position = int(index) + 1;
            // A fault in the provider's data concerns every claim of its group, so each one starts
            // with a copy. This must come before write_claim, which adds to these lists.
            issues.errors = provider.errors;
            issues.warnings = provider.warnings;
            write_claim(fields, issues);
        }
    }
    write_trailer();

    if (!m_out.empty() && m_out.back() == '\n')
        m_out.pop_back();
    return std::move(m_out);
}

// Writes one segment and counts it. The views need to live through the call alone, so temporaries
// in the list are fine. At least one element, the segment's name, is required.
void EDI837PGenerator::segment(std::initializer_list<std::string_view> elements)
{
    auto end = elements.end();
    // X12 wants no separators after the last filled element, so empty ones at the end are dropped,
    // while those in the middle stay: NM1, 85, 2, ACME and six empty ones give "NM1*85*2*ACME~".
    while (end != elements.begin() + 1 && (end - 1)->empty())
        --end;
    bool first = true;
    for (auto it = elements.begin(); it != end; ++it) {
        if (!first)
            m_out += '*';
        m_out.append(it->data(), it->size());
        first = false;
    }
    // The line break is for people reading the text; segments_of skips it again.
    m_out += "~\n";
    ++m_segment_count;
}

// The first digit is 1 to 9, so the number keeps its full width even where a receiver reads it as
// a number.
std::string EDI837PGenerator::control_number(int digits)
{
    std::uniform_int_distribution<int> lead(1, 9);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string out(1, char('0' + lead(m_random)));
    for (int i = 1; i < digits; ++i)
        out += char('0' + digit(m_random));
    return out;
}

// A missing or blank setting gives the fallback. Other text comes back as typed, with its outer
// blanks and separators, so callers clean it before it goes into a segment.
std::string EDI837PGenerator::setting(const char* key, const char* fallback) const
{
    const auto found = m_settings.find(key);
    if (found == m_settings.end())
        return fallback;
    std::list<std::string> owned;
    const std::string_view text = text_of(*found, owned);
    return std::string(trimmed(text).empty() ? std::string_view(fallback) : text);
}

// The same test on the same boxes as the grouping in write_batch. The two must agree, or a claim
// grouped under the settings' NPI would be written without it.
bool EDI837PGenerator::fills_from_settings(const ClaimFields& c) const
{
    return PracticeIdentity::is_settings_practice(c.first({K_box33_billing_name, K_box_33_billing_provider_name}),
                                                  setting("name"), c.first({K_box33a_billing_npi, K_box_33a_npi}),
                                                  setting("npi"));
}

// Blank text gives an empty date and no issue, because only the caller knows whether the date is
// required. Unreadable text gives an empty date and an issue quoting what was typed.
std::string EDI837PGenerator::date_or_issue(std::string_view text, bool birth_date, const std::string& box,
                                            ClaimIssues& issues)
{
    const std::string date = _clean_date(text, m_today, birth_date);
    if (date.empty() && !trimmed(text).empty())
        issues.errors.push_back(box + ": date \"" + _strip_separators(text) + "\" cannot be read");
    return date;
}

void EDI837PGenerator::write_header()
{
    const std::string sender = envelope_id(setting("sender_id", "SENDER"), "SENDER");
    const std::string receiver = envelope_id(setting("receiver_id", "RECEIVER"), "RECEIVER");
    const std::string date6 = m_now.toString("yyMMdd").toStdString();
    const std::string date8 = m_now.toString("yyyyMMdd").toStdString();
    const std::string time = m_now.toString("HHmm").toStdString();
    // Exactly "T" marks a test interchange; any other value goes out as production.
    const std::string usage = setting("usage_indicator", "P") == "T" ? "T" : "P";
    // Kept in members because the trailer repeats them: IEA must carry the number of ISA, GE that
    // of GS and SE that of ST.
    m_isa_control = control_number(9);
    m_gs_control = control_number(9);
    m_st_control = control_number(4);
    const std::string bht_reference = control_number(9);

    // ISA has fixed widths: the blank elements are ten wide and the ids are padded to 15. The last
    // element is never empty, so segment() drops nothing from it.
    segment({"ISA", "00", "          ", "00", "          ", "ZZ", padded(sender, 15), "ZZ", padded(receiver, 15),
             date6, time, "^", "00501", m_isa_control, "0", usage, ":"});
    segment({"GS", "HC", sender.substr(0, 15), receiver.substr(0, 15), date8, time, m_gs_control, "X",
             "005010X222A1"});
    // Taken before ST is written, so that the trailer's count can include ST itself.
    m_st_segment_start = m_segment_count;
    segment({"ST", "837", m_st_control, "005010X222A1"});
    segment({"BHT", "0019", "00", bht_reference, date8, time, "CH"});
}

void EDI837PGenerator::write_submitter_and_receiver()
{
    // The submitter is identified by the id its clearinghouse assigned: the interchange sender id.
    const std::string submitter_id = _clean(envelope_id(setting("sender_id", "SENDER"), "SENDER"), 80);
    segment({"NM1", "41", "2", _clean(setting("name", "MEDICAL PRACTICE"), 60), "", "", "", "", "46",
             submitter_id});
    std::string phone = _clean_phone(setting("phone"));
    // Keeps the PER segment complete when there is no usable number. validate() looks for exactly
    // these ten zeros to warn about it, so the two have to change together.
    if (phone.size() != 10)
        phone = "0000000000";
    segment({"PER", "IC", _clean(setting("contact_name", "BILLING DEPT"), 60), "TE", phone});
    segment({"NM1", "40", "2", _clean(setting("receiver_name", "CLEARINGHOUSE"), 60), "", "", "", "", "46",
             _clean(envelope_id(setting("receiver_id", "RECEIVER"), "RECEIVER"), 80)});
}

void EDI837PGenerator::write_billing_provider(const ClaimFields& c, ClaimIssues& issues)
{
    // Kept as the parent of every subscriber level until the next billing provider is written.
    m_billing_hl = ++m_hl_count;
    segment({"HL", std::to_string(m_billing_hl), "", "20", "1"});
    const bool practice = fills_from_settings(c);
    // Each billing provider's own taxonomy (Box 33b, "ZZ" or "PXC" before it), else the
    // settings' for the settings' practice.
    std::string taxonomy = without(_strip_separators(c[K_box33b_taxonomy]), ' ');
    // Length and prefix are both tested, so "ZZ207Q00000X", 12 characters, loses its ZZ while a
    // code of ten characters is left alone.
    for (const char* qualifier : {"PXC", "ZZ"})
        if (taxonomy.size() == 10 + std::strlen(qualifier) && taxonomy.rfind(qualifier, 0) == 0)
            taxonomy.erase(0, std::strlen(qualifier));
    if (taxonomy.size() != 10)
        taxonomy = practice ? m_taxonomy : std::string();
    // Remembered for the rendering provider's PRV segment in write_providers; it changes with
    // every group.
    m_provider_taxonomy = taxonomy;
    if (!taxonomy.empty())
        segment({"PRV", "BI", "PXC", taxonomy});

    std::string_view name = c.first({K_box33_billing_name, K_box_33_billing_provider_name});
    // Held in a local of its own because `name` may view it until the end of the function. The
    // NPI, street and tax id from the settings are kept the same way.
    const std::string settings_name = setting("name");
    if (name.empty())
        name = settings_name;
    std::string_view npi_text = c.first({K_box33a_billing_npi, K_box_33a_npi});
    const std::string settings_npi = practice ? setting("npi") : std::string();
    if (npi_text.empty())
        npi_text = settings_npi;
    const std::string npi = _clean(npi_text, 10);
    if (npi.empty())
        issues.errors.push_back("Box 33a: billing provider NPI is missing");
    check_npi(npi, "Box 33a", issues.errors);
    // A social security number as tax id marks a person: the name is then split into last and
    // first, and the REF below uses SY in place of EI.
    const bool person = c[K_box25_id_type] == "SSN" || ticked(c[K_box25_ssn]);
    const char* qualifier = npi.empty() ? "" : "XX";
    if (person) {
        const PersonName n = split_provider_name(name, "");
        segment({"NM1", "85", "1", n.last, n.first, "", "", "", qualifier, npi});
    } else {
        segment({"NM1", "85", "2", _clean(name, 60), "", "", "", "", qualifier, npi});
    }
    if (_clean(name).empty())
        issues.errors.push_back("Box 33: billing provider name is missing");

    std::string_view street = c[K_box_33_billing_provider_address];
    const std::string settings_street = practice ? setting("address") : std::string();
    if (street.empty())
        street = settings_street;
    const std::string address = _clean(street, 55);
    if (address.empty())
        issues.errors.push_back("Box 33: billing provider street address is missing");
    else
        segment({"N3", address});

    Place place = place_of(c[K_box33_billing_city_state_zip], c[K_box_33_billing_provider_city],
                           c[K_box_33_billing_provider_state], c[K_box_33_billing_provider_zip]);
    // The settings' address is used when all three parts are missing, so that a city from one
    // address is not joined to a ZIP code from another.
    if (practice && place.city.empty() && place.state.empty() && place.zip.empty())
        place = place_of({}, setting("city"), setting("state"), setting("zip"));
    if (place.city.empty() || place.state.empty())
        issues.errors.push_back("Box 33: billing provider city and state are missing");
    if (place.zip.size() != 9)
        issues.errors.push_back("Box 33: billing provider ZIP code must have 9 digits (ZIP+4)");
    if (!place.city.empty())
        segment({"N4", place.city, place.state, place.zip});

    std::string_view tax_id = c.first({K_box25_federal_tax_id, K_box_25_federal_tax_id});
    const std::string settings_tax_id = practice ? setting("tax_id") : std::string();
    if (tax_id.empty())
        tax_id = settings_tax_id;
    const std::string cleaned_tax_id = without(_clean(tax_id, 50), '-');
    if (cleaned_tax_id.empty())
        issues.errors.push_back("Box 25: federal tax ID is missing");
    else
        segment({"REF", person ? "SY" : "EI", cleaned_tax_id});

    // Another practice than the submitter's is reached at its own number (Box 33 phone).
    const std::string phone = _clean_phone(c[K_box33_billing_phone]);
    if (!practice && phone.size() == 10)
        segment({"PER", "IC", _clean(name, 60), "TE", phone});
}

namespace {

// The boxes are asked in a fixed order and the first one ticked decides, also when several are.
// FECA comes before group health. Nothing ticked counts as commercial, CI. Workers' compensation
// is settled by the caller before this.
std::string filing_indicator(std::string_view medicare, std::string_view medicaid, std::string_view tricare,
                             std::string_view champva, std::string_view group, std::string_view feca,
                             std::string_view other, bool blue_payer)
{
    if (ticked(medicare))
        return "MB";
    if (ticked(medicaid))
        return "MC";
    if (ticked(tricare))
        return "CH";
    if (ticked(champva))
        return "VA";
    if (ticked(feca))
        return "FI";
    if (ticked(group))
        return blue_payer ? "BL" : "CI";
    if (ticked(other))
        return "ZZ";
    return "CI";
}

} // namespace

// Writes the subscriber, the patient when he is someone else, the claim, its providers, the other
// payer and the service lines, in the order the 837P loops demand. Faults are noted in `issues`,
// and the writing goes on, so one pass finds as many as it can.
void EDI837PGenerator::write_claim(const ClaimFields& c, ClaimIssues& issues)
{
    const std::string relationship = relationship_code(c[K_box6_relationship_code]);
    const bool self = relationship == "18";
    // Kept before the counter moves on, since the patient's level names the subscriber's as its
    // parent.
    const int subscriber_hl = ++m_hl_count;
    segment({"HL", std::to_string(subscriber_hl), std::to_string(m_billing_hl), "22", self ? "0" : "1"});
    write_subscriber(c, self, issues);
    if (!self) {
        segment({"HL", std::to_string(++m_hl_count), std::to_string(subscriber_hl), "23", "0"});
        write_patient(c, relationship, issues);
    }

    // Service lines first read, so the claim's total is theirs.
    std::vector<Line> lines;
    long long total_cents = 0;
    for (int n = 1; n <= kLines; ++n) {
        const std::string_view raw = c.line(n, L_cpt, L_cpt_);
        if (raw.empty()) {
            // A row without a procedure code is skipped as blank unless it carries a charge; that
            // charge would be missing from the total, so it is reported.
            if (!c.line(n, L_charges, L_charges_).empty())
                issues.errors.push_back("Box 24 line " + std::to_string(n) + ": a charge without a procedure code");
            continue;
        }
        std::string code;
        // Letters and digits alone are kept before the cut to five, so "99213-25" becomes 9921325
        // and then 99213.
        for (char ch : _clean(raw))
            if (is_ascii_letter(ch) || is_digit(ch))
                code += ch;
        code = code.substr(0, 5);
        if (code.empty()) {
            issues.errors.push_back("Box 24D line " + std::to_string(n) + ": procedure code \"" + _strip_separators(raw) +
                                    "\" cannot be sent");
            continue;
        }
        const std::string_view charge = c.line(n, L_charges, L_charges_);
        // Has to be asked here, because _clean_num turns an unreadable charge into "0.00". A blank
        // charge is sent as zero without an issue.
        if (!charge.empty() && !Money::parse(charge))
            issues.errors.push_back("Box 24F line " + std::to_string(n) + ": charge \"" + _strip_separators(charge) +
                                    "\" is not an amount");
        Line line{n, code, charge.empty() ? std::string("0.00") : _clean_num(charge)};
        total_cents += cents_of(line.charge);
        lines.push_back(std::move(line));
    }
    if (lines.empty())
        issues.errors.push_back("Box 24: the claim has no service line");
    const std::string total = amount_of(total_cents);
    const std::string_view box28 = c.first({K_box28_total_charge, K_box_28_total_charge});
    // Both sides have the same form with two decimals, so comparing text is exact. A difference is
    // reported, and the sum of the lines is what goes out.
    if (!box28.empty() && _clean_num(box28) != total)
        issues.errors.push_back("Box 28 total " + _clean_num(box28) + " differs from the service lines' " + total);

    // Settled before the service lines, which may build their control numbers from it. A number
    // given with the claim wins over Box 26.
    issues.claim_id = c.claim_number().empty() ? identifier_from(c[K_box26_patient_account], c.id(), issues.position)
                                               : identifier_from(c.claim_number(), {}, issues.position);
    // The claim's place of service is that of its first service line sent; 11, office, when it is
    // blank.
    std::string place = digits_of(lines.empty() ? std::string_view() : c.line(lines.front().form_line, L_pos, L_pos_))
                            .substr(0, 2);
    if (place.empty())
        place = "11";
    std::string resubmission = digits_of(c[K_box22_resubmission_code]);
    // Leading zeros are dropped, so "07" reads as 7. For an empty text or one of zeros alone
    // nothing is found, and erasing up to that end leaves an empty string.
    resubmission.erase(0, resubmission.find_first_not_of('0'));
    // 7 replaces and 8 voids an earlier claim, and both need its reference number. Any other entry
    // is sent as a first claim, 1.
    const bool replaces = resubmission == "7" || resubmission == "8";
    // Related causes (CLM11): up to three codes, then the auto accident's state in component 4.
    std::vector<std::string> causes;
    if (yes(c[K_box10a_employment_related]))
        causes.push_back("EM");
    const bool auto_accident = yes(c[K_box10b_auto_accident]);
    if (auto_accident)
        causes.push_back("AA");
    if (yes(c[K_box10c_other_accident]))
        causes.push_back("OA");
    std::string related;
    if (!causes.empty()) {
        // Filled up to three so that the state always lands in the fourth component: an auto
        // accident alone in IL gives "AA:::IL".
        causes.resize(3);
        related = causes[0] + ":" + causes[1] + ":" + causes[2];
        if (auto_accident) {
            std::string state = CityStateZip::state_code(c[K_box10b_auto_accident_state]);
            if (state.empty())
                issues.errors.push_back("Box 10b: the state of the auto accident (Box 10 place) is missing");
            related += ":" + state;
        }
        // Removes the empty components at the end: employment alone gives "EM::" and goes out as
        // "EM".
        while (!related.empty() && related.back() == ':')
            related.pop_back();
    }
    segment({"CLM", issues.claim_id, total, "", "", place + ":B:" + (replaces ? resubmission : "1"), "Y",
             ticked(c[K_box_27_accept_yes]) ? "A" : "C", "Y", "I", "", related});

    // An accident at work alone does not count here. The flag decides whether Box 14 is required
    // and whether its date is sent as that of the accident, 439, or of the onset, 431.
    const bool accident = auto_accident || yes(c[K_box10c_other_accident]);
    const std::string onset = date_or_issue(c[K_box14_date], false, "Box 14", issues);
    if (accident && c[K_box14_date].empty())
        issues.errors.push_back("Box 14: the date of the accident is missing");
    if (!onset.empty())
        segment({"DTP", accident ? "439" : "431", "D8", onset});

    const std::string authorization = _clean(c.first({K_box23_prior_auth, K_box_23_prior_auth}), 50);
    if (!authorization.empty())
        segment({"REF", "G1", authorization});
    if (replaces) {
        const std::string original = _clean(c[K_box22_original_ref], 50);
        if (original.empty())
            issues.errors.push_back("Box 22: the original reference number is missing for resubmission code " +
                                    resubmission);
        else
            segment({"REF", "F8", original});
    }

    // Diagnoses: the lettered keys win; the numbered ones only when no letter is filled. HI
    // lists the filled rows in order; a pointer names a row, so rows map to HI positions.
    std::array<int, kDiagnoses + 1> hi_position{};
    std::string hi = "HI";
    int written = 0;
    bool lettered = false;
    // One filled lettered row is enough to ignore all the numbered keys, so the two sets are not
    // mixed.
    for (int i = 1; i <= kDiagnoses; ++i)
        lettered = lettered || !c[diagnosis_slot(i, D_icd)].empty();
    for (int i = 1; i <= kDiagnoses; ++i) {
        const std::string_view raw = lettered ? c[diagnosis_slot(i, D_icd)]
                                              : c.first({diagnosis_slot(i, D_diagnosis), diagnosis_slot(i, D_diagnosis_)});
        // Codes are sent without the point: "E11.9" gives "E119".
        const std::string code = without(without(_clean(raw, 30), '.'), ' ');
        if (code.empty())
            continue;
        hi += written == 0 ? "*ABK:" : "*ABF:";
        hi += code;
        // Remembers where the row ended up; 0 means that it is not filled. With rows 1 and 3
        // filled, row 3 stands at position 2, so a pointer to C is sent as 2.
        hi_position[size_t(i)] = ++written;
    }
    if (written > 0) {
        // The number of codes is not known beforehand, so this segment bypasses segment(). The
        // count must then be raised here, or the number in SE would be wrong.
        m_out += hi;
        m_out += "~\n";
        ++m_segment_count;
    } else {
        issues.errors.push_back("Box 21: the claim has no diagnosis code");
    }

    // The claim's rendering provider: the first service line's Box 24J NPI.
    const std::string rendering_npi =
        _clean(c.line(lines.empty() ? 1 : lines.front().form_line, L_rendering_npi, L_rendering_npi_), 10);
    write_providers(c, rendering_npi, issues);
    write_other_payer(c, issues);

    // Numbers the lines that are sent, without gaps, while messages name the row of the form: with
    // rows 1 and 3 filled, row 3 goes out as LX 2.
    int number = 0;
    for (const Line& line : lines) {
        segment({"LX", std::to_string(++number)});
        // SV107 in HI positions.
        std::string pointer;
        const std::string converted = _convert_pointer(c.line(line.form_line, L_pointer, L_pointer_));
        const std::string box = "Box 24E line " + std::to_string(line.form_line);
        if (converted.empty())
            issues.errors.push_back(box + ": diagnosis pointer is missing");
        for (size_t start = 0; start < converted.size();) {
            // The last part has no ':' behind it; the limit to the text's size ends it there.
            const size_t end = std::min(converted.find(':', start), converted.size());
            const std::string_view part = std::string_view(converted).substr(start, end - start);
            start = end + 1;
            if (part.empty())
                continue;
            // The limit of two digits keeps std::stoi from overflowing. Whatever is not a number
            // becomes row 0 and is reported below; the valid pointers of the line are still sent.
            const int row = all_digits(part) && part.size() <= 2 ? std::stoi(std::string(part)) : 0;
            if (row < 1 || row > kDiagnoses || hi_position[size_t(row)] == 0) {
                issues.errors.push_back(box + ": diagnosis pointer " + std::string(part) +
                                        " does not point to a filled Box 21 row");
                continue;
            }
            if (!pointer.empty())
                pointer += ':';
            pointer += std::to_string(hi_position[size_t(row)]);
        }
        // A copy, as the list is const here; the pointer could not be filled in earlier because
        // the HI positions come after the lines are read.
        Line pointed = line;
        pointed.pointer = pointer;
        write_service_line(c, pointed, rendering_npi, issues);
    }
}

void EDI837PGenerator::write_subscriber(const ClaimFields& c, bool self, ClaimIssues& issues)
{
    const std::string_view plan = c.first({K_box11c_plan_name, K_box_11c_plan_name});
    // Stripped and not cleaned, so the number keeps its case and its characters. The word NONE in
    // Box 11 says that there is no group, and is not sent as one.
    std::string group = std::string(cut_chars(_strip_separators(c.first({K_box11_insured_policy, K_box_11_group_number})), 50));
    if (_clean(group) == "NONE")
        group.clear();
    const std::string_view payer = payer_name_of(c[K_box_carrier_name], plan);
    // Workers' compensation: an employment-related claim (Box 10a) to Other or FECA (Box 1).
    const bool workers_comp = yes(c[K_box10a_employment_related]) && (ticked(c[K_box1_other]) || ticked(c[K_box1_feca]));
    segment({"SBR", "P", self ? "18" : "", group, std::string(cut_chars(_strip_separators(plan), 60)), "", "", "", "",
             workers_comp ? "WC"
                          : filing_indicator(c[K_box1_medicare], c[K_box1_medicaid], c[K_box1_tricare], c[K_box1_champva],
                                             c[K_box1_group_health], c[K_box1_feca], c[K_box1_other], is_blue_plan(payer))});

    // The insured can be an organisation only when the patient is someone else; a patient is
    // always a person.
    const bool organisation = !self && is_organisation_name(c[K_box4_insured_name], workers_comp);
    const PersonName subscriber =
        self ? split_subscriber_name(c[K_box2_patient_last_name], c[K_box2_patient_first_name],
                                     c.first({K_box2_patient_name, K_box_2_patient_name}))
        : organisation ? PersonName{_clean(c[K_box4_insured_name], 60), {}, {}}
                       : split_subscriber_name({}, {}, c[K_box4_insured_name]);
    if (subscriber.last.empty())
        issues.errors.push_back(self ? "Box 2: patient's name is missing" : "Box 4: insured's name is missing");
    const std::string member_id = without(_clean(c.first({K_box1a_insured_id, K_box_1a_insured_id}), 80), ' ');
    if (member_id.empty())
        issues.errors.push_back("Box 1a: insured's ID number is missing");
    segment({"NM1", "IL", organisation ? "2" : "1", subscriber.last, subscriber.first, "", "", "",
             member_id.empty() ? "" : "MI", member_id});

    // The address and birth date belong to the patient's own loop when there is one; for a patient
    // who is the subscriber they are written here, and once only.
    if (self) {
        write_patient_address_and_birth(c, issues);
    } else {
        const std::string address = _clean(c[K_box7_insured_address], 55);
        const Place place = place_of({}, c[K_box7_insured_city], c[K_box7_insured_state], c[K_box7_insured_zip]);
        // Written when both street and city are known, and not reported otherwise, unlike the
        // patient's own address.
        if (!address.empty() && !place.city.empty()) {
            segment({"N3", address});
            segment({"N4", place.city, place.state, place.zip});
        }
        // An unreadable date is reported for an organisation too, though the DMG segment is then
        // left out.
        const std::string birth = date_or_issue(c[K_box11a_insured_dob], true, "Box 11a", issues);
        if (!birth.empty() && !organisation)
            segment({"DMG", "D8", birth, sex_code(c[K_box11a_insured_sex])});
    }

    std::string payer_name = _clean(payer, 60);
    if (payer_name.empty())
        payer_name = "UNKNOWN PAYER";
    const std::string payer_id = _clean(without(c[K_box_carrier_id], ' '), 80);
    if (payer_id.empty())
        issues.errors.push_back("Payer ID is missing (carrier block)");
    segment({"NM1", "PR", "2", payer_name, "", "", "", "", payer_id.empty() ? "" : "PI", payer_id});
}

// Called right after the patient's HL segment, when patient and subscriber differ. The patient is
// named without an id, as the member number stands with the subscriber.
void EDI837PGenerator::write_patient(const ClaimFields& c, std::string_view relationship, ClaimIssues& issues)
{
    segment({"PAT", relationship});
    const PersonName patient = split_subscriber_name(c[K_box2_patient_last_name], c[K_box2_patient_first_name],
                                                     c.first({K_box2_patient_name, K_box_2_patient_name}));
    if (patient.last.empty())
        issues.errors.push_back("Box 2: patient's name is missing");
    segment({"NM1", "QC", "1", patient.last, patient.first});
    write_patient_address_and_birth(c, issues);
}

// N3, N4 and DMG of the patient (Boxes 5 and 3), in the subscriber loop or the patient loop.
void EDI837PGenerator::write_patient_address_and_birth(const ClaimFields& c, ClaimIssues& issues)
{
    const std::string address = _clean(c[K_box_5_address], 55);
    const Place place = place_of({}, c[K_box_5_city], c.first({K_box5_state, K_box_5_state}), c[K_box_5_zip]);
    if (address.empty())
        issues.errors.push_back("Box 5: patient's street address is missing");
    else
        segment({"N3", address});
    if (place.city.empty() || place.state.empty() || place.zip.empty())
        issues.errors.push_back("Box 5: patient's city, state and ZIP code are required");
    // The segment is written as soon as there is a city; what else is missing has been reported
    // just before.
    if (!place.city.empty())
        segment({"N4", place.city, place.state, place.zip});
    const std::string_view dob = c.first({K_box3_patient_dob, K_box3_patient_birth_date});
    const std::string birth = date_or_issue(dob, true, "Box 3", issues);
    // A missing date is reported here and an unreadable one by date_or_issue, so the same box does
    // not give two messages.
    if (dob.empty())
        issues.errors.push_back("Box 3: patient's birth date is missing");
    if (!birth.empty())
        segment({"DMG", "D8", birth, sex_code(c.first({K_box3_patient_sex, K_box3_sex}))});
}

void EDI837PGenerator::write_providers(const ClaimFields& c, const std::string& rendering_npi, ClaimIssues& issues)
{
    // NM108 and NM109 go together: a provider without an id is written without the qualifier.
    // Box 17 names the referring provider (DN, 2310A), the supervising one (DQ, 2310D) or the
    // ordering one (DK), who is named on each service line (2420E).
    std::string_view referring_name;
    const std::string_view qualifier =
        box17_qualifier(c.first({K_box17_referring_name, K_box17_name}), c[K_box17a_qualifier], referring_name);
    const std::string box17_npi = _clean(c.first({K_box17a_other_id, K_box17a_referring_id}), 10);
    // Checked once for all three roles that Box 17 may name; the service lines write the ordering
    // provider without checking the number again.
    if (!referring_name.empty())
        check_npi(box17_npi, "Box 17b", issues.errors);
    // A name without a qualifier, like one marked DN, is taken as the referring provider.
    if (!referring_name.empty() && qualifier != "DK" && qualifier != "DQ") {
        const PersonName name = split_provider_name(referring_name, "");
        segment({"NM1", "DN", "1", name.last, name.first, name.middle, "", "", box17_npi.empty() ? "" : "XX",
                 box17_npi});
    }

    // Falls back to the settings as write_billing_provider does, so the comparison below is made
    // with the NPI that was sent.
    std::string billing_npi = _clean(c.first({K_box33a_billing_npi, K_box_33a_npi}), 10);
    if (billing_npi.empty() && fills_from_settings(c))
        billing_npi = _clean(setting("npi"), 10);
    // The rendering provider is written only when he is not the billing provider. The form gives
    // his name in Box 31 alone, so that box becomes required here.
    if (!rendering_npi.empty() && rendering_npi != billing_npi) {
        check_npi(rendering_npi, "Box 24J", issues.errors);
        const PersonName name = split_provider_name(c[K_box31_signature], "");
        if (name.last.empty())
            issues.errors.push_back("Box 31: the rendering provider's name is missing (Box 24J differs from Box 33a)");
        segment({"NM1", "82", "1", name.last, name.first, "", "", "", "XX", rendering_npi});
        if (!m_provider_taxonomy.empty())
            segment({"PRV", "PE", "PXC", m_provider_taxonomy});
    }

    const std::string_view facility_text = c[K_box_32_facility_name];
    if (!facility_text.empty()) {
        // Box 32 on three lines; an imported claim may carry "name, street, city state ZIP" in one.
        const auto parts = split_on(facility_text, ',');
        // split_on always gives at least one part, so the first may be read without a check.
        const std::string facility = _clean(trimmed(parts[0]), 60);
        std::string street = _clean(c[K_box_32_facility_address], 55);
        std::string_view line3 = c[K_box32_service_facility_city_state_zip];
        std::string joined_rest;
        // Taken apart only when no street is given on its own: "ACME CLINIC, 1 MAIN ST,
        // SPRINGFIELD, IL 62702-1234" gives the street from the second part and joins the rest
        // into a city, state and ZIP line. `joined_rest` is declared outside because `line3` views
        // it.
        if (street.empty() && parts.size() >= 3) {
            street = _clean(parts[1], 55);
            for (size_t i = 2; i < parts.size(); ++i)
                joined_rest += std::string(parts[i]) + " ";
            line3 = joined_rest;
        }
        const Place place =
            place_of(line3, c[K_box_32_facility_city], c[K_box_32_facility_state], c[K_box_32_facility_zip]);
        if (!facility.empty()) {
            const std::string npi = _clean(c[K_box_32a_npi], 10);
            check_npi(npi, "Box 32a", issues.errors);
            segment({"NM1", "77", "2", facility, "", "", "", "", npi.empty() ? "" : "XX", npi});
            if (street.empty())
                issues.errors.push_back("Box 32: service facility street address is missing");
            else
                segment({"N3", street});
            if (place.city.empty() || place.state.empty())
                issues.errors.push_back("Box 32: service facility city and state are missing");
            if (place.zip.size() != 9)
                issues.errors.push_back("Box 32: service facility ZIP code must have 9 digits (ZIP+4)");
            if (!place.city.empty())
                segment({"N4", place.city, place.state, place.zip});
        }
    }

    const std::string_view supervising = c[K_box24j_supervising_name];
    const std::string_view supervising_npi = c[K_box24j_supervising_npi];
    // Comes after the facility because the supervising provider's loop, 2310D, follows it. A
    // supervising name in Box 17 goes before the one in Box 24J, which needs both a name and an
    // NPI to be sent.
    if (!referring_name.empty() && qualifier == "DQ") {
        const PersonName name = split_provider_name(referring_name, "");
        segment({"NM1", "DQ", "1", name.last, name.first, name.middle, "", "", box17_npi.empty() ? "" : "XX",
                 box17_npi});
    } else if (!supervising.empty() && !supervising_npi.empty()) {
        const PersonName name = split_provider_name(supervising, "PROVIDER");
        segment({"NM1", "DQ", "1", name.last, name.first, "", "", "", "XX", _clean(supervising_npi, 10)});
    }
}

void EDI837PGenerator::write_other_payer(const ClaimFields& c, ClaimIssues& issues)
{
    const std::string_view other_name = c[K_box9_other_insured_name];
    const std::string_view other_plan = c[K_box9d_other_insurance_plan];
    // Box 11d alone is not enough: without a name or a plan there would be nothing to put into the
    // loop.
    if (!yes(c[K_box11d_other_health_plan]) || (other_name.empty() && other_plan.empty()))
        return;

    // The other insured's relationship to the patient: the patient, the Box 4 insured, or other.
    const PersonName other = split_subscriber_name({}, {}, other_name);
    const PersonName patient = split_subscriber_name(c[K_box2_patient_last_name], c[K_box2_patient_first_name],
                                                     c.first({K_box2_patient_name, K_box_2_patient_name}));
    const PersonName insured = split_subscriber_name({}, {}, c[K_box4_insured_name]);
    // Stays G8, other, unless the names match. Last and first name must both equal the patient's
    // for 18; when they equal the Box 4 insured's, Box 6 already tells the relationship.
    std::string relationship = "G8";
    if (other.last == patient.last && other.first == patient.first)
        relationship = "18";
    else if (other.last == insured.last && other.first == insured.first)
        relationship = relationship_code(c[K_box6_relationship_code]);

    const std::string policy = std::string(cut_chars(_strip_separators(c[K_box9a_other_insured_policy]), 50));
    segment({"SBR", "S", relationship, policy, "", "", "", "", "", "CI"});
    // The signatures answer the two questions: Box 13 assigns the benefits, Y or N, and Box 12
    // releases the information, Y or, without a signature, I.
    segment({"OI", "", "", c[K_box13_insured_signature].empty() ? "N" : "Y", "", "", c[K_box12_patient_signature].empty() ? "I" : "Y"});

    if (other.last.empty())
        issues.errors.push_back("Box 9: other insured's name is missing");
    const std::string member_id = _clean(without(policy, ' '), 80);
    if (member_id.empty())
        issues.errors.push_back("Box 9a: other insured's policy or group number is missing");
    segment({"NM1", "IL", "1", other.last, other.first, "", "", "", member_id.empty() ? "" : "MI", member_id});

    // Box 9d: the plan's name, and its payer ID as the last word (a Medigap plan's PAYERID).
    const std::string plan_text = _clean(other_plan, 80);
    auto words = split_words(plan_text);
    std::string payer_id;
    // The last word counts as the payer ID when it holds a digit: "ACME SENIOR PLAN 12345" gives
    // that name and 12345. It is copied before the word leaves the list. Without a digit all words
    // belong to the name and the missing ID is reported.
    if (!words.empty() && std::any_of(words.back().begin(), words.back().end(), is_digit)) {
        payer_id = std::string(words.back());
        words.pop_back();
    }
    std::string payer_name;
    for (auto w : words)
        payer_name += (payer_name.empty() ? "" : " ") + std::string(w);
    payer_name = std::string(cut_chars(payer_name, 60));
    if (payer_name.empty())
        issues.errors.push_back("Box 9d: other payer's plan name is missing");
    if (payer_id.empty())
        issues.errors.push_back("Box 9d: other payer's ID is missing (write it after the plan name)");
    segment({"NM1", "PR", "2", payer_name, "", "", "", "", payer_id.empty() ? "" : "PI", payer_id});
}

// Writes SV1 and what hangs on it, in loop order: date, control number, drug, then the line's own
// providers. The caller has written LX and set issues.claim_id.
void EDI837PGenerator::write_service_line(const ClaimFields& c, const Line& line, const std::string& rendering_npi,
                                          ClaimIssues& issues)
{
    const int n = line.form_line;
    const std::string number = std::to_string(n);
    std::string procedure = "HC:" + line.code;
    const std::string_view modifiers[] = {c.line(n, L_modifier, L_modifier_), c.line(n, L_modifier2),
                                          c.line(n, L_modifier3), c.line(n, L_modifier4)};
    for (const auto& raw : modifiers) {
        // Each modifier is cut to two characters and blank ones are skipped, so the others close
        // up: "HC:99213:25:59".
        const std::string modifier = std::string(trimmed(cut_chars(without(_clean(raw), ' '), 2)));
        if (!modifier.empty())
            procedure += ":" + modifier;
    }
    std::string units = _strip_separators(c.line(n, L_units, L_units_));
    if (units.empty())
        units = "1";
    // Units that are no number are not sent at all, while zero, in forms such as "0" or "0.00", is
    // reported but stays in the segment.
    if (!is_number(units)) {
        issues.errors.push_back("Box 24G line " + number + ": units \"" + units + "\" are not a number");
        units.clear();
    } else if (units.find_first_not_of("0.") == std::string::npos) {
        issues.errors.push_back("Box 24G line " + number + ": units \"" + units + "\" must be more than zero");
    }
    std::string place = digits_of(c.line(n, L_pos, L_pos_)).substr(0, 2);
    if (place.empty())
        place = "11";
    segment({"SV1", procedure, line.charge, "UN", units, place, "", line.pointer});

    std::string date_text(c.line(n, L_dos));
    if (date_text.empty())
        date_text = std::string(c[K_box24a_1_dos_from]);
    if (date_text.empty()) {
        const std::string_view mm = c.line(n, L_dos_mm), dd = c.line(n, L_dos_dd), yy = c.line(n, L_dos_yy);
        // All three cells are needed; a date filled in part leaves the text empty and is reported
        // as missing.
        if (!mm.empty() && !dd.empty() && !yy.empty())
            date_text = std::string(mm) + "/" + std::string(dd) + "/" + std::string(yy);
    }
    const std::string box = "Box 24A line " + number;
    const std::string from = date_or_issue(date_text, false, box, issues);
    const std::string to = date_or_issue(c.line(n, L_dos_to), false, box, issues);
    if (date_text.empty())
        issues.errors.push_back(box + ": date of service is missing");
    // A range goes out only when the end differs from the start, as in "20240305-20240307". Both
    // are CCYYMMDD, so comparing the text compares the days.
    if (!from.empty() && !to.empty() && to != from)
        segment({"DTP", "472", "RD8", from + "-" + to});
    else if (!from.empty())
        segment({"DTP", "472", "D8", from});

    // The line item control number the acknowledgements and remittances answer a line with.
    std::string control = c.line_control(n);
    // Without a number given by the caller one is derived from the claim's identifier and the form
    // line, so it stays the same when the claim is written again under the same number.
    if (control.empty())
        control = ClaimNumber::line_control_number(issues.claim_id, n);
    control = without(_clean(control, 50), ' ');
    if (!control.empty())
        segment({"REF", "6R", control});

    const std::string_view supplemental = c.line(n, L_supplemental);
    if (is_ndc_text(supplemental)) {
        Ndc ndc;
        if (read_ndc(supplemental, ndc)) {
            segment({"LIN", "", "N4", ndc.code});
            segment({"CTP", "", "", "", ndc.quantity, ndc.unit});
        } else {
            issues.errors.push_back("Box 24 line " + number + ": drug \"" + _strip_separators(supplemental) +
                                    "\" must be N4, the 11-digit NDC, a unit (UN, ML, GR, F2, ME) and a quantity");
        }
    }

    // A line rendered by someone else than the claim's rendering (or billing) provider.
    const std::string line_npi = _clean(c.line(n, L_rendering_npi, L_rendering_npi_), 10);
    std::string claim_npi = rendering_npi;
    if (claim_npi.empty())
        claim_npi = _clean(c.first({K_box33a_billing_npi, K_box_33a_npi}), 10);
    // A warning and not an error, because the line can be sent; but its provider gets the name
    // from Box 31, the only one the form has.
    if (!line_npi.empty() && line_npi != claim_npi) {
        check_npi(line_npi, ("Box 24J line " + number).c_str(), issues.errors);
        const PersonName name = split_provider_name(c[K_box31_signature], "");
        issues.warnings.push_back("Box 24J line " + number + ": rendering NPI " + line_npi +
                                  " differs from the claim's; the form names only one rendering provider (Box 31)");
        segment({"NM1", "82", "1", name.last, name.first, "", "", "", "XX", line_npi});
    }

    std::string_view ordering_name;
    // Box 17 is read again for each line, because an ordering provider is named in the service
    // line's loop and not in the claim's.
    if (box17_qualifier(c.first({K_box17_referring_name, K_box17_name}), c[K_box17a_qualifier], ordering_name) == "DK" &&
        !ordering_name.empty()) {
        const PersonName name = split_provider_name(ordering_name, "");
        const std::string npi = _clean(c.first({K_box17a_other_id, K_box17a_referring_id}), 10);
        segment({"NM1", "DK", "1", name.last, name.first, name.middle, "", "", npi.empty() ? "" : "XX", npi});
    }
}

void EDI837PGenerator::write_trailer()
{
    // The count runs from ST to SE with both included; the 1 is for SE, not yet written. With ISA
    // and GS before ST the start is 2, so 30 segments so far give 29.
    const int st_to_se = m_segment_count - m_st_segment_start + 1;
    segment({"SE", std::to_string(st_to_se), m_st_control});
    segment({"GE", "1", m_gs_control});
    segment({"IEA", "1", m_isa_control});
}

// ---------------------------------------------------------------------------------------------
// Validation and readable layout

namespace {

// Cuts a text at '~' and trims each piece. Line breaks are skipped wherever they stand, so text on
// one line and text with a segment per line read alike, and blank pieces give no segment.
std::vector<std::string> segments_of(const std::string& edi_content)
{
    std::vector<std::string> segments;
    std::string current;
    auto flush = [&] {
        const std::string_view t = trimmed(current);
        if (!t.empty())
            segments.emplace_back(t);
        current.clear();
    };
    for (char c : edi_content) {
        if (c == '\n')
            continue;
        if (c == '~')
            flush();
        else
            current += c;
    }
    // The last segment may lack its '~' and is still taken.
    flush();
    return segments;
}

// A segment without '*' answers its whole text; validate() recognises an empty segment by that.
std::string_view identifier_of(std::string_view segment)
{
    return segment.substr(0, segment.find('*'));
}

bool begins(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Null for a segment not in the table, such as PAT or OI; the readable layout then shows the
// identifier alone.
const char* description_of(std::string_view id)
{
    static const std::pair<std::string_view, const char*> table[] = {
        {"ISA", "Interchange Control Header"},
        {"GS", "Functional Group Header"},
        {"ST", "Transaction Set Header"},
        {"BHT", "Beginning of Hierarchical Transaction"},
        {"HL", "Hierarchical Level"},
        {"NM1", "Name"},
        {"N3", "Address"},
        {"N4", "City/State/ZIP"},
        {"PER", "Contact Information"},
        {"PRV", "Provider Information"},
        {"REF", "Reference Identification"},
        {"SBR", "Subscriber Information"},
        {"DMG", "Demographics"},
        {"CLM", "Claim Information"},
        {"HI", "Health Care Diagnosis Codes"},
        {"SV1", "Professional Service"},
        {"DTP", "Date/Time"},
        {"LX", "Service Line Number"},
        {"SE", "Transaction Set Trailer"},
        {"GE", "Functional Group Trailer"},
        {"IEA", "Interchange Control Trailer"},
    };
    for (const auto& [key, text] : table)
        if (key == id)
            return text;
    return nullptr;
}

} // namespace

// Checks the text itself, from this writer or another: required segments, matching envelopes,
// claim numbers and placeholders. It tests that segments are present and not that they stand in
// the right order.
EDI837PGenerator::ValidationResult EDI837PGenerator::validate(const std::string& edi_content)
{
    ValidationResult result;
    const auto segments = segments_of(edi_content);
    result.segment_count = int(segments.size());

    static const char* required[] = {"ISA", "GS", "ST", "BHT", "NM1", "CLM", "HI", "SV1", "SE", "GE", "IEA"};
    for (const char* req : required) {
        bool present = false;
        for (const auto& s : segments)
            if (identifier_of(s) == req) {
                present = true;
                break;
            }
        if (!present)
            result.issues.push_back(std::string("Missing required segment: ") + req);
    }

    auto count = [&](std::string_view prefix) {
        int n = 0;
        for (const auto& s : segments)
            if (begins(s, prefix))
                ++n;
        return n;
    };
    const std::pair<const char*, const char*> pairs[] = {{"ISA", "IEA"}, {"GS", "GE"}, {"ST", "SE"}};
    for (const auto& [open, close] : pairs) {
        const int opened = count(open);
        const int closed = count(close);
        if (opened != closed)
            result.issues.push_back(std::string(open) + "/" + close + " mismatch: " + std::to_string(opened) + " " +
                                    open + " vs " + std::to_string(closed) + " " + close);
    }

    result.claim_count = count("CLM");
    result.service_line_count = count("SV1");
    if (result.claim_count == 0)
        result.issues.push_back("No CLM (claim) segments found");

    // Each claim's own number: a remittance answers by it, so two claims cannot share one.
    std::map<std::string, int> claim_numbers;
    for (const auto& s : segments)
        if (identifier_of(s) == "CLM") {
            const auto e = split_on(s, '*');
            // Reported when the count reaches exactly 2, so a number used three times still gives
            // one message.
            if (e.size() > 1 && ++claim_numbers[std::string(e[1])] == 2)
                result.issues.push_back("Claim number " + std::string(e[1]) +
                                        " (CLM01) is sent for more than one claim; each claim needs its own");
        }

    // What a clearinghouse refuses on sight, whoever wrote the text.
    for (const auto& s : segments) {
        const std::string_view id = identifier_of(s);
        if (id.size() == s.size())
            result.issues.push_back("Empty segment: " + s);
        if (id != "ISA" && id != "NM1" && id != "PER")
            continue;
        const auto e = split_on(s, '*');
        // Part 0 is the segment's name, so the index is the element's number. ISA ids are padded
        // to 15, hence the trimming. The two placeholders are the fallbacks that write_header
        // uses.
        if (id == "ISA" && e.size() > 8) {
            if (trimmed(e[6]) == "SENDER")
                result.issues.push_back("Sender ID is the placeholder SENDER: enter the submitter ID your "
                                        "clearinghouse assigned");
            if (trimmed(e[8]) == "RECEIVER")
                result.issues.push_back("Receiver ID is the placeholder RECEIVER: enter your clearinghouse's ID");
        }
        // Nine parts mean that the segment ends with its eighth element, the qualifier, and that
        // the ninth, the id, is missing.
        if (id == "NM1" && e.size() == 9 && !e[8].empty())
            result.issues.push_back("Identification code qualifier without its ID: " + s);
        // A warning leaves the text valid, unlike the entries in `issues`.
        if (id == "PER" && e.size() > 4 && e[4] == "0000000000")
            result.warnings.push_back("Submitter phone is missing (Box 33 phone): 0000000000 is sent");
    }
    result.valid = result.issues.empty();
    return result;
}

// Joins the checks of the text with the faults noted while its claims were written, which the text
// alone no longer shows.
EDI837PGenerator::ValidationResult EDI837PGenerator::validate(const std::string& edi_content,
                                                              const std::vector<ClaimIssues>& claims)
{
    ValidationResult result = validate(edi_content);
    for (const auto& claim : claims) {
        // A claim is named by its number, or by its place in the batch when it has none.
        const std::string who = "Claim " + (claim.claim_id.empty() ? std::to_string(claim.position) : claim.claim_id);
        for (const auto& error : claim.errors)
            result.issues.push_back(who + ": " + error);
        for (const auto& warning : claim.warnings)
            result.warnings.push_back(who + ": " + warning);
    }
    // Decided anew, since the claims' errors were added after the first answer.
    result.valid = result.issues.empty();
    return result;
}

std::string EDI837PGenerator::to_human_readable(const std::string& edi_content)
{
    const std::string rule(60, '=');
    std::string out;
    bool first = true;
    for (const auto& s : segments_of(edi_content)) {
        if (!first)
            out += '\n';
        first = false;
        const std::string_view id = identifier_of(s);
        out += rule + '\n';
        out += id;
        if (const char* description = description_of(id)) {
            out += " - ";
            out += description;
        }
        out += '\n' + rule + '\n';
        out += "  Raw: " + s + '\n';
        const auto elements = split_on(s, '*');
        // Starts after the identifier and keeps counting over empty elements, so the number shown
        // is the X12 element's: "NM1*IL*1**JANE" lists 01, 02 and 04.
        for (size_t i = 1; i < elements.size(); ++i) {
            if (elements[i].empty())
                continue;
            char position[16];
            std::snprintf(position, sizeof position, "  [%02zu] ", i);
            out += position;
            out += elements[i];
            out += '\n';
        }
    }
    return out;
}
