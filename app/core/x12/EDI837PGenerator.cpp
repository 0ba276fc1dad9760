#include "x12/EDI837PGenerator.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <list>

namespace {

// ---------------------------------------------------------------------------------------------
// Text helpers

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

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

bool all_digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!is_digit(c))
            return false;
    return true;
}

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
    if (n < 0)
        return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n)
                return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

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
    return c == '*' || c == '~' || c == ':' || c == '^';
}

bool is_control(char c)
{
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
    std::string_view t = trimmed(out);
    return t.empty() ? std::string(fallback) : std::string(t);
}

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
        owned.push_back(value.dump());
        return owned.back();
    }
    return {};
}

bool is_credential(std::string_view word)
{
    static const std::array<std::string_view, 30> credentials = {
        "MD",  "DO",  "NP",   "PA",   "DPM",  "DC",  "DDS", "DMD", "OD",  "PHD",
        "PSYD", "RN", "CRNA", "CNM",  "APRN", "FNP", "PAC", "LCSW", "LPC", "PT",
        "OT",  "DNP", "MBBS", "FACP", "FACS", "JR",  "SR",  "II",  "III", "IV"};
    for (auto c : credentials)
        if (word == c)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The box keys the writer reads. Each has a slot; a claim's data is indexed once into the slots.

#define EDI_FIXED_KEYS(X)                                                                       \
    X(box33_billing_name) X(box_33_billing_provider_name) X(box33a_billing_npi) X(box_33a_npi)   \
    X(box25_federal_tax_id) X(box_25_federal_tax_id) X(box11_insured_policy)                     \
    X(box_11_group_number) X(box11c_plan_name) X(box_11c_plan_name) X(box1_medicare)             \
    X(box1_medicaid) X(box1_tricare) X(box1_champva) X(box1_group_health) X(box1_feca)           \
    X(box2_patient_last_name) X(box2_patient_first_name) X(box2_patient_name)                    \
    X(box_2_patient_name) X(box1a_insured_id) X(box_1a_insured_id) X(box_5_address)              \
    X(box_5_city) X(box5_state) X(box_5_state) X(box_5_zip) X(box3_patient_dob)                  \
    X(box3_patient_birth_date) X(box3_patient_sex) X(box3_sex) X(box26_patient_account)          \
    X(box28_total_charge) X(box_28_total_charge) X(box_27_accept_yes) X(box17_referring_name)    \
    X(box17_name) X(box17a_other_id) X(box17a_referring_id) X(box_32_facility_name)              \
    X(box_32_facility_address) X(box_32_facility_city) X(box_32_facility_state)                  \
    X(box_32_facility_zip) X(box_32a_npi)                                                        \
    X(box24j_supervising_name) X(box24j_supervising_npi) X(box24a_1_dos_from)                    \
    X(box23_prior_auth) X(box_23_prior_auth)

enum FixedKey : int {
#define EDI_ENUM(name) K_##name,
    EDI_FIXED_KEYS(EDI_ENUM)
#undef EDI_ENUM
        FIXED_KEY_COUNT
};

// Per service line: "{prefix}{line}{suffix}".
enum LineKey : int {
    L_cpt, L_cpt_, L_modifier, L_modifier_, L_charges, L_charges_, L_units, L_units_, L_pos, L_pos_,
    L_pointer, L_pointer_, L_dos, L_dos_mm, L_dos_dd, L_dos_yy, L_rendering_npi, L_rendering_npi_,
    LINE_KEY_COUNT
};

struct LinePattern {
    const char* prefix;
    const char* suffix;
};

constexpr LinePattern kLinePatterns[LINE_KEY_COUNT] = {
    {"box24d_cpt_", ""},          {"box_24d_cpt_", ""},      {"box24d_modifier_", ""},
    {"box_24d_modifier_", ""},    {"box24f_charges_", ""},   {"box_24f_charges_", ""},
    {"box24g_units_", ""},        {"box_24g_units_", ""},    {"box24b_pos_", ""},
    {"box_24b_pos_", ""},         {"box24e_diag_pointer_", ""}, {"box_24e_pointer_", ""},
    {"box24a_dos_from_", ""},     {"box_24a_dos_from_", "_mm"}, {"box_24a_dos_from_", "_dd"},
    {"box_24a_dos_from_", "_yy"}, {"box24j_rendering_npi_", ""}, {"box_24j_npi_", ""},
};

// Per diagnosis letter a..l (position 1..12).
enum DiagnosisKey : int { D_icd, D_diagnosis, D_diagnosis_, DIAGNOSIS_KEY_COUNT };

constexpr int kLines = 6;
constexpr int kDiagnoses = 12;
constexpr int kLineBase = FIXED_KEY_COUNT;
constexpr int kDiagnosisBase = kLineBase + kLines * LINE_KEY_COUNT;
constexpr int kSlotCount = kDiagnosisBase + kDiagnoses * DIAGNOSIS_KEY_COUNT;

constexpr int line_slot(int line, LineKey key)
{
    return kLineBase + (line - 1) * LINE_KEY_COUNT + key;
}

constexpr int diagnosis_slot(int position, DiagnosisKey key)
{
    return kDiagnosisBase + (position - 1) * DIAGNOSIS_KEY_COUNT + key;
}

// The box key names by slot, and an open-addressed index from name to slot, built once. Every
// box key of every claim is looked up here, so a lookup hashes the short key once and mostly
// reads one entry.
struct KeyTable {
    std::vector<std::string> names;
    std::vector<int> index; // slot + 1 by hash position; 0: free
    size_t mask = 0;
    size_t longest = 0; // a longer key is none of these, and is skipped without reading it

    static size_t hash_of(std::string_view key)
    {
        uint64_t h = 0xCBF29CE484222325ull; // FNV-1a
        for (char c : key)
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        return size_t(h ^ (h >> 32));
    }

    KeyTable()
    {
        names.resize(kSlotCount);
        const char* fixed[] = {
#define EDI_NAME(name) #name,
            EDI_FIXED_KEYS(EDI_NAME)
#undef EDI_NAME
        };
        for (int i = 0; i < FIXED_KEY_COUNT; ++i)
            names[i] = fixed[i];
        for (int line = 1; line <= kLines; ++line)
            for (int k = 0; k < LINE_KEY_COUNT; ++k)
                names[line_slot(line, LineKey(k))] =
                    std::string(kLinePatterns[k].prefix) + std::to_string(line) + kLinePatterns[k].suffix;
        for (int i = 1; i <= kDiagnoses; ++i) {
            const char letter = char('a' + i - 1);
            names[diagnosis_slot(i, D_icd)] = std::string("box21_") + letter + "_icd";
            names[diagnosis_slot(i, D_diagnosis)] = "box21_diagnosis_" + std::to_string(i);
            names[diagnosis_slot(i, D_diagnosis_)] = "box_21_diagnosis_" + std::to_string(i);
        }
        size_t capacity = 16;
        while (capacity < 4 * size_t(kSlotCount))
            capacity *= 2;
        index.assign(capacity, 0);
        mask = capacity - 1;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            longest = std::max(longest, names[slot].size());
            size_t i = hash_of(names[slot]) & mask;
            while (index[i] != 0)
                i = (i + 1) & mask;
            index[i] = slot + 1;
        }
    }

    // -1 when the writer does not read the key.
    int slot(std::string_view key) const
    {
        for (size_t i = hash_of(key) & mask;; i = (i + 1) & mask) {
            const int entry = index[i];
            if (entry == 0)
                return -1;
            if (names[size_t(entry - 1)] == key)
                return entry - 1;
        }
    }
};

