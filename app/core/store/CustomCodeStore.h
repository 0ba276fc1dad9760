#pragma once

#include "common/Json.h"
#include "store/Saved.h"

#include <functional>
#include <optional>
#include <string>

// The practice's own CPT, HCPCS and ICD-10 code lists, over the in-memory list the store holds.
// Every change calls the save callback once (with the whole list); a failed save leaves the
// change in memory. The list must outlive the object.
class CustomCodeStore final {
public:
    using Save = std::function<WriteResult(const Json& codes)>;

    CustomCodeStore(Json& codes, Save save);

    // With a type, the codes whose type matches it case-insensitively; else all, stored order.
    Json get_custom_codes(const std::string& type = std::string()) const;
    // Code trimmed and upper-cased, description and category trimmed, type upper-cased, a new
    // UUID and both stamps; appended without a duplicate test.
    Saved<Json> add_custom_code(const std::string& code, const std::string& description, const std::string& type,
                                const std::string& category = std::string(), double fee = 0.0);
    // Takes code (trimmed, upper-cased), type (upper-cased), description, category and fee from
    // `members` and ignores anything else; renews updatedAt. Absent when no code has the id.
    Saved<std::optional<Json>> update_custom_code(const std::string& id, const Json& members);
    // Removes the first code with the id; false, and nothing written, when there is none.
    Saved<bool> delete_custom_code(const std::string& id);
    // The lower-cased query in the code or the description, optionally of one type.
    Json search_custom_codes(const std::string& query, const std::string& type = std::string()) const;
    // Merges entries with both a code and a description; an entry matching a stored code and type
    // (code upper-cased, type upper-cased or "CPT") is skipped. Answers the number added. An entry
    // whose fee is not a number stops the import: *error says why, the codes added before it stay
    // (and are saved).
    Saved<int> import_custom_codes(const Json& entries, std::string* error = nullptr);
    // {code, description, type, category, fee} per code of the type, stored order.
    Json export_custom_codes(const std::string& type = std::string()) const;

private:
    Json make_code(const std::string& code, const std::string& description, const std::string& type,
                   const std::string& category, double fee) const;
    WriteResult save() const;

    Json& m_codes;
    Save m_save;
};
