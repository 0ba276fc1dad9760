#include "store/json/JsonReader.h"

#include "common/ByteChecksum.h"
#include "common/Cpu.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Object = Json::object_t;
using Storage = Object::Container;

class Parser {
public:
    // `origin`: where the text in memory begins, `base` the offset of `origin` in the whole
    // text (places and faults are counted from there); `places`: where to note each element of
    // a top-level list, or null.
    Parser(const char* origin, const char* begin, const char* end, std::vector<JsonReader::Place>* places,
           std::size_t base = 0)
        : m_begin(origin)
        , m_p(begin)
        , m_end(end)
        , m_places(places)
        , m_base(base)
    {
    }

    // The elements of a run of a top-level list: "value, value, ... value", nothing else.
    void list_items(Json::array_t& items)
    {
        while (true) {
            skip_space();
            items.push_back(element());
            skip_space();
            if (m_p == m_end)
                return;
            if (*m_p != ',')
                fail("expected ','");
            ++m_p;
        }
    }

    Json document()
    {
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3; // a byte-order mark, as the library skips it
        skip_space();
        Json root = value(0);
        skip_space();
        if (m_p != m_end)
            fail("unexpected text after the value");
        return root;
    }

private:
    [[noreturn]] void fail(const char* what) const
    {
        throw JsonReader::Error("parse error at byte " + std::to_string(m_base + std::size_t(m_p - m_begin)) + ": " + what);
    }

    void skip_space()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // Skips white space; while the element's text is still as the writer writes it, checks that
    // the space is a line break and `spaces` spaces (the writer's indent of 2), or with
    // kNoSpace none, or with kOneSpace exactly one space (after a colon).
    static constexpr int kNoSpace = -1;
    static constexpr int kOneSpace = -2;
    void layout(int spaces)
    {
        const char* from = m_p;
        skip_space();
        if (!m_as_written)
            return;
        const std::ptrdiff_t n = m_p - from;
        if (spaces == kNoSpace)
            m_as_written = n == 0;
        else if (spaces == kOneSpace)
            m_as_written = n == 1 && *from == ' ';
        else
            m_as_written = n == spaces + 1 && *from == '\n' &&
                std::all_of(from + 1, m_p, [](char c) { return c == ' '; });
    }

    // A top-level list's element, with its place when places are noted.
    Json element()
    {
        if (!m_places)
            return value(1);
        const char* start = m_p;
        m_as_written = true;
        Json v = value(1);
        m_places->push_back({m_base + std::size_t(start - m_begin), std::size_t(m_p - start), m_as_written,
                             ByteChecksum::of(start, std::size_t(m_p - start))});
        m_as_written = false;
        return v;
    }

    Json value(int depth)
    {
        if (depth > 512)
            fail("nesting too deep");
        if (m_p == m_end)
            fail("unexpected end of input");
        switch (*m_p) {
        case '{': return object(depth);
        case '[': return array(depth);
        case '"': return Json(string());
        case 't': literal("true"); return Json(true);
        case 'f': literal("false"); return Json(false);
        case 'n': literal("null"); return Json(nullptr);
        default: return number();
        }
    }