const KeyTable& key_table()
{
    static const KeyTable table;
    return table;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One claim's data, indexed by the keys the writer reads. Blank values count as missing.

class EDI837PGenerator::ClaimFields {
public:
    ClaimFields()
        : m_values(kSlotCount)
    {
    }

    // Indexes a claim, replacing the one read before: a batch reads all its claims into one.
    void read(const Json& claim)
    {
        std::fill(m_values.begin(), m_values.end(), std::string_view());
        m_owned.clear();
        if (!claim.is_object())
            return;
        const auto data = claim.find("data");
        if (data == claim.end() || !data->is_object())
            return;
        const KeyTable& keys = key_table();
        for (auto it = data->begin(); it != data->end(); ++it) {
            const std::string& key = it.key();
            // Only box keys ("box1a_...", "box_24d_...") can be among the slots. The length is
            // checked first: a claim's long form ids are mostly not in the cache.
            if (key.size() < 5 || key.size() > keys.longest || key[0] != 'b' || key[1] != 'o' || key[2] != 'x' ||
                !(key[3] == '_' || is_digit(key[3])))
                continue;
            const int slot = keys.slot(key);
            if (slot < 0)
                continue;
            const std::string_view text = trimmed(text_of(it.value(), m_owned));
            if (!text.empty())
                m_values[size_t(slot)] = text;
        }
    }

    std::string_view operator[](int slot) const { return m_values[slot]; }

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
    std::vector<std::string_view> m_values;
    std::list<std::string> m_owned; // numbers written out as text
};

// ---------------------------------------------------------------------------------------------
// Cleaning rules

std::string EDI837PGenerator::_clean(std::string_view value, int max_len)
{
    const std::string_view t = trimmed(value);
    bool ascii = true;
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    std::string out;
    if (ascii) {
        out.reserve(t.size());
        for (char c : t) {
            if (c >= 'a' && c <= 'z')
                out += char(c - 'a' + 'A');
            else if (is_ascii_letter(c) || is_digit(c) || c == ' ' || c == '.' || c == '-' || c == '/')
                out += c;
        }
    } else {
        const QString upper = QString::fromUtf8(t.data(), int(t.size())).toUpper();
        QString kept;
        kept.reserve(upper.size());
        for (const QChar ch : upper)
            if (ch.isLetterOrNumber() || ch == ' ' || ch == '.' || ch == '-' || ch == '/')
                kept += ch;
        out = kept.toStdString();
    }
    std::string_view cut = trimmed(cut_chars(trimmed(out), max_len));
    return std::string(cut);
}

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
    const bool plain = (!whole.empty() || !fraction.empty()) && (whole.empty() || all_digits(whole)) &&
                       (fraction.empty() || all_digits(fraction));
    if (!plain) {
        // Exponent forms such as 1e3; everything else (also inf and nan) is not an amount.
        char* end = nullptr;
        const std::string copy(trimmed(text));
        const double d = std::strtod(copy.c_str(), &end);
        if (copy.empty() || end != copy.c_str() + copy.size() || !(d == d) || d > 1e15 || d < -1e15 ||
            copy.find_first_of("eE") == std::string::npos)
            return "0.00";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", d);
        return buffer;
    }

    // Exact decimal rounding, half away from zero, on any number of digits.
    std::string digits(whole.empty() ? std::string_view("0") : whole);
    std::string cents(fraction.substr(0, 2));
    cents.resize(2, '0');
    const bool round_up = fraction.size() > 2 && fraction[2] >= '5';
    std::string number = digits + cents;
    if (round_up) {
        int i = int(number.size()) - 1;
        while (i >= 0 && number[i] == '9')
            number[i--] = '0';
        if (i < 0)
            number.insert(number.begin(), '1');
        else
            ++number[i];
    }
    const size_t nonzero = number.find_first_not_of('0');
    number = nonzero == std::string::npos ? std::string("000") : number.substr(std::min(nonzero, number.size() - 3));
    if (number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    const bool zero = number.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero ? "-" : "") + number.substr(0, number.size() - 2) + "." +
                      number.substr(number.size() - 2);
    return out;
}

