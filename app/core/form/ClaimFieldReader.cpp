#include "form/ClaimFieldReader.h"

#include "form/BoxFieldTable.h"

#include <QDate>

#include <cctype>
#include <unordered_map>
#include <vector>

namespace {

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool is_blank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string upper(std::string text)
{
    for (auto& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool all_letters(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        out.push_back(word);
    return out;
}

std::string joined(const std::vector<std::string>& parts, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (!out.empty())
            out += ' ';
        out += parts[i];
    }
    return out;
}

std::string json_text(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return std::string();
    if (value.is_boolean())
        return value.get<bool>() ? "X" : "";
    return value.dump();
}

bool is_ticked(const std::string& value)
{
    const std::string text = trimmed(value);
    return text == "X" || text == "x";
}

// ---- amounts ----

std::string money(const std::string& dollars_cell, const std::string& cents_cell)
{
    const std::string dollars = trimmed(dollars_cell);
    std::string cents = trimmed(cents_cell);
    if (dollars.empty() && cents.empty())
        return std::string();
    // A whole amount typed into the dollars cell is already complete.
    if (dollars.find('.') != std::string::npos)
        return dollars;
    while (cents.size() < 2)
        cents.insert(cents.begin(), '0');
    return (dollars.empty() ? std::string("0") : dollars) + "." + cents;
}

// ---- dates ----

struct DateParts {
    int month = 0;
    int day = 0;
    int year = 0; // as written: two or four digits
    bool two_digit_year = false;
};

// Dates written by the calendar ("  03      07       26"), typed with slashes ("3/7/2026") or
// typed as digits only ("030726", "03072026"). Anything else is not taken apart.
bool split_date(const std::string& text, DateParts& parts)
{
    std::vector<std::string> groups;
    std::string group;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            group += c;
        } else if (c == ' ' || c == '/') {
            if (!group.empty())
                groups.push_back(group);
            group.clear();
        } else {
            return false;
        }
    }
    if (!group.empty())
        groups.push_back(group);

    std::string month, day, year;
    if (groups.size() == 3) {
        month = groups[0];
        day = groups[1];
        year = groups[2];
    } else if (groups.size() == 1 && (groups[0].size() == 6 || groups[0].size() == 8)) {
        month = groups[0].substr(0, 2);
        day = groups[0].substr(2, 2);
        year = groups[0].substr(4);
    } else {
        return false;
    }
    if (month.size() > 2 || day.size() > 2 || (year.size() != 2 && year.size() != 4))
        return false;
    parts.month = std::stoi(month);
    parts.day = std::stoi(day);
    parts.year = std::stoi(year);
    parts.two_digit_year = year.size() == 2;
    return parts.month >= 1 && parts.month <= 12 && parts.day >= 1 && parts.day <= 31;
}

int full_year(const DateParts& parts, bool birth_date)
{
    if (!parts.two_digit_year)
        return parts.year;
    // A birth date cannot lie in the future, so "85" is 1985; other dates are this century's.
    if (birth_date && parts.year > QDate::currentDate().year() % 100)
        return 1900 + parts.year;
    return 2000 + parts.year;
}

std::string two_digits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string date_value(const std::string& cell, bool birth_date)
{
    const std::string text = trimmed(cell);
    DateParts parts;
    if (!split_date(text, parts))
        return text;
    return two_digits(parts.month) + "/" + two_digits(parts.day) + "/" + std::to_string(full_year(parts, birth_date));
}

std::string date_part(const std::string& cell, BoxValue kind)
{
    DateParts parts;
    if (!split_date(trimmed(cell), parts))
        return std::string();
    if (kind == BoxValue::DateMonth)
        return two_digits(parts.month);
    if (kind == BoxValue::DateDay)
        return two_digits(parts.day);
    return two_digits(full_year(parts, false) % 100);
}

// ---- names ----

struct NameParts {
    std::string last;
    std::string first;
    std::string middle;
};