    void literal(const char* word)
    {
        const std::size_t n = std::strlen(word);
        if (std::size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            fail("invalid literal");
        m_p += n;
    }

    Json object(int depth)
    {
        ++m_p; // {
        Json result = Json::object();
        const char* inside = m_p;
        skip_space();
        if (m_p != m_end && *m_p == '}') {
            m_as_written = m_as_written && m_p == inside; // "{}"
            ++m_p;
            return result;
        }
        m_p = inside;
        const int member_indent = 2 * (depth + 1);
        layout(member_indent);
        // Members are gathered first so the object holds exactly as many as it has: a claim's
        // 225 members would otherwise leave room for 256 in each of 12,500 claims.
        scratch(depth).clear();
        while (true) {
            if (m_p == m_end || *m_p != '"')
                fail("expected a key");
            std::string key = string();
            layout(kNoSpace);
            if (m_p == m_end || *m_p != ':')
                fail("expected ':'");
            ++m_p;
            layout(kOneSpace);
            Json member = value(depth + 1); // may grow the scratch lists: no reference is held
            scratch(depth).emplace_back(std::move(key), std::move(member));
            const char* after = m_p;
            skip_space();
            if (m_p == m_end)
                fail("unexpected end of input in an object");
            if (*m_p == ',') {
                m_as_written = m_as_written && m_p == after;
                ++m_p;
                layout(member_indent);
                continue;
            }
            if (*m_p == '}') {
                m_p = after;
                layout(2 * depth);
                ++m_p;
                break;
            }
            fail("expected ',' or '}'");
        }
        auto& members = scratch(depth);
        Storage& items = *result.get_ptr<Object*>();
        items.reserve(members.size());
        for (auto& member : members)
            items.emplace_back(std::move(member.first), std::move(member.second));
        members.clear();
        settle_duplicate_keys(result);
        return result;
    }

    Json array(int depth)
    {
        ++m_p; // [
        Json result = Json::array();
        auto& items = *result.get_ptr<Json::array_t*>();
        const char* inside = m_p;
        skip_space();
        if (m_p != m_end && *m_p == ']') {
            m_as_written = m_as_written && m_p == inside; // "[]"
            ++m_p;
            return result;
        }
        m_p = inside;
        const int element_indent = 2 * (depth + 1);
        layout(element_indent);
        while (true) {
            items.push_back(depth == 0 ? element() : value(depth + 1));
            const char* after = m_p;
            skip_space();
            if (m_p == m_end)
                fail("unexpected end of input in a list");
            if (*m_p == ',') {
                m_as_written = m_as_written && m_p == after;
                ++m_p;
                layout(element_indent);
                continue;
            }
            if (*m_p == ']') {
                m_p = after;
                layout(2 * depth);
                ++m_p;
                break;
            }
            fail("expected ',' or ']'");
        }
        return result;
    }

    std::vector<std::pair<std::string, Json>>& scratch(int depth)
    {
        if (m_scratch.size() <= std::size_t(depth))
            m_scratch.resize(std::size_t(depth) + 1);
        return m_scratch[std::size_t(depth)];
    }

    // Keeps the last value of a repeated key, at the place of its first occurrence (a text the
    // writer would not write again).
    void settle_duplicate_keys(Json& object)
    {
        Storage& items = *object.get_ptr<Object*>();
        if (items.size() < 2)
            return;
        if (items.size() <= 8) {
            bool repeated = false;
            for (std::size_t i = 0; i < items.size() && !repeated; ++i)
                for (std::size_t j = i + 1; j < items.size() && !repeated; ++j)
                    repeated = items[i].first == items[j].first;
            if (!repeated)
                return;
        } else {
            std::vector<std::string_view> keys;
            keys.reserve(items.size());
            for (const auto& item : items)
                keys.emplace_back(item.first);
            std::sort(keys.begin(), keys.end());
            if (std::adjacent_find(keys.begin(), keys.end()) == keys.end())
                return;
        }
        m_as_written = false;
        Object rebuilt;
        for (auto& item : items)
            rebuilt[item.first] = std::move(item.second);
        object = Json(std::move(rebuilt));
    }

    // The writer spells a character as \\u00xx (lower-case) only when it is a control
    // character without a short escape; everything else it writes as it is or as \\n etc.
    static bool escaped_as_written(unsigned cp, const char* hex)
    {
        if (cp >= 0x20 || cp == '\b' || cp == '\t' || cp == '\n' || cp == '\f' || cp == '\r')
            return false;
        return std::none_of(hex, hex + 4, [](char h) { return h >= 'A' && h <= 'F'; });
    }

    unsigned hex4()
    {
        if (m_end - m_p < 4)
            fail("incomplete \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_p++;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                fail("invalid \\u escape");
        }
        return v;
    }

    static void append_utf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // Length of the valid UTF-8 sequence at p (lead byte >= 0x80), or 0.
    std::size_t utf8_sequence(const unsigned char* p) const
    {
        const auto* end = reinterpret_cast<const unsigned char*>(m_end);
        const unsigned char c = p[0];
        std::size_t len;
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4;
        else
            return 0;
        if (std::size_t(end - p) < len)
            return 0;
        for (std::size_t k = 1; k < len; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return 0;
        if (c == 0xE0 && p[1] < 0xA0)
            return 0; // overlong
        if (c == 0xED && p[1] >= 0xA0)
            return 0; // surrogate
        if (c == 0xF0 && p[1] < 0x90)
            return 0; // overlong
        if (c == 0xF4 && p[1] >= 0x90)
            return 0; // above U+10FFFF
        return len;
    }

    std::string string()
    {
        ++m_p; // opening quote
        std::string out;
        const char* run = m_p;
        while (true) {
            if (m_p == m_end)
                fail("unterminated string");
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                out.append(run, m_p);
                ++m_p;
                return out;
            }
            if (c == '\\') {
                out.append(run, m_p);
                ++m_p;
                escape(out);
                run = m_p;
                continue;
            }
            if (c < 0x20)
                fail("control character in a string");
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            const std::size_t len = utf8_sequence(reinterpret_cast<const unsigned char*>(m_p));
            if (len == 0)
                fail("ill-formed UTF-8");
            m_p += len;
        }
    }

    void escape(std::string& out)
    {
        if (m_p == m_end)
            fail("unterminated escape");
        const char c = *m_p++;
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/':
            out += '/';
            m_as_written = false; // the writer leaves a slash as it is
            break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            unsigned cp = hex4();
            if (m_as_written)
                m_as_written = escaped_as_written(cp, m_p - 4);
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (m_end - m_p < 6 || m_p[0] != '\\' || m_p[1] != 'u')
                    fail("unpaired surrogate");
                m_p += 2;
                const unsigned low = hex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    fail("unpaired surrogate");
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                fail("unpaired surrogate");
            }
            append_utf8(out, cp);
            break;
        }
        default: fail("invalid escape");
        }
    }

    Json number()
    {
        const char* start = m_p;
        bool is_float = false;
        if (m_p != m_end && *m_p == '-')
            ++m_p;
        if (m_p == m_end)
            fail("invalid number");
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        } else {
            fail("invalid value");
        }
        if (m_p != m_end && *m_p == '.') {
            is_float = true;
            ++m_p;
            if (m_p == m_end || *m_p < '0' || *m_p > '9')
                fail("invalid number");
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            is_float = true;
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p == m_end || *m_p < '0' || *m_p > '9')
                fail("invalid number");
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        }
        if (!is_float) {
            if (*start == '-') {
                std::int64_t v = 0;
                const auto r = std::from_chars(start, m_p, v);
                if (r.ec == std::errc() && r.ptr == m_p) {
                    m_as_written = m_as_written && v != 0; // "-0" is written "0"
                    return Json(v);
                }
            } else {
                std::uint64_t v = 0;
                const auto r = std::from_chars(start, m_p, v);
                if (r.ec == std::errc() && r.ptr == m_p)
                    return Json(v); // the library keeps non-negative integers unsigned too
            }
        }
        double d = 0;
        const auto r = std::from_chars(start, m_p, d);
        if (r.ptr != m_p)
            fail("invalid number");
        if (r.ec == std::errc::result_out_of_range) {
            // As the library: a number too large for a double is refused, a number too small
            // reads as what strtod makes of it (zero or a denormal).
            const std::string token(start, m_p);
            d = std::strtod(token.c_str(), nullptr);
            if (!std::isfinite(d))
                fail("number overflow");
        }
        Json result(d);
        // A float's text is the writer's only when the writer spells the value the same way.
        if (m_as_written)
            m_as_written = result.dump() == std::string_view(start, std::size_t(m_p - start));
        return result;
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    std::vector<JsonReader::Place>* m_places;
    std::size_t m_base;
    // The current top-level element's text is still exactly the writer's (noted only while
    // places are noted).
    bool m_as_written = false;
    // One list of members per depth, reused from object to object.
    std::vector<std::vector<std::pair<std::string, Json>>> m_scratch;
};

} // namespace