std::string EDI837PGenerator::_clean_phone(std::string_view value)
{
    return digits_of(value).substr(0, 10);
}

std::string EDI837PGenerator::_clean_zip(std::string_view value)
{
    const std::string digits = digits_of(value);
    if (digits.size() >= 9)
        return digits.substr(0, 9);
    if (digits.size() >= 5)
        return digits.substr(0, 5);
    return digits;
}

std::string EDI837PGenerator::_clean_date(std::string_view value, const QDate& today, bool birth_date)
{
    // Formatting today is slow next to the rest; only unreadable dates need it.
    const auto today_text = [&today] { return today.toString("yyyyMMdd").toStdString(); };
    const std::string stripped = _strip_separators(value);
    const std::string_view s = stripped;
    if (s.empty())
        return today_text();

    std::string year, month, day;
    if (s.find('/') != std::string_view::npos) {
        const auto parts = split_on(s, '/');
        if (parts.size() != 3)
            return today_text();
        month = std::string(trimmed(parts[0]));
        day = std::string(trimmed(parts[1]));
        year = std::string(trimmed(parts[2]));
        if (year.size() == 2) {
            year = "20" + year;
            if (birth_date && all_digits(year) && std::stoi(year) > today.year())
                year[1] = '9', year[0] = '1';
        }
    } else if (s.find('-') != std::string_view::npos) {
        const auto parts = split_on(s, '-');
        if (parts.size() != 3)
            return today_text();
        year = std::string(trimmed(parts[0]));
        month = std::string(trimmed(parts[1]));
        day = std::string(trimmed(parts[2]));
    } else {
        return today_text();
    }
    // Only real calendar dates go out; anything else is treated like an unreadable date.
    if (year.size() != 4 || !all_digits(year) || month.size() > 2 || !all_digits(month) || day.size() > 2 ||
        !all_digits(day))
        return today_text();
    const QDate date(std::stoi(year), std::stoi(month), std::stoi(day));
    if (!date.isValid())
        return today_text();
    return year + two_digits(month) + two_digits(day);
}

