#pragma once

#include "common/Json.h"

#include <string>

// A stored JSON value read as text. Records come from files people and other programs wrote, so
// a member may hold a number, a boolean or nothing where text is expected; each reader picks the
// variant whose answer it means.
class JsonText final {
public:
    // Text as is; anything else is empty. For ids, names, time stamps and settings.
    static std::string string_only(const Json& value);
    // Text as is, a number as written ("125.5"); anything else is empty. For codes and fees.
    static std::string string_or_number(const Json& value);
    // Text as is, null empty, anything else in its JSON form. For showing what is stored.
    static std::string as_written(const Json& value);
    // A form value: text as is; a check box's true "X"; false, null and empty lists or maps
    // empty; anything else in its JSON form.
    static std::string form_value(const Json& value);

    // record[key]; null when record is not an object or has no such member.
    static const Json& member(const Json& record, const char* key);
    // The variants of record[key].
    static std::string member_string(const Json& record, const char* key) { return string_only(member(record, key)); }
    static std::string member_string_or_number(const Json& record, const char* key)
    {
        return string_or_number(member(record, key));
    }
    static std::string member_as_written(const Json& record, const char* key) { return as_written(member(record, key)); }
};