namespace {

// Where a large top-level list can be cut into runs of whole elements: the positions of the
// top-level commas that end each run, found by one pass that only follows strings and
// nesting. Empty when the text is not a plain list that this pass can read (the ordinary
// parser then reads it, and reports what is wrong).
struct ListCuts {
    const char* first = nullptr; // just after the opening bracket
    const char* close = nullptr; // the closing bracket
    std::vector<const char*> commas;
};

// What one pass over a piece of a top-level list (from just after a comma or the opening
// bracket) finds: commas between elements at least `run_bytes` apart, where to cut it into
// runs; the last such comma, after which the piece may end inside an element; the closing
// bracket. `bad` when the pass meets a closing brace outside any element.
struct PieceCuts {
    std::vector<const char*> commas;
    const char* last_comma = nullptr;
    const char* close = nullptr;
    bool bad = false;
};

PieceCuts cut_piece(const char* p, const char* end, std::size_t run_bytes)
{
    PieceCuts cuts;
    const char* run_start = p;
    int depth = 0;
    for (; p < end; ++p) {
        switch (*p) {
        case '"':
            for (++p; p < end && *p != '"'; ++p)
                if (*p == '\\')
                    ++p;
            if (p >= end)
                return cuts; // the piece ends inside a string
            break;
        case '{':
        case '[': ++depth; break;
        case '}':
        case ']':
            if (depth == 0) {
                cuts.bad = *p != ']';
                cuts.close = p;
                return cuts;
            }
            --depth;
            break;
        case ',':
            if (depth == 0) {
                cuts.last_comma = p;
                if (std::size_t(p - run_start) >= run_bytes) {
                    cuts.commas.push_back(p);
                    run_start = p + 1;
                }
            }
            break;
        default: break;
        }
    }
    return cuts;
}

ListCuts cut_list(const char* begin, const char* end, std::size_t runs)
{
    const char* p = begin;
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
        ++p;
    if (p == end || *p != '[')
        return {};
    ++p;
    const std::size_t run_bytes = std::size_t(end - p) / runs + 1;
    PieceCuts piece = cut_piece(p, end, run_bytes);
    if (!piece.close || piece.bad)
        return {};
    for (const char* after = piece.close + 1; after < end; ++after)
        if (*after != ' ' && *after != '\n' && *after != '\r' && *after != '\t')
            return {};
    ListCuts cuts;
    cuts.first = p;
    cuts.close = piece.close;
    cuts.commas = std::move(piece.commas);
    return cuts;
}

// Reads runs of whole elements of a top-level list, each on a thread of its own (one run: on
// this thread), appending them to `items` and their places to `places`. `origin` is where the
// text in memory begins and `base` its offset in the whole text. False when a run does not read.
bool parse_runs(const char* origin, std::size_t base, const std::vector<std::pair<const char*, const char*>>& runs,
                Json::array_t& items, std::vector<JsonReader::Place>* places)
{
    std::vector<Json::array_t> parts(runs.size());
    std::vector<std::vector<JsonReader::Place>> part_places(runs.size());
    std::vector<char> failed(runs.size(), 0);
    const auto parse_run = [&](std::size_t i) {
        try {
            Parser(origin, runs[i].first, runs[i].second, places ? &part_places[i] : nullptr, base).list_items(parts[i]);
        } catch (...) {
            failed[i] = 1;
        }
    };
    if (runs.size() == 1) {
        parse_run(0);
    } else {
        std::vector<std::thread> workers;
        for (std::size_t i = 0; i < runs.size(); ++i)
            workers.emplace_back(parse_run, i);
        for (auto& worker : workers)
            worker.join();
    }
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        return false;
    std::size_t total = items.size();
    for (const auto& part : parts)
        total += part.size();
    items.reserve(total);
    for (auto& part : parts)
        std::move(part.begin(), part.end(), std::back_inserter(items));
    if (places)
        for (const auto& part : part_places)
            places->insert(places->end(), part.begin(), part.end());
    return true;
}

// Runs between `first` and `close` cut at `commas`.
std::vector<std::pair<const char*, const char*>> runs_between(const char* first, const std::vector<const char*>& commas,
                                                              const char* close)
{
    std::vector<std::pair<const char*, const char*>> runs;
    const char* start = first;
    for (const char* comma : commas) {
        runs.emplace_back(start, comma);
        start = comma + 1;
    }
    runs.emplace_back(start, close);
    return runs;
}

// Reads a large top-level list on several threads, one run of elements each. Absent when
// the text is not cut cleanly or a run does not read; the caller then reads it in one go.
std::optional<Json> parse_list_in_runs(const char* begin, const char* end, std::size_t threads,
                                       std::vector<JsonReader::Place>* places)
{
    const ListCuts cuts = cut_list(begin, end, threads);
    if (!cuts.close || cuts.commas.empty())
        return std::nullopt;
    Json root = Json::array();
    if (places)
        places->clear();
    if (!parse_runs(begin, 0, runs_between(cuts.first, cuts.commas, cuts.close), root.get_ref<Json::array_t&>(), places))
        return std::nullopt;
    return root;
}

} // namespace