std::string EDI837PGenerator::_strip_separators(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (!is_x12_delimiter(c) && !is_control(c))
            out += c;
    return std::string(trimmed(out));
}

std::string EDI837PGenerator::_convert_pointer(std::string_view pointer)
{
    std::string upper;
    for (char c : trimmed(pointer))
        upper += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    if (upper.empty())
        return {};

    bool letters_only = true;
    for (char c : upper)
        if (!is_ascii_letter(c))
            letters_only = false;

    std::vector<std::string> components;
    if (letters_only) {
        for (char c : upper)
            components.push_back(std::to_string(c - 'A' + 1));
    } else {
        // Pointers typed as "1,2", "A B" or "1:2" become one component each.
        std::string part;
        auto flush = [&] {
            std::string p = _strip_separators(part);
            part.clear();
            if (p.empty())
                return;
            bool letters = true;
            for (char c : p)
                if (!is_ascii_letter(c))
                    letters = false;
            if (letters)
                for (char c : p)
                    components.push_back(std::to_string(c - 'A' + 1));
            else
                components.push_back(p);
        };
        for (char c : upper) {
            if (c == ',' || c == ' ' || c == ':' || c == ';' || c == '/' || c == '\t')
                flush();
            else
                part += c;
        }
        flush();
    }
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

EDI837PGenerator::PersonName EDI837PGenerator::split_provider_name(std::string_view name,
                                                                   std::string_view empty_last)
{
    PersonName result;
    const size_t comma = name.find(',');
    if (comma != std::string_view::npos) {
        result.last = _clean(name.substr(0, comma));
        const std::string after = _clean(name.substr(comma + 1));
        const auto words = split_words(after);
        if (!words.empty())
            result.first = std::string(words.front());
    } else {
        const std::string cleaned = _clean(name, 60);
        std::vector<std::string_view> words;
        for (auto w : split_words(cleaned))
            if (w != "DR" && w != "DR.")
                words.push_back(w);
        if (words.size() >= 2) {
            result.first = std::string(words.front());
            // "FIRST [MI] LAST [CREDENTIAL]": the last word is a credential only when it reads as one.
            if (!is_credential(words.back())) {
                result.last = std::string(words.back());
            } else {
                std::string_view last = words[words.size() - 2];
                if ((last == "MD" || last == "DO" || last == "NP" || last == "PA") && words.size() >= 3)
                    last = words[words.size() - 3];
                result.last = std::string(last);
            }
        } else if (words.size() == 1) {
            result.last = std::string(words.front());
        } else {
            result.last = std::string(empty_last);
        }
    }
    result.last = std::string(trimmed(cut_chars(result.last, 60)));
    result.first = std::string(trimmed(cut_chars(result.first, 35)));
    return result;
}

EDI837PGenerator::PersonName EDI837PGenerator::split_subscriber_name(std::string_view last,
                                                                     std::string_view first,
                                                                     std::string_view full_name)
{
    std::string_view raw_last = last;
    std::string_view raw_first = first;
    if (trimmed(last).empty()) {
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

EDI837PGenerator::EDI837PGenerator(const Json& sender_settings)
    : m_settings(sender_settings.is_object() ? sender_settings : Json::object())
    , m_random(std::random_device{}())
{
}

std::string EDI837PGenerator::generate_single(const Json& claim)
{
    Json claims = Json::array();
    claims.push_back(claim);
    return generate_batch(claims);
}

void EDI837PGenerator::reset()
{
    m_out.clear();
    m_segment_count = 0;
    m_hl_count = 0;
    m_billing_hl = 0;
    m_claim_count = 0;
    m_st_segment_start = 0;
    m_now = QDateTime::currentDateTime();
    m_today = m_now.date();
    // Settings that every claim of the batch repeats, cleaned once.
    m_taxonomy = _strip_separators(setting("taxonomy", "207Q00000X"));
    m_settings_npi = _clean(setting("npi"), 10);
    m_settings_city = _clean(setting("city"), 30);
    m_settings_state = _clean(setting("state"), 2);
    m_settings_zip = _clean_zip(setting("zip"));
}

std::string EDI837PGenerator::generate_batch(const Json& claims)
{
    reset();
    static const Json no_claims = Json::array();
    const Json& list = claims.is_array() ? claims : no_claims;
    m_out.reserve(1024 + list.size() * 1200);

    // The billing provider comes from the first claim, which is then written first.
    ClaimFields fields;
    if (!list.empty())
        fields.read(list.front());
    write_header();
    write_submitter_and_receiver();
    write_billing_provider(list.empty() ? nullptr : &fields);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it != list.begin())
            fields.read(*it);
        write_claim(fields, ++m_claim_count);
    }
    write_trailer();

    if (!m_out.empty() && m_out.back() == '\n')
        m_out.pop_back();
    return std::move(m_out);
}

void EDI837PGenerator::segment(std::initializer_list<std::string_view> elements)
{
    auto end = elements.end();
    while (end != elements.begin() + 1 && (end - 1)->empty())
        --end;
    bool first = true;
    for (auto it = elements.begin(); it != end; ++it) {
        if (!first)
            m_out += '*';
        m_out.append(it->data(), it->size());
        first = false;
    }
    m_out += "~\n";
    ++m_segment_count;
}

std::string EDI837PGenerator::control_number(int digits)
{
    std::uniform_int_distribution<int> lead(1, 9);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string out(1, char('0' + lead(m_random)));
    for (int i = 1; i < digits; ++i)
        out += char('0' + digit(m_random));
    return out;
}

std::string EDI837PGenerator::setting(const char* key, const char* fallback) const
{
    const auto found = m_settings.find(key);
    if (found == m_settings.end())
        return fallback;
    std::list<std::string> owned;
    const std::string_view text = text_of(*found, owned);
    return std::string(trimmed(text).empty() ? std::string_view(fallback) : text);
}

void EDI837PGenerator::write_header()
{
    const std::string sender = envelope_id(setting("sender_id", "SENDER"), "SENDER");
    const std::string receiver = envelope_id(setting("receiver_id", "RECEIVER"), "RECEIVER");
    const std::string date6 = m_now.toString("yyMMdd").toStdString();
    const std::string date8 = m_now.toString("yyyyMMdd").toStdString();
    const std::string time = m_now.toString("HHmm").toStdString();
    m_isa_control = control_number(9);
    m_gs_control = control_number(9);
    m_st_control = control_number(4);
    const std::string bht_reference = control_number(9);

    segment({"ISA", "00", "          ", "00", "          ", "ZZ", padded(sender, 15), "ZZ", padded(receiver, 15),
             date6, time, "^", "00501", m_isa_control, "0", "P", ":"});
    segment({"GS", "HC", sender.substr(0, 15), receiver.substr(0, 15), date8, time, m_gs_control, "X",
             "005010X222A1"});
    m_st_segment_start = m_segment_count;
    segment({"ST", "837", m_st_control, "005010X222A1"});
    segment({"BHT", "0019", "00", bht_reference, date8, time, "CH"});
}

void EDI837PGenerator::write_submitter_and_receiver()
{
    // The submitter id is required; without a tax id the interchange sender id stands in.
    std::string submitter_id = without(_clean(setting("tax_id"), 80), '-');
    if (submitter_id.empty())
        submitter_id = _clean(envelope_id(setting("sender_id", "SENDER"), "SENDER"), 80);
    segment({"NM1", "41", "2", _clean(setting("name", "MEDICAL PRACTICE"), 60), "", "", "", "", "46",
             submitter_id});
    std::string phone = _clean_phone(setting("phone"));
    if (phone.empty())
        phone = "0000000000";
    segment({"PER", "IC", _clean(setting("contact_name", "BILLING DEPT"), 60), "TE", phone});
    segment({"NM1", "40", "2", _clean(setting("receiver_name", "CLEARINGHOUSE"), 60), "", "", "", "", "46",
             _clean(setting("receiver_id", "RECEIVER"), 80)});
}

void EDI837PGenerator::write_billing_provider(const ClaimFields* claim)
{
    static const ClaimFields empty;
    const ClaimFields& c = claim ? *claim : empty;
    const std::string& taxonomy = m_taxonomy;

    m_billing_hl = ++m_hl_count;
    const std::string hl = std::to_string(m_billing_hl);
    segment({"HL", hl, "", "20", "1"});
    segment({"PRV", "BI", "PXC", taxonomy});

    std::string_view name = c.first({K_box33_billing_name, K_box_33_billing_provider_name});
    const std::string settings_name = setting("name");
    if (name.empty())
        name = settings_name;
    std::string_view npi = c.first({K_box33a_billing_npi, K_box_33a_npi});
    const std::string settings_npi = setting("npi");
    if (npi.empty())
        npi = settings_npi;
    segment({"NM1", "85", "2", _clean(name, 60), "", "", "", "", "XX", _clean(npi, 10)});
    segment({"N3", _clean(setting("address"), 55)});
    segment({"N4", m_settings_city, m_settings_state, m_settings_zip});

    std::string_view tax_id = c.first({K_box25_federal_tax_id, K_box_25_federal_tax_id});
    const std::string settings_tax_id = setting("tax_id");
    if (tax_id.empty())
        tax_id = settings_tax_id;
    const std::string cleaned_tax_id = without(_clean(tax_id, 50), '-');
    if (!cleaned_tax_id.empty())
        segment({"REF", "EI", cleaned_tax_id});
}

namespace {

std::string filing_indicator(std::string_view medicare, std::string_view medicaid, std::string_view tricare,
                             std::string_view champva, std::string_view group, std::string_view feca)
{
    if (medicare == "X")
        return "MB";
    if (medicaid == "X")
        return "MC";
    if (tricare == "X" || champva == "X")
        return "CH";
    if (group == "X")
        return "BL";
    if (feca == "X")
        return "WC";
    return "CI";
}

std::string payer_id_from(std::string_view member_id)
{
    std::string letters;
    for (char c : member_id)
        if (is_ascii_letter(c) && letters.size() < 10)
            letters += c;
    return letters.empty() ? std::string("UNKN") : letters;
}

std::string account_number(int position)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "CLM%06d", position);
    return buffer;
}

} // namespace

