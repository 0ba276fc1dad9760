/*
 * Renders a Json value as indented text, either into one string or, for a long top-level list, in
 * pieces passed to a sink. Both routes go through Writer, which walks the value recursively and
 * appends to a string owned by the caller. Common kinds are formatted here, while floats, binary
 * values and unusual strings go to the library's own dump. The pieces joined together must equal
 * the single string, so the brackets and separators written by the piecewise route have to match
 * those of Writer's array method.
 */
#include "store/json/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Decodes each sequence to its code point, because well-formed lead and continuation bytes alone
// don't prove validity. Lead bytes 0xC0 and 0xC1 are refused at once, as they could only begin
// overlong forms.
bool is_valid_utf8(const unsigned char* s, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned int cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is invalid; this test also keeps the loop
        // below within the buffer.
        if (i + len > n)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past Unicode's end: ED A0 80 decodes to
        // 0xD800 and F4 90 80 80 to 0x110000, so both fail.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

class Writer {
public:
    Writer(std::string& out, int indent, bool ensure_ascii)
        : m_out(out)
        , m_indent(indent)
        , m_ascii(ensure_ascii)
    {
    }

    // Elements [begin, end) of a top-level list, each preceded by its separator.
    void elements(const Json& list, std::size_t begin, std::size_t end)
    {
        for (std::size_t i = begin; i < end; ++i) {
            // Tests the index in the whole list, not in this range, so a piece starting at element
            // 200 opens with the comma that joins it to the previous piece.
            if (i > 0)
                m_out += ',';
            newline(1);
            value(list[i], 1);
        }
    }

    // `depth` is the level of the value itself: its members are indented one level deeper and its
    // closing bracket returns to `depth`. The caller has already placed the cursor, so no
    // indentation precedes the value.
    void value(const Json& v, int depth)
    {
        switch (v.type()) {
        case Json::value_t::object: object(v, depth); break;
        case Json::value_t::array: array(v, depth); break;
        case Json::value_t::string: string(v.get_ref<const std::string&>()); break;
        case Json::value_t::boolean: m_out += v.get<bool>() ? "true" : "false"; break;
        case Json::value_t::null: m_out += "null"; break;
        case Json::value_t::number_integer: integer(v.get<std::int64_t>()); break;
        // Kept apart from the signed case, since values above the signed 64-bit maximum would not
        // survive it.
        case Json::value_t::number_unsigned: integer(v.get<std::uint64_t>()); break;
        default: m_out += v.dump(-1, ' ', m_ascii, Json::error_handler_t::replace); break; // floats, binary
        }
    }

private:
    // Needs a non-negative indent; with 0 the line breaks remain.
    void newline(int depth)
    {
        m_out += '\n';
        m_out.append(std::size_t(depth * m_indent), ' ');
    }

    void object(const Json& v, int depth)
    {
        if (v.empty()) {
            m_out += "{}";
            return;
        }
        m_out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            string(it.key());
            m_out += ": ";
            value(it.value(), depth + 1);
        }
        newline(depth);
        m_out += '}';
    }

    void array(const Json& v, int depth)
    {
        if (v.empty()) {
            m_out += "[]";
            return;
        }
        m_out += '[';
        bool first = true;
        for (const auto& element : v) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            value(element, depth + 1);
        }
        newline(depth);
        m_out += ']';
    }

    template <typename T>
    void integer(T n)
    {
        // The longest 64-bit integers take 20 characters, sign included, so the conversion always
        // fits.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
        m_out.append(buffer, result.ptr);
    }

    void string(const std::string& s)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
        const std::size_t n = s.size();
        bool has_high = false;
        // The test starts at 0x7F, not 0x80, because the library escapes DEL too when output must
        // be ASCII.
        for (std::size_t i = 0; i < n; ++i)
            if (bytes[i] >= 0x7F) {
                has_high = true;
                break;
            }
        // Escaped non-ASCII and invalid UTF-8 are rare: leave their exact rendering to the library.
        if (has_high && (m_ascii || !is_valid_utf8(bytes, n))) {
            // The library's text already includes the quotes, hence the return before any are
            // added.
            m_out += Json(s).dump(-1, ' ', m_ascii, Json::error_handler_t::replace);
            return;
        }
        m_out += '"';
        // `run` marks the first byte not yet copied. For a"b, the quote at index 1 flushes a,
        // writes the escape and sets `run` to 2; the append after the loop adds b.
        std::size_t run = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char c = bytes[i];
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            m_out.append(s, run, i - run);
            run = i + 1;
            switch (c) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\b': m_out += "\\b"; break;
            case '\t': m_out += "\\t"; break;
            case '\n': m_out += "\\n"; break;
            case '\f': m_out += "\\f"; break;
            case '\r': m_out += "\\r"; break;
            default: {
                static const char hex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                m_out.append(escaped, sizeof escaped);
            }
            }
        }
        m_out.append(s, run, n - run);
        m_out += '"';
    }

    std::string& m_out;
    int m_indent;
    bool m_ascii;
};

// The size of a list's first element as text; invalid UTF-8 in it is replaced as the writer
// replaces it, never refused.
std::size_t first_element_size(const Json& list)
{
    // The list must not be empty.
    return list.front().dump(-1, ' ', false, Json::error_handler_t::replace).size();
}

std::size_t estimate_size(const Json& v)
{
    // A rough guess that avoids most reallocations of the output buffer.
    if (v.is_array() && !v.empty())
        return v.size() * (first_element_size(v) * 13 / 10 + 64) + 16;
    return 4096;
}

} // namespace

// Stops at the first false from the sink, whose earlier pieces are then already delivered. A list
// of 450 elements makes five calls: the opening bracket, 200, 200 and 50 elements, and the closing
// bracket.
bool JsonWriter::dump_to(const Json& value, int indent, bool ensure_ascii,
                         const std::function<bool(const std::string&)>& sink)
{
    constexpr std::size_t kElementsPerPiece = 200;
    if (!value.is_array() || value.size() <= kElementsPerPiece)
        return sink(dump(value, indent, ensure_ascii));
    const std::size_t n = value.size();
    std::string text;
    text.reserve(kElementsPerPiece * (first_element_size(value) * 13 / 10 + 64));
    bool ok = sink("[");
    for (std::size_t begin = 0; begin < n && ok; begin += kElementsPerPiece) {
        // The buffer is reused for each piece, so a sink that needs the text after returning must
        // copy it.
        text.clear();
        Writer(text, indent, ensure_ascii).elements(value, begin, std::min(n, begin + kElementsPerPiece));
        ok = sink(text);
    }
    return ok && sink("\n]");
}

std::string JsonWriter::dump(const Json& value, int indent, bool ensure_ascii)
{
    return dump_nested(value, indent, ensure_ascii, 0);
}

// With depth 1 and the same settings, this gives the text an element has inside a top-level list,
// without its leading line break and indentation.
std::string JsonWriter::dump_nested(const Json& value, int indent, bool ensure_ascii, int depth)
{
    std::string out;
    out.reserve(estimate_size(value));
    Writer(out, indent, ensure_ascii).value(value, depth);
    return out;
}