namespace {

// How many threads read a large list: `wanted`, or by the cores the process may use.
std::size_t reading_threads(unsigned wanted)
{
    // Threads pay on many cores and not on two (store_bench, 240 MB claims.json, a loaded
    // machine): 3469 -> 1959 ms on 15 cores; on two, four runs from 2288/3164 to 4253/3212 ms,
    // no steady gain. So they run only where at least four cores are free to take them.
    constexpr unsigned kThreadsFromCores = 4;
    const unsigned cores = usable_cores();
    return wanted > 0 ? wanted : cores >= kThreadsFromCores ? std::min(8u, cores) : 1;
}

bool is_space(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}


// The text of a source, held a piece at a time: [begin(), end()) is what is read and not yet
// consumed; offset() is where begin() stands in the whole text.
class SourceWindow {
public:
    SourceWindow(const JsonReader::Source& source, std::size_t piece_bytes)
        : m_source(source)
        , m_capacity(piece_bytes)
        , m_data(new char[piece_bytes])
    {
    }
    const char* begin() const { return m_data.get() + m_pos; }
    const char* end() const { return m_data.get() + m_filled; }
    std::size_t offset() const { return m_base + m_pos; }
    bool at_end() const { return m_eof; }
    bool failed() const { return m_failed; }
    void consume_to(const char* p) { m_pos = std::size_t(p - m_data.get()); }
    // Moves what is left to the front and reads on; the window grows when what is left fills it.
    bool read_more()
    {
        if (m_pos > 0) {
            std::memmove(m_data.get(), m_data.get() + m_pos, m_filled - m_pos);
            m_base += m_pos;
            m_filled -= m_pos;
            m_pos = 0;
        }
        if (m_filled == m_capacity) {
            std::unique_ptr<char[]> larger(new char[m_capacity * 2]);
            std::memcpy(larger.get(), m_data.get(), m_filled);
            m_data = std::move(larger);
            m_capacity *= 2;
        }
        while (m_filled < m_capacity && !m_eof) {
            const std::ptrdiff_t got = m_source(m_data.get() + m_filled, m_capacity - m_filled);
            if (got < 0) {
                m_failed = true;
                return false;
            }
            m_eof = got == 0;
            m_filled += std::size_t(got);
        }
        return true;
    }
    // The origin and base for a parser over the window.
    const char* origin() const { return m_data.get(); }
    std::size_t base() const { return m_base; }

private:
    const JsonReader::Source& m_source;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_data;
    std::size_t m_base = 0;
    std::size_t m_pos = 0;
    std::size_t m_filled = 0;
    bool m_eof = false;
    bool m_failed = false;
};

} // namespace

