/*
 * Answers reader keys from one claim's data map. The constructor indexes the non-empty values in a
 * single pass, by slot for cells of the form and by name for other keys. A lookup first tries the
 * text stored under the key itself, then follows the key's binding in BoxFieldTable and composes
 * the answer from the box's cells. The helpers at the top each turn the text of one or two cells
 * into one kind of value.
 */
#include "form/ClaimFieldReader.h"

#include "common/DateReader.h"
#include "claim/PersonName.h"
#include "common/JsonText.h"
#include "form/BoxFieldTable.h"

#include <cctype>
#include <algorithm>
#include <forward_list>
#include <unordered_map>
#include <vector>

namespace {

// Returns a view into the caller's text, so the result must not outlive it.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::string_view();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool is_blank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool all_letters(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        // The cast matters: std::isalpha is undefined for negative values, which bytes of accented
        // letters can be where char is signed.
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

// Joins the words from `from` up to, but not including, `to`.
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

bool is_ticked(std::string_view value)
{
    const std::string_view text = trimmed(value);
    return text == "X" || text == "x";
}

// ---- amounts ----

std::string money(std::string_view dollars_cell, std::string_view cents_cell)
{
    const std::string_view dollars = trimmed(dollars_cell);
    const std::string_view cents = trimmed(cents_cell);
    // Two blank cells mean no amount, which must stay distinct from "0.00".
    if (dollars.empty() && cents.empty())
        return std::string();
    // A whole amount typed into the dollars cell is already complete.
    if (dollars.find('.') != std::string_view::npos)
        return std::string(dollars);
    // A missing dollars part becomes 0, so blank and "50" give "0.50".
    std::string out = dollars.empty() ? std::string("0") : std::string(dollars);
    out += '.';
    // Cents are padded on the left: "150" with "5" gives "150.05", and with a blank cell "150.00".
    // The size test keeps the unsigned subtraction from wrapping when cents has more than two
    // characters.
    out.append(cents.size() < 2 ? 2 - cents.size() : 0, '0');
    out += cents;
    return out;
}

// ---- dates ----

std::string two_digits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

DateKind date_kind(bool birth_date)
{
    return birth_date ? DateKind::Birth : DateKind::Event;
}

// A date as MM/DD/YYYY; text that is no date stays as it is.
std::string date_value(std::string_view cell, bool birth_date)
{
    const std::string_view text = trimmed(cell);
    const QDate date = DateReader::read(text, date_kind(birth_date));
    if (!date.isValid())
        return std::string(text);
    return two_digits(date.month()) + "/" + two_digits(date.day()) + "/" + std::to_string(date.year());
}

std::string date_part(std::string_view cell, BoxValue kind)
{
    // Unlike date_value, text that is no date gives an empty string here, since it has no month,
    // day or year to hand out.
    const QDate date = DateReader::read(trimmed(cell));
    if (!date.isValid())
        return std::string();
    if (kind == BoxValue::DateMonth)
        return two_digits(date.month());
    if (kind == BoxValue::DateDay)
        return two_digits(date.day());
    // The remaining kind is the two-digit year: 1985 gives "85".
    return two_digits(date.year() % 100);
}

// ---- city, state, ZIP ----

struct PlaceParts {
    std::string city;
    std::string state;
    std::string zip;
};

// Accepts digits and hyphens with at least five digits, so "12345-6789" passes, while "123" and
// "1234A" do not.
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

PlaceParts place(std::string_view cell)
{
    std::string text(cell);
    for (auto& c : text) {
        // Commas become blanks, so "CITY,ST" splits into words just as "CITY, ST" does.
        if (c == ',')
            c = ' ';
    }
    auto parts = words(text);
    PlaceParts out;
    // The line is taken apart from the right: "SAN JOSE, CA 95112" loses its ZIP, then its state,
    // and the words left over are the city "SAN JOSE". The ZIP has to go first, because the state
    // is recognised only as the last word.
    if (!parts.empty() && looks_like_zip(parts.back())) {
        out.zip = parts.back();
        parts.pop_back();
    }
    // At least two words must remain, so a lone two-letter word stays the city: "LA 90001" gives
    // the city "LA" and no state.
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
std::string diagnosis(std::string_view left_cell, std::string_view right_cell)
{
    const std::string_view left = trimmed(left_cell);
    const std::string_view right = trimmed(right_cell);
    if (right.empty())
        return std::string(left);
    if (left.empty())
        return std::string(right);
    std::string out(left);
    // The point is added only when neither side supplies it: "E11" with "9" and "E11" with ".9"
    // both give "E11.9".
    if (left.find('.') == std::string_view::npos && right.front() != '.')
        out += '.';
    out += right;
    return out;
}

std::string phone(std::string_view area_cell, std::string_view number_cell)
{
    const std::string_view area = trimmed(area_cell);
    const std::string_view number = trimmed(number_cell);
    // With one cell blank the other is returned as typed, without brackets; this also serves a
    // whole number typed into a single cell.
    if (area.empty())
        return std::string(number);
    if (number.empty())
        return std::string(area);
    return "(" + std::string(area) + ") " + std::string(number);
}

} // namespace

struct ClaimFieldReader::Impl {
    // The form's cells by slot, so composing a box hashes nothing; every other key of the data
    // (box keys of imported claims, unknown keys) in a map. Values point into the data, or into
    // `converted` for values that are neither text nor null (rare: a list allocates nothing
    // while empty). Only the values asked for are read: a claim's data is large and mostly
    // not in the cache, and the one pass over it then touches only its keys.
    std::vector<const Json*> slots;
    // The keys are views of the data's own key strings, so the map copies no text but depends on
    // the data staying in place.
    std::unordered_map<std::string_view, const Json*> others;
    // A forward_list never moves its elements when it grows, so pointers to earlier converted
    // values stay valid; a vector would break them.
    std::forward_list<Json> converted;

