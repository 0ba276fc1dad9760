#include "common/Text.h"

#include <QString>

#include <algorithm>

namespace {

bool is_ascii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The white space QString::trimmed() removes, as far as ASCII goes.
bool is_ascii_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The ASCII text with each letter of the case starting at `from` put into the case starting at `to`.
std::string with_letters_moved(std::string text, char from, char to)
{
    for (char& c : text)
        if (c >= from && c < from + 26)
            c = static_cast<char>(c - from + to);
    return text;
}

} // namespace

namespace text {

// ASCII text (nearly every stored value) is converted in place: the same result as the Unicode
// rules, without the round trip through UTF-16, which the claim searches pay on every cell.

std::string upper(const std::string& text)
{
    return is_ascii(text) ? with_letters_moved(text, 'a', 'A') : QString::fromStdString(text).toUpper().toStdString();
}

std::string lower(const std::string& text)
{
    return is_ascii(text) ? with_letters_moved(text, 'A', 'a') : QString::fromStdString(text).toLower().toStdString();
}

std::string trimmed(const std::string& text)
{
    if (!is_ascii(text))
        return QString::fromStdString(text).trimmed().toStdString();
    const auto first = std::find_if_not(text.begin(), text.end(), is_ascii_space);
    const auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), is_ascii_space);
    return std::string(first, last.base());
}

std::string_view trimmed_view(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::string_view();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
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

} // namespace text
