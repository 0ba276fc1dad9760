#pragma once

#include "common/Json.h"

#include <QString>

#include <optional>
#include <string>

// Files of the practice's own code lists, as the setup dialog imports and exports them.
// Import reads a JSON list of code objects (or an object whose `codes` member is one) or a CSV
// file with a header row; export writes a JSON list of {code, description, type, category,
// fee} with two-space indentation and non-ASCII as \u escapes.
class CodeListFile final {
public:
    // The entries of a file, ready for the custom-code import. A name ending in ".json" is read
    // as JSON, ".csv" as CSV (rows without a type take default_type); any other name has no
    // entries. Absent and *error when the file cannot be read, is not UTF-8 or does not parse.
    static std::optional<Json> read(const QString& path, const std::string& default_type, QString* error);
    static std::optional<Json> parse_json(const QByteArray& bytes, QString* error);
    static std::optional<Json> parse_csv(const QString& text, const std::string& default_type, QString* error);

    // The export file's text for a list of export entries.
    static std::string serialise(const Json& entries);
};
