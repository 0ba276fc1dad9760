#pragma once

#include "common/Json.h"
#include "common/WriteResult.h"

#include <QString>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class JsonFile;

// Each claim's history (claim_history.json in the data folder): an append-only list of events
// (saved, printed, exported in batch N, 999, 277CA, statement) and the acknowledgement files
// they came from. Events are never rewritten or removed; an event whose key is already there
// (the same answer read again from a file imported before, under any name) is not added twice.
// Payments and denials are the postings themselves and join the events in timeline().
class ClaimHistory final {
public:
    explicit ClaimHistory(const QString& data_dir);
    ~ClaimHistory();
    ClaimHistory(const ClaimHistory&) = delete;
    ClaimHistory& operator=(const ClaimHistory&) = delete;

    static QString file_name() { return QStringLiteral("claim_history.json"); }

    // Every event in the order it was appended: objects with claim_id, at, kind, detail and,
    // for acknowledgements, batch, outcome ("accepted", "received", "rejected"), state,
    // payer_claim_number and key.
    const Json& events();
    // The imported file with this key ({key, name, kind, imported_at}), or null.
    Json imported_file(const std::string& key);
    bool has_event(const std::string& key);

    // Appends in one atomic write; events with a key already present are left out, and *added
    // says how many went in. With `file`, the file is remembered as imported.
    WriteResult append(const std::vector<Json>& new_events, const Json& file = nullptr, int* added = nullptr);
    // One plain event (saved, printed, statement) of one claim, now.
    static WriteResult record(const QString& data_dir, const std::string& claim_id, const std::string& kind,
                              const std::string& detail);

    struct Entry {
        std::string at; // local ISO time stamp or date
        std::string kind;
        std::string detail;
    };
    // One claim's events with the payments and denials of its postings, oldest first (a
    // posting counts at the start of its date, events of the same moment keep their order).
    static std::vector<Entry> timeline(const Json& events, const Json& postings, const std::string& claim_id);

private:
    void reload();

    std::unique_ptr<JsonFile> m_file;
    Json m_document;
    std::unordered_set<std::string> m_keys;
};