std::optional<Json> JsonReader::parse_list(const Source& source, std::vector<Place>* places, unsigned wanted,
                                           std::size_t piece_bytes)
{
    // A year of claims (240 MB) is read 16 MB at a time: its text never stands in memory beside
    // all of its parsed claims.
    const std::size_t threads = reading_threads(wanted);
    if (places)
        places->clear();
    SourceWindow text(source, std::max<std::size_t>(piece_bytes, 16));
    if (!text.read_more())
        return std::nullopt;
    const char* p = text.begin();
    if (text.end() - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    while (p != text.end() && is_space(*p))
        ++p;
    if (p == text.end() || *p != '[')
        return std::nullopt;
    text.consume_to(p + 1);

    Json root = Json::array();
    auto& items = root.get_ref<Json::array_t&>();
    bool first_piece = true;
    while (true) {
        const std::size_t run_bytes = std::size_t(text.end() - text.begin()) / threads + 1;
        PieceCuts cuts = cut_piece(text.begin(), text.end(), run_bytes);
        if (cuts.bad)
            return std::nullopt;
        const char* whole_to = cuts.close ? cuts.close : cuts.last_comma;
        if (!whole_to) { // not one whole element yet
            if (text.at_end() || !text.read_more())
                return std::nullopt;
            continue;
        }
        const bool empty_list = first_piece && cuts.close && !cuts.last_comma &&
            std::all_of(text.begin(), cuts.close, is_space);
        if (!empty_list) {
            while (!cuts.commas.empty() && cuts.commas.back() >= whole_to)
                cuts.commas.pop_back();
            if (!parse_runs(text.origin(), text.base(), runs_between(text.begin(), cuts.commas, whole_to), items, places))
                return std::nullopt;
        }
        first_piece = false;
        if (cuts.close) {
            // Nothing but white space may follow the list.
            text.consume_to(cuts.close + 1);
            while (true) {
                if (!std::all_of(text.begin(), text.end(), is_space))
                    return std::nullopt;
                if (text.at_end())
                    return root;
                text.consume_to(text.end());
                if (!text.read_more())
                    return std::nullopt;
            }
        }
        text.consume_to(cuts.last_comma + 1);
        if (!text.read_more())
            return std::nullopt;
    }
}

Json JsonReader::parse(const char* begin, const char* end)
{
    return parse(begin, end, nullptr, 0);
}

Json JsonReader::parse(const char* begin, const char* end, unsigned wanted)
{
    return parse(begin, end, nullptr, wanted);
}

Json JsonReader::parse(const char* begin, const char* end, std::vector<Place>* places, unsigned wanted)
{
    if (places)
        places->clear();
    constexpr std::ptrdiff_t kParallelFrom = 4 << 20;
    const std::size_t threads = reading_threads(wanted);
    if (end - begin >= kParallelFrom && threads > 1)
        if (auto root = parse_list_in_runs(begin, end, threads, places))
            return std::move(*root);
    if (places)
        places->clear();
    return Parser(begin, begin, end, places).document();
}
