/*
 * Turns the dotted widget names of a PDF form into lower-case ids and into readable labels. Both
 * conversions begin with strip_wrapping, which removes leading subform groups, one trailing index
 * and a serial tail, and then apply their own clean-up. The list of form ids is not derived here;
 * it is copied from the keys of PdfFieldMap.
 */
#include "form/FieldId.h"

#include "form/PdfFieldMap.h"

#include <cctype>
#include <regex>

namespace {

bool is_ascii_letter(char c)
{
    // Plain range tests do not depend on the C locale and accept negative char values, which the
    // cctype functions do not.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of one leading group "letters_and_underscores[digits]." at pos, or 0.
size_t subform_group_length(const std::string& s, size_t pos)
{
    size_t i = pos;
    while (i < s.size() && (is_ascii_letter(s[i]) || s[i] == '_'))
        ++i;
    // "Page1[0]." stops here, because the digit 1 precedes the bracket, so the page part stays in
    // the name.
    if (i == pos || i >= s.size() || s[i] != '[')
        return 0;
    ++i;
    const size_t digits_start = i;
    while (i < s.size() && is_ascii_digit(s[i]))
        ++i;
    // The dot is required, so a final "Name[0]" is not taken for a group.
    if (i == digits_start || i + 1 >= s.size() || s[i] != ']' || s[i + 1] != '.')
        return 0;
    return i + 2 - pos;
}

// Position of the first "----<digits>-", or npos.
size_t serial_tail_position(const std::string& s)
{
    // Searching again one character later finds the tail in longer dash runs: "A-----0-B" matches
    // at its second dash and leaves "A-".
    for (size_t start = s.find("----"); start != std::string::npos; start = s.find("----", start + 1)) {
        size_t i = start + 4;
        const size_t digits_start = i;
        while (i < s.size() && is_ascii_digit(s[i]))
            ++i;
        if (i > digits_start && i < s.size() && s[i] == '-')
            return start;
    }
    return std::string::npos;
}

// Steps 1 to 3 of the id rule, shared with the display name.
std::string strip_wrapping(const std::string& raw_name)
{
    size_t start = 0;
    while (const size_t length = subform_group_length(raw_name, start))
        start += length;
    std::string name = raw_name.substr(start);

    static const std::string trailing_index = "[0]";
    if (name.size() >= trailing_index.size()
        && name.compare(name.size() - trailing_index.size(), trailing_index.size(), trailing_index) == 0)
        name.erase(name.size() - trailing_index.size());

    const size_t tail = serial_tail_position(name);
    if (tail != std::string::npos)
        name.erase(tail);
    return name;
}

std::string trim_chars(const std::string& s, const char* chars)
{
    const size_t first = s.find_first_not_of(chars);
    if (first == std::string::npos)
        return {};
    const size_t last = s.find_last_not_of(chars);
    return s.substr(first, last - first + 1);
}

} // namespace

std::string FieldId::from_raw_name(const std::string& raw_name)
{
    const std::string name = strip_wrapping(raw_name);
    std::string id;
    id.reserve(name.size());
    for (const char c : name) {
        const bool keep = is_ascii_letter(c) || is_ascii_digit(c);
        const char out = keep ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '_';
        // Runs collapse to one underscore, so "1[0]._2" becomes "1_0_2".
        if (out == '_' && !id.empty() && id.back() == '_')
            continue;
        id.push_back(out);
    }
    return trim_chars(id, "_");
}

std::string FieldId::display_name(const std::string& raw_name)
{
    static const std::regex page_prefix("^page\\s*[0-9]+[.\\s:_]+", std::regex::icase);
    // Only a dot directly before a digit goes: "A.1" becomes "A1", while "A.B" keeps its dot.
    static const std::regex dot_before_digit("\\.(?=[0-9])");
    std::string name = strip_wrapping(raw_name);
    name = std::regex_replace(name, page_prefix, "", std::regex_constants::format_first_only);
    name = std::regex_replace(name, dot_before_digit, "");
    for (char& c : name) {
        if (c == '_')
            c = ' ';
    }
    return trim_chars(name, ". ");
}

const std::vector<std::string>& FieldId::form_ids()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list;
        list.reserve(PdfFieldMap::all().size());
        for (const auto& entry : PdfFieldMap::all())
            list.push_back(entry.first);
        return list;
    }();
    return ids;
}
