#pragma once

#include "common/Json.h"

#include <QString>

#include <optional>
#include <string>

class Database;

// The whole-store file used by export, backup and import: one JSON object with an optional
// `backup_date`, then `templates` (every patient) and `records` (every claim), written with
// two-space indentation and non-ASCII as \u escapes. A backup also holds `format` (2) and
// `files`: every other data file of the folder by name (postings, custom codes, billing lists,
// any other), so a restore loses nothing. Import merges by id: items whose id the store already
// holds are skipped, the rest are appended unchanged; each other data file is merged in (see
// DataFiles::merge; postings and custom codes as the store adds them), so a backup imported twice
// adds nothing. A file of format 1 (patients and claims only) imports as before.
//
// An import writes several files. It first writes a journal (the incoming contents) into the
// data folder and removes it after the last file: a start that finds one finishes the import
// (the merge converges) and says so.
class StoreTransfer final {
public:
    struct Contents {
        Json templates = Json::array();
        Json records = Json::array();
        Json files = Json::object(); // file name -> its content (a backup's other data files)
    };
    static constexpr int kFormat = 2;

    // The file text; backup_date is written first when not empty; `files` (an object of other
    // data files) makes it a backup of format 2.
    static std::string serialise(const Json& templates, const Json& records,
                                 const std::string& backup_date = std::string(), const Json& files = Json());
    // Replaces the file atomically; false and *error on failure (the old file stays as it was).
    static bool write(const QString& path, const Json& templates, const Json& records,
                      const std::string& backup_date, std::string* error, const Json& files = Json());
    // Every data file of the folder beyond patients and claims, read and parsed; absent and
    // *error when one cannot be read (a backup never leaves one out silently).
    static std::optional<Json> other_files(const QString& data_dir, std::string* error);
    // A backup of the whole store: every patient, claim and other data file, dated. Answers what
    // it holds, in the user's words ("2 patients, 4 claims, 12 postings, 3 custom codes").
    static std::optional<QString> backup(Database& db, const QString& path, std::string* error);
    static QString summary(const Json& templates, const Json& records, const Json& files);
    // A half-done import (its journal still in the folder) finished; the user's sentence saying
    // so, or absent when there was none. Called by the store's opening.
    static std::optional<QString> finish_unfinished_import(Database& db);
    static QString journal_name();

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

private:
    // Patients and claims: merged and written, or put back as they were.
    static std::optional<int> merge_pair(Database& db, Contents&& incoming, std::string* error);
    // Each other data file merged in; answers how many items were added.
    static std::optional<int> restore_files(Database& db, const Json& files, std::string* error);
};
