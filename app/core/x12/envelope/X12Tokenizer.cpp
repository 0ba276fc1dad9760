/*
 * Cuts a file's text into segments and elements without copying them: the text is stored first,
 * the separators are taken from its ISA, and then one loop finds each terminator and splits what
 * lies before it. One malformed segment refuses the whole file.
 */
#include "x12/envelope/X12Tokenizer.h"

#include <memory>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view trim_blanks(std::string_view s)
{
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<X12Tokenizer> X12Tokenizer::read(std::string text, std::string* error)
{
    X12Tokenizer tokens;
    tokens.m_text = std::make_unique<std::string>(std::move(text));
    std::string_view rest(*tokens.m_text);
    // Compared as unsigned char because plain char may be signed, and 0xEF would then never match.
    if (rest.size() >= 3 && static_cast<unsigned char>(rest[0]) == 0xEF && static_cast<unsigned char>(rest[1]) == 0xBB &&
        static_cast<unsigned char>(rest[2]) == 0xBF)
        rest.remove_prefix(3);
    while (!rest.empty() && is_blank(rest.front()))
        rest.remove_prefix(1);
    if (rest.empty()) {
        *error = "The file is empty.";
        return std::nullopt;
    }
    // from_isa has already set *error when it returns nothing.
    const auto separators = X12Separators::from_isa(rest, error);
    if (!separators)
        return std::nullopt;
    tokens.m_separators = *separators;
    const char terminator = separators->segment;
    const char element = separators->element;

    std::size_t start = 0;
    while (start < rest.size()) {
        // A last segment without a terminator runs to the end of the text and is still kept.
        auto end = rest.find(terminator, start);
        if (end == std::string_view::npos)
            end = rest.size();
        // A terminator that is itself a line break leaves a carriage return before it.
        const std::string_view raw = trim_blanks(rest.substr(start, end - start));
        start = end + 1;
        // Skips what is left after the last terminator, such as a final line break. Skipped pieces
        // take no number, so positions count real segments only.
        if (raw.empty())
            continue;
        std::vector<std::string_view> elements;
        std::size_t from = 0;
        // Empty elements are kept to hold their places: with "*", "NM1*QC**X" gives "NM1", "QC",
        // "" and "X". At least one element is always pushed, so front() below is valid.
        while (true) {
            const auto at = raw.find(element, from);
            elements.push_back(raw.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
            if (at == std::string_view::npos)
                break;
            from = at + 1;
        }
        const std::string_view id = elements.front();
        bool well_formed = id.size() >= 2 && id.size() <= 3;
        for (char c : id)
            well_formed = well_formed && is_alnum(c);
        if (!well_formed) {
            *error = "Segment " + std::to_string(tokens.m_segments.size() + 1) + " (\"" +
                     std::string(raw.substr(0, 20)) + "\") is not an X12 segment: the file may be damaged.";
            return std::nullopt;
        }
        tokens.m_raw.push_back(raw);
        tokens.m_segments.emplace_back(std::move(elements), tokens.m_segments.size() + 1);
    }
    return tokens;
}

std::string X12Tokenizer::canonical_text() const
{
    std::string out;
    // Uses the file's own terminator, and a last segment that lacked one gains it here.
    for (const std::string_view raw : m_raw) {
        out.append(raw);
        out.push_back(m_separators.segment);
    }
    return out;
}
