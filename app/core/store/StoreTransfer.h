#pragma once

#include "common/Json.h"

#include <QString>

#include <optional>
#include <string>

class Database;

// The whole-store file used by export, backup and import: one JSON object with an optional
// `backup_date`, then `templates` (every patient) and `records` (every claim), written with
// two-space indentation and non-ASCII as \u escapes. Import merges by id: items whose id the
// store already holds are skipped, the rest are appended unchanged.
class StoreTransfer final {
public:
    struct Contents {
        Json templates = Json::array();
        Json records = Json::array();
    };

    // The file text; backup_date is written first when not empty.
    static std::string serialise(const Json& templates, const Json& records,
                                 const std::string& backup_date = std::string());
    // Replaces the file atomically; false and *error on failure (the old file stays as it was).
    static bool write(const QString& path, const Json& templates, const Json& records,
                      const std::string& backup_date, std::string* error);

    // Reads and checks a whole file: a JSON object whose `templates` and `records` (each
    // optional) are lists of objects, each with a non-empty text `id`. Absent and *error when
    // anything is wrong, so nothing half-checked is ever merged.
    static std::optional<Contents> read(const QString& path, std::string* error);
    static std::optional<Contents> parse(const char* begin, const char* end, std::string* error);

    // Appends the items whose id the lists do not hold yet; answers how many were added.
    static int merge_into(Json& templates, Json& records, const Contents& incoming);
    // The same, moving the added items out of `incoming` instead of copying them.
    static int merge_into(Json& templates, Json& records, Contents&& incoming);
    // Merges into the store (reloaded first) and writes both files. When a file cannot be
    // written the store is put back as it was, in memory and on disk; absent and *error then.
    static std::optional<int> import_into(Database& db, const Contents& incoming, std::string* error);
    // The same, moving the added items out of `incoming` (a large import is not copied twice).
    static std::optional<int> import_into(Database& db, Contents&& incoming, std::string* error);
};