std::string without_trailing_dot(std::string word)
{
    while (!word.empty() && word.back() == '.')
        word.pop_back();
    return word;
}

// "Last, First MI" as the form asks for it; "First MI Last" when there is no comma.
NameParts person_name(const std::string& cell)
{
    NameParts parts;
    const std::string text = trimmed(cell);
    const auto comma = text.find(',');
    if (comma != std::string::npos) {
        parts.last = trimmed(std::string_view(text).substr(0, comma));
        const auto rest = words(std::string_view(text).substr(comma + 1));
        if (!rest.empty())
            parts.first = rest[0];
        if (rest.size() > 1)
            parts.middle = without_trailing_dot(rest[1]);
        return parts;
    }
    const auto all = words(text);
    if (all.size() == 1) {
        parts.last = all[0];
    } else if (all.size() >= 2) {
        parts.first = all.front();
        parts.last = all.back();
        if (all.size() >= 3)
            parts.middle = without_trailing_dot(all[1]);
    }
    return parts;
}

bool is_title_or_credential(const std::string& word)
{
    std::string bare;
    for (char c : word) {
        if (c != '.' && c != ',')
            bare += char(std::toupper(static_cast<unsigned char>(c)));
    }
    static const char* const known[] = {"DR", "MD", "DO", "NP", "PA", "PA-C", "PAC", "DPM", "DC", "OD",
                                        "PHD", "RN", "CRNA", "DDS", "DMD", "FNP", "APRN"};
    for (const char* k : known) {
        if (bare == k)
            return true;
    }
    return false;
}

// A provider's name ("SMITH, JOHN A", "DR JOHN A SMITH MD", "JOHN SMITH, MD") without its title
// and credentials.
NameParts provider_name(const std::string& cell)
{
    NameParts parts;
    const std::string text = trimmed(cell);
    const auto comma = text.find(',');
    if (comma != std::string::npos) {
        std::vector<std::string> rest;
        for (const auto& word : words(std::string_view(text).substr(comma + 1))) {
            if (!is_title_or_credential(word))
                rest.push_back(word);
        }
        if (!rest.empty()) {
            std::vector<std::string> before;
            for (const auto& word : words(std::string_view(text).substr(0, comma))) {
                if (!is_title_or_credential(word))
                    before.push_back(word);
            }
            parts.last = joined(before, 0, before.size());
            parts.first = rest[0];
            return parts;
        }
    }
    std::vector<std::string> kept;
    for (const auto& word : words(text)) {
        if (!is_title_or_credential(word))
            kept.push_back(word);
    }
    for (auto& word : kept) {
        if (!word.empty() && word.back() == ',')
            word.pop_back();
    }
    if (kept.size() == 1) {
        parts.last = kept[0];
    } else if (kept.size() >= 2) {
        parts.first = kept.front();
        parts.last = kept.back();
    }
    return parts;
}

// ---- city, state, ZIP ----

struct PlaceParts {
    std::string city;
    std::string state;
    std::string zip;
};

bool looks_like_zip(const std::string& word)
{
    int digits = 0;
    for (char c : word) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (c != '-')
            return false;
    }
    return digits >= 5;
}

PlaceParts place(const std::string& cell)
{
    std::string text = cell;
    for (auto& c : text) {
        if (c == ',')
            c = ' ';
    }
    auto parts = words(text);
    PlaceParts out;
    if (!parts.empty() && looks_like_zip(parts.back())) {
        out.zip = parts.back();
        parts.pop_back();
    }
    if (parts.size() >= 2 && parts.back().size() == 2 && all_letters(parts.back())) {
        out.state = parts.back();
        parts.pop_back();
    }
    out.city = joined(parts, 0, parts.size());
    return out;
}

// ---- Box 21 ----

