#pragma once

#include "common/Json.h"

#include <QString>
#include <QStringList>

// The data files of a data folder beyond patients.json and claims.json: postings, custom codes,
// the billing lists and whatever other JSON file the folder holds (a submission log, claim
// history, payers), found by looking at the folder rather than from a fixed list, so that a
// backup holds every one of them and an import restores every one.
class DataFiles final {
public:
    // Names of the folder's data files other than patients.json and claims.json, sorted: plain
    // *.json names (no hidden file, no temporary file, no copy kept aside).
    static QStringList names(const QString& data_dir);
    // Whether a name from a backup may name such a file: a plain file name ending in .json, not
    // hidden, no folder part, not patients.json or claims.json. A backup is outside input: any
    // other name is refused, so it can never write outside the folder.
    static bool is_data_file_name(const QString& name);
    // Adds to `current` what `incoming` holds that it does not: list elements not there yet (by
    // "id" when the element has one, else by being equal), object members absent from it.
    // Answers how many were added; a backup imported twice adds nothing.
    static int merge(Json& current, const Json& incoming);
};