    explicit Impl(const Json& data)
        : slots(BoxFieldTable::slot_count())
    {
        // Data that is not an object leaves every slot null, and each lookup then finds no text.
        if (!data.is_object())
            return;
        for (auto it = data.begin(); it != data.end(); ++it) {
            const Json* value = &it.value();
            // Numbers, booleans and other non-text values are turned into form text once, here, so
            // later lookups deal with strings alone. Null is left alone and dropped below as
            // empty.
            if (!value->is_string() && !value->is_null())
                value = &converted.emplace_front(JsonText::form_value(*value));
            // An empty value reads as an absent one; most of a saved form's cells are empty.
            if (text_of(value).empty())
                continue;
            const int slot = BoxFieldTable::slot(it.key());
            if (slot >= 0)
                slots[size_t(slot)] = value;
            else
                others.emplace(std::string_view(it.key()), value);
        }
    }

    static std::string_view text_of(const Json* value)
    {
        // A null pointer, as in an unfilled slot, reads as empty text, so callers need no check of
        // their own.
        return value && value->is_string() ? std::string_view(value->get_ref<const std::string&>())
                                            : std::string_view();
    }

    std::string_view slot_text(size_t slot) const { return text_of(slots[slot]); }

    std::string_view other_text(std::string_view key) const
    {
        // Spares the hashing of the key when the claim holds nothing but form cells.
        if (others.empty())
            return std::string_view();
        const auto it = others.find(key);
        return it == others.end() ? std::string_view() : text_of(it->second);
    }

    std::string_view text(std::string_view key) const
    {
        const int slot = BoxFieldTable::slot(key);
        return slot >= 0 ? slot_text(size_t(slot)) : other_text(key);
    }

    // A cell's value under its form id, else under its catalogue id.
    std::string_view cell(const BoxCell* box_cell) const
    {
        // Each cell owns two neighbouring slots: the cell with index 3 has its form id in slot 6
        // and its catalogue id in slot 7. A form id value of blanks alone does not hide the
        // catalogue value.
        const std::string_view value = slot_text(2 * box_cell->index);
        return is_blank(value) ? slot_text(2 * box_cell->index + 1) : value;
    }

    std::string compose(const BoxBinding& binding) const
    {
        // The cells are indexed without a check, so the table must give a binding at least one
        // cell, and two for Money, Diagnosis and Phone.
        const auto& cells = binding.cells;
        switch (binding.kind) {
        case BoxValue::Text:
            return std::string(cell(cells[0]));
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
            return PersonName::of_person(cell(cells[0])).last;
        case BoxValue::PersonFirst:
            return PersonName::of_person(cell(cells[0])).first;
        case BoxValue::PersonMiddle:
            return PersonName::of_person(cell(cells[0])).middle;
        case BoxValue::ProviderLast:
            return PersonName::of_provider(cell(cells[0])).last;
        case BoxValue::ProviderFirst:
            return PersonName::of_provider(cell(cells[0])).first;
        case BoxValue::Choice:
            // Cell i belongs to code i, and the shorter list ends the search. If several boxes are
            // ticked, the first in table order decides; if none is, the answer is empty.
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
    return std::string(m_impl->text(key));
}

std::string ClaimFieldReader::value(std::string_view key) const
{
    const BoxBinding* binding = BoxFieldTable::binding(key);
    // A key without a binding has no box to compose from, so its stored text is returned as it is,
    // even when blank.
    if (!binding)
        return std::string(m_impl->text(key));
    // A key that is also the id of one of its cells skips its own text unless the kind is Text. If
    // "_21_dx_a" holds just "E11", returning that would lose the "9" in the right cell; composing
    // gives "E11.9".
    if (binding->kind == BoxValue::Text || !binding->key_is_cell) {
        const std::string_view own =
            binding->own_slot >= 0 ? m_impl->slot_text(size_t(binding->own_slot)) : m_impl->other_text(key);
        if (!is_blank(own))
            return std::string(own);
    }
    // Also reached when the key's own text is missing or blank, so an imported box key wins over
    // the form's cells only when it holds something.
    return m_impl->compose(*binding);
}
