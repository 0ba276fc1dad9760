#pragma once

#include <QString>

#include <optional>
#include <vector>

// One code found by a search, with the step that found it: "code", "description" or "keyword".
struct CodeMatch {
    QString code;
    QString description;
    QString category;
    bool is_billable = true; // ICD-10 only; HCPCS rows carry none
    QString match_type;
};

// One code as stored. HCPCS codes have neither subcategory nor chapter.
struct CodeRecord {
    QString code;
    QString description;
    QString category;
    QString subcategory;
    QString chapter;
    bool is_billable = true;
};

// A search answer: the matches, or why the database could not be read (then matches is empty).
struct CodeSearchResult {
    std::vector<CodeMatch> matches;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

struct CodeLookupResult {
    std::optional<CodeRecord> record;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
