/*
 * Keeps a log of claim events and imported files in one JSON document, and merges events with
 * postings into a readable timeline. Reading and appending both start with reload(), which
 * refreshes the document and the set of event keys when the file has changed. append() uses those
 * keys to drop repeats and undoes its changes in memory if the write fails. timeline() is
 * independent of the stored log and works on the JSON it is given.
 */
#include "billing/ClaimHistory.h"

#include "common/Money.h"
#include "common/TimeStamp.h"
#include "store/JsonFile.h"

#include <QDir>

#include <algorithm>

namespace {

std::string text_of(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only a JSON number is formatted; a missing member or a value of another type shows as zero
// dollars.
std::string amount_of(const Json& posting, const char* key)
{
    const auto found = posting.find(key);
    if (found == posting.end() || !found->is_number())
        return "$0.00";
    return Money::from_double(found->get<double>()).value_or(Money()).format_dollars();
}

} // namespace

ClaimHistory::ClaimHistory(const QString& data_dir)
    : m_file(std::make_unique<JsonFile>(QDir(data_dir).filePath(file_name()), JsonFile::Kind::Object))
{
}

ClaimHistory::~ClaimHistory() = default;

void ClaimHistory::reload()
{
    if (m_file->is_current())
        return;
    m_document = m_file->read();
    // From here on the document is an object holding both arrays, which lets the other methods
    // index "events" and "files" without checks.
    if (!m_document.is_object())
        m_document = Json::object();
    if (!m_document.contains("events") || !m_document["events"].is_array())
        m_document["events"] = Json::array();
    if (!m_document.contains("files") || !m_document["files"].is_array())
        m_document["files"] = Json::array();
    // Rebuilt from scratch, so keys of events that have left the file do not block new ones.
    // Events without a key stay out of the set.
    m_keys.clear();
    for (const Json& e : m_document["events"])
        if (e.is_object()) {
            const std::string key = text_of(e, "key");
            if (!key.empty())
                m_keys.insert(key);
        }
}

const Json& ClaimHistory::events()
{
    reload();
    return m_document["events"];
}

Json ClaimHistory::imported_file(const std::string& key)
{
    reload();
    for (const Json& f : m_document["files"])
        if (f.is_object() && text_of(f, "key") == key)
            return f;
    // A null value tells the caller that no file with this key was recorded.
    return nullptr;
}

bool ClaimHistory::has_event(const std::string& key)
{
    reload();
    return m_keys.count(key) > 0;
}

WriteResult ClaimHistory::append(const std::vector<Json>& new_events, const Json& file, int* added)
{
    reload();
    Json& list = m_document["events"];
    const std::size_t old_size = list.size();
    std::vector<std::string> new_keys;
    for (const Json& e : new_events) {
        const std::string key = e.is_object() ? text_of(e, "key") : std::string();
        // Keys are checked against the log and against this call's own events: with "a" stored,
        // the keys a, b, b and one event without a key add two entries. Events without a key are
        // appended unconditionally.
        if (!key.empty()) {
            if (m_keys.count(key) || std::find(new_keys.begin(), new_keys.end(), key) != new_keys.end())
                continue;
            new_keys.push_back(key);
        }
        list.push_back(e);
    }
    const int count = int(list.size() - old_size);
    if (added)
        *added = count;
    const bool remember_file = file.is_object();
    // A file whose events were all known is still recorded, so imported_file() finds it next time;
    // with neither events nor a file, nothing is written.
    if (count == 0 && !remember_file)
        return WriteResult::success();
    if (remember_file)
        m_document["files"].push_back(file);
    const WriteResult written = m_file->write(m_document);
    if (!written) {
        // Memory stays as the disk is.
        list.erase(list.begin() + std::ptrdiff_t(old_size), list.end());
        if (remember_file)
            m_document["files"].erase(m_document["files"].end() - 1);
        if (added)
            *added = 0;
        return written;
    }
    // The keys join the set only after the write; added earlier, a failed attempt would make a
    // retry skip its events as repeats.
    m_keys.insert(new_keys.begin(), new_keys.end());
    return written;
}

WriteResult ClaimHistory::record(const QString& data_dir, const std::string& claim_id, const std::string& kind,
                                 const std::string& detail)
{
    if (claim_id.empty())
        return WriteResult::success();
    ClaimHistory history(data_dir);
    // The event carries no key, so recording the same thing twice leaves two entries.
    return history.append({Json{{"claim_id", claim_id}, {"at", TimeStamp::now_iso()}, {"kind", kind}, {"detail", detail}}});
}

std::vector<ClaimHistory::Entry> ClaimHistory::timeline(const Json& events, const Json& postings,
                                                        const std::string& claim_id)
{
    std::vector<Entry> entries;
    if (events.is_array())
        for (const Json& e : events)
            if (e.is_object() && text_of(e, "claim_id") == claim_id)
                entries.push_back({text_of(e, "at"), text_of(e, "kind"), text_of(e, "detail")});
    // Each posting becomes one sentence, for example "$80.00 paid, $20.00 contractual adjustment
    // by Medicare (check/EFT 0042)". Parts whose member is missing, and a zero adjustment, are
    // left out.
    if (postings.is_array())
        for (const Json& p : postings) {
            if (!p.is_object() || text_of(p, "claim_id") != claim_id)
                continue;
            const std::string type = text_of(p, "type");
            const std::string source = text_of(p, "source");
            std::string detail;
            if (type == "denial") {
                detail = amount_of(p, "amount") + " denied " + text_of(p, "denial_code");
            } else {
                detail = amount_of(p, "amount") + (type == "payment" ? " paid" : " " + type);
                const auto adj = p.find("contractual_adj");
                if (adj != p.end() && adj->is_number() && adj->get<double>() != 0.0)
                    detail += ", " + amount_of(p, "contractual_adj") + " contractual adjustment";
            }
            if (!source.empty())
                detail += " by " + source;
            const std::string trace = text_of(p, "trace_number");
            if (!trace.empty())
                detail += " (check/EFT " + trace + ")";
            entries.push_back({text_of(p, "date"), type.empty() ? std::string("payment") : type, detail});
        }
    // ISO times sort correctly as text. A posting dated "2026-03-07" precedes an event at
    // "2026-03-07T09:00" because the shorter text is its prefix, and an entry without a time comes
    // first. The stable sort keeps equal times in the order collected, events before postings.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
    return entries;
}