std::string EDI837PGenerator::claim_identifier(std::string_view patient_account, int position)
{
    std::string account = _clean(patient_account, 38);
    if (account.empty() && position > 0)
        account = account_number(position);
    return account;
}

void EDI837PGenerator::write_claim(const ClaimFields& c, int position)
{
    const std::string hl = std::to_string(++m_hl_count);
    segment({"HL", hl, std::to_string(m_billing_hl), "22", "0"});

    const std::string_view plan = c.first({K_box11c_plan_name, K_box_11c_plan_name});
    segment({"SBR", "P", "18",
             std::string(cut_chars(_strip_separators(c.first({K_box11_insured_policy, K_box_11_group_number})), 50)),
             std::string(cut_chars(_strip_separators(plan), 60)), "", "", "", "",
             filing_indicator(c[K_box1_medicare], c[K_box1_medicaid], c[K_box1_tricare], c[K_box1_champva],
                              c[K_box1_group_health], c[K_box1_feca])});

    const PersonName subscriber = split_subscriber_name(c[K_box2_patient_last_name], c[K_box2_patient_first_name],
                                                        c.first({K_box2_patient_name, K_box_2_patient_name}));
    const std::string_view member_id = c.first({K_box1a_insured_id, K_box_1a_insured_id});
    segment({"NM1", "IL", "1", subscriber.last, subscriber.first, "", "", "", "MI", _clean(member_id, 80)});

    const std::string address = _clean(c[K_box_5_address], 55);
    if (!address.empty())
        segment({"N3", address});
    const std::string city = _clean(c[K_box_5_city], 30);
    if (!city.empty())
        segment({"N4", city, _clean(c.first({K_box5_state, K_box_5_state}), 2), _clean_zip(c[K_box_5_zip])});

    const std::string_view dob = c.first({K_box3_patient_dob, K_box3_patient_birth_date});
    if (!dob.empty()) {
        const std::string_view sex = c.first({K_box3_patient_sex, K_box3_sex});
        const char* code = "U";
        if (!sex.empty() && (sex.front() == 'M' || sex.front() == 'm'))
            code = "M";
        else if (!sex.empty() && (sex.front() == 'F' || sex.front() == 'f'))
            code = "F";
        segment({"DMG", "D8", _clean_date(dob, m_today, true), code});
    }

    std::string_view payer = trimmed(plan.substr(0, plan.find(" - ")));
    if (payer.empty())
        payer = "UNKNOWN PAYER";
    std::string payer_name = _clean(payer, 60);
    if (payer_name.empty())
        payer_name = "UNKNOWN PAYER";
    segment({"NM1", "PR", "2", payer_name, "", "", "", "", "PI", payer_id_from(member_id)});

    const std::string account = claim_identifier(c[K_box26_patient_account], position);
    const std::string_view total = c.first({K_box28_total_charge, K_box_28_total_charge});
    std::string place = std::string(cut_chars(_strip_separators(c.line(1, L_pos, L_pos_)), 2));
    if (place.empty())
        place = "11";
    segment({"CLM", account, total.empty() ? std::string("0.00") : _clean_num(total), "", "", place + ":B:1", "Y",
             c[K_box_27_accept_yes] == "X" ? "A" : "C", "Y", "I"});

    // Diagnoses: the lettered keys win; the numbered ones only when no letter is filled.
    std::vector<std::string> codes;
    for (int i = 1; i <= kDiagnoses; ++i)
        if (!c[diagnosis_slot(i, D_icd)].empty())
            codes.push_back(without(_clean(c[diagnosis_slot(i, D_icd)], 30), '.'));
    if (codes.empty())
        for (int i = 1; i <= kDiagnoses; ++i) {
            const std::string_view code =
                c.first({diagnosis_slot(i, D_diagnosis), diagnosis_slot(i, D_diagnosis_)});
            if (!code.empty())
                codes.push_back(without(_clean(code, 30), '.'));
        }
    std::string hi = "HI";
    int written = 0;
    for (const auto& code : codes) {
        if (code.empty())
            continue;
        hi += written == 0 ? "*ABK:" : "*ABF:";
        hi += code;
        ++written;
    }
    if (written > 0) {
        m_out += hi;
        m_out += "~\n";
        ++m_segment_count;
    }

    write_providers(c);
    write_service_lines(c);
}