// The left cell holds the category ("E11"), the right cell what follows the point ("9").
// A left cell that already holds the whole code stays as it is.
std::string diagnosis(const std::string& left_cell, const std::string& right_cell)
{
    const std::string left = trimmed(left_cell);
    const std::string right = trimmed(right_cell);
    if (right.empty())
        return left;
    if (left.empty())
        return right;
    if (left.find('.') != std::string::npos || right.front() == '.')
        return left + right;
    return left + "." + right;
}

std::string phone(const std::string& area_cell, const std::string& number_cell)
{
    const std::string area = trimmed(area_cell);
    const std::string number = trimmed(number_cell);
    if (area.empty())
        return number;
    if (number.empty())
        return area;
    return "(" + area + ") " + number;
}

} // namespace

struct ClaimFieldReader::Impl {
    std::unordered_map<std::string_view, const Json*> index;

    explicit Impl(const Json& data)
    {
        if (!data.is_object())
            return;
        index.reserve(data.size() * 2);
        for (auto it = data.begin(); it != data.end(); ++it)
            index.emplace(std::string_view(it.key()), &it.value());
    }

    std::string text(std::string_view key) const
    {
        const auto it = index.find(key);
        return it == index.end() ? std::string() : json_text(*it->second);
    }

    // A cell's value under its form id, else under its catalogue id.
    std::string cell(const BoxCell* box_cell) const
    {
        std::string value = text(box_cell->form_id);
        if (is_blank(value) && !box_cell->catalogue_id.empty())
            value = text(box_cell->catalogue_id);
        return value;
    }

    std::string compose(const BoxBinding& binding) const
    {
        const auto& cells = binding.cells;
        switch (binding.kind) {
        case BoxValue::Text:
            return cell(cells[0]);
        case BoxValue::Money:
            return money(cell(cells[0]), cell(cells[1]));
        case BoxValue::Date:
            return date_value(cell(cells[0]), false);
        case BoxValue::BirthDate:
            return date_value(cell(cells[0]), true);
        case BoxValue::DateMonth:
        case BoxValue::DateDay:
        case BoxValue::DateYear2:
            return date_part(cell(cells[0]), binding.kind);
        case BoxValue::PersonLast:
            return person_name(cell(cells[0])).last;
        case BoxValue::PersonFirst:
            return person_name(cell(cells[0])).first;
        case BoxValue::PersonMiddle:
            return person_name(cell(cells[0])).middle;
        case BoxValue::ProviderLast:
            return provider_name(cell(cells[0])).last;
        case BoxValue::ProviderFirst:
            return provider_name(cell(cells[0])).first;
        case BoxValue::Choice:
            for (size_t i = 0; i < cells.size() && i < binding.codes.size(); ++i) {
                if (is_ticked(cell(cells[i])))
                    return binding.codes[i];
            }
            return std::string();
        case BoxValue::Diagnosis:
            return diagnosis(cell(cells[0]), cell(cells[1]));
        case BoxValue::AddressCity:
            return place(cell(cells[0])).city;
        case BoxValue::AddressState:
            return place(cell(cells[0])).state;
        case BoxValue::AddressZip:
            return place(cell(cells[0])).zip;
        case BoxValue::Phone:
            return phone(cell(cells[0]), cell(cells[1]));
        }
        return std::string();
    }
};

ClaimFieldReader::ClaimFieldReader(const Json& data)
    : m_impl(std::make_unique<Impl>(data))
{
}

ClaimFieldReader::~ClaimFieldReader() = default;

std::string ClaimFieldReader::raw(std::string_view key) const
{
    return m_impl->text(key);
}

std::string ClaimFieldReader::value(std::string_view key) const
{
    const BoxBinding* binding = BoxFieldTable::binding(key);
    if (!binding)
        return m_impl->text(key);
    if (binding->kind == BoxValue::Text || !binding->key_is_cell) {
        std::string own = m_impl->text(key);
        if (!is_blank(own))
            return own;
    }
    return m_impl->compose(*binding);
}