void EDI837PGenerator::write_providers(const ClaimFields& c)
{
    const std::string& taxonomy = m_taxonomy;

    // NM108 and NM109 go together: a provider without an id is written without the qualifier.
    const std::string_view referring = c.first({K_box17_referring_name, K_box17_name});
    if (!referring.empty()) {
        const PersonName name = split_provider_name(referring, "");
        const std::string id = _clean(c.first({K_box17a_other_id, K_box17a_referring_id}), 10);
        segment({"NM1", "DN", "1", name.last, name.first, "", "", "", id.empty() ? "" : "XX", id});
    }

    const std::string rendering_npi = _clean(c.line(1, L_rendering_npi, L_rendering_npi_), 10);
    const std::string billing_npi = _clean(c.first({K_box33a_billing_npi, K_box_33a_npi}), 10);
    if (!rendering_npi.empty() && rendering_npi != billing_npi) {
        const PersonName name = split_provider_name(
            c.first({K_box33_billing_name, K_box_33_billing_provider_name}), "PROVIDER");
        segment({"NM1", "82", "1", name.last, name.first, "", "", "", "XX", rendering_npi});
        segment({"PRV", "PE", "PXC", taxonomy});
    }

    const std::string_view facility_text = c[K_box_32_facility_name];
    if (!facility_text.empty()) {
        const std::string facility = _clean(trimmed(facility_text.substr(0, facility_text.find(','))), 60);
        if (!facility.empty()) {
            // The facility's own NPI and address (Box 32a, Box 32 lines 2 and 3) when the claim
            // has them; the name as address line and the practice's settings otherwise.
            const std::string box_npi = _clean(c[K_box_32a_npi], 10);
            const std::string& npi = box_npi.empty() ? m_settings_npi : box_npi;
            const std::string street = _clean(c[K_box_32_facility_address], 55);
            const std::string city = _clean(c[K_box_32_facility_city], 30);
            segment({"NM1", "77", "2", facility, "", "", "", "", npi.empty() ? "" : "XX", npi});
            segment({"N3", street.empty() ? facility : street});
            if (city.empty())
                segment({"N4", m_settings_city, m_settings_state, m_settings_zip});
            else
                segment({"N4", city, _clean(c[K_box_32_facility_state], 2), _clean_zip(c[K_box_32_facility_zip])});
        }
    }

    const std::string_view supervising = c[K_box24j_supervising_name];
    const std::string_view supervising_npi = c[K_box24j_supervising_npi];
    if (!supervising.empty() && !supervising_npi.empty()) {
        const PersonName name = split_provider_name(supervising, "PROVIDER");
        segment({"NM1", "DQ", "1", name.last, name.first, "", "", "", "XX", _clean(supervising_npi, 10)});
    }
}

void EDI837PGenerator::write_service_lines(const ClaimFields& c)
{
    int number = 0;
    for (int line = 1; line <= kLines; ++line) {
        // A code that cleans away (only punctuation) counts as no code: SV101 needs one.
        const std::string code = std::string(cut_chars(_clean(c.line(line, L_cpt, L_cpt_)), 5));
        if (code.empty())
            continue;
        ++number;
        segment({"LX", std::to_string(number)});

        std::string procedure = "HC:" + code;
        const std::string modifier = std::string(trimmed(cut_chars(_clean(c.line(line, L_modifier, L_modifier_)), 2)));
        if (!modifier.empty())
            procedure += ":" + modifier;
        const std::string_view charge = c.line(line, L_charges, L_charges_);
        std::string units = _strip_separators(c.line(line, L_units, L_units_));
        if (units.empty())
            units = "1";
        std::string place = std::string(cut_chars(_strip_separators(c.line(line, L_pos, L_pos_)), 2));
        if (place.empty())
            place = "11";
        segment({"SV1", procedure, charge.empty() ? std::string("0.00") : _clean_num(charge), "UN", units, place,
                 "", _convert_pointer(c.line(line, L_pointer, L_pointer_))});

        std::string date_text(c.line(line, L_dos));
        if (date_text.empty())
            date_text = std::string(c[K_box24a_1_dos_from]);
        if (date_text.empty()) {
            const std::string_view mm = c.line(line, L_dos_mm), dd = c.line(line, L_dos_dd),
                                   yy = c.line(line, L_dos_yy);
            if (!mm.empty() && !dd.empty() && !yy.empty())
                date_text = std::string(mm) + "/" + std::string(dd) + "/" +
                            (yy.size() == 2 ? "20" + std::string(yy) : std::string(yy));
        }
        if (!date_text.empty())
            segment({"DTP", "472", "D8", _clean_date(date_text, m_today)});

        if (number == 1) {
            const std::string authorization = _clean(c.first({K_box23_prior_auth, K_box_23_prior_auth}), 50);
            if (!authorization.empty())
                segment({"REF", "G1", authorization});
        }
    }
}

void EDI837PGenerator::write_trailer()
{
    const int st_to_se = m_segment_count - m_st_segment_start + 1;
    segment({"SE", std::to_string(st_to_se), m_st_control});
    segment({"GE", "1", m_gs_control});
    segment({"IEA", "1", m_isa_control});
}

// ---------------------------------------------------------------------------------------------
// Validation and readable layout

namespace {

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
    flush();
    return segments;
}

std::string_view identifier_of(std::string_view segment)
{
    return segment.substr(0, segment.find('*'));
}

bool begins(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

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
