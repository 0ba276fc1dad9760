/*
 * Turns JSON values into text under several rules for what counts as text, and looks up members
 * without throwing on a record of the wrong type. Each converter tests the value's type before
 * extracting it, because get<std::string>() throws on a non-string.
 */
#include "common/JsonText.h"

namespace {

std::string dumped(const Json& value)
{
    // With the replace handler, invalid UTF-8 comes out as U+FFFD; the default handler would
    // throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string JsonText::string_only(const Json& value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string JsonText::string_or_number(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    return value.is_number() ? value.dump() : std::string();
}

std::string JsonText::as_written(const Json& value)
{
    if (value.is_null())
        return std::string();
    return value.is_string() ? value.get<std::string>() : dumped(value);
}

std::string JsonText::form_value(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::boolean:
        return value.get<bool>() ? "X" : std::string();
    case Json::value_t::null:
        return std::string();
    case Json::value_t::array:
    case Json::value_t::object:
        return value.empty() ? std::string() : dumped(value);
    default:
        return value.dump();
    }
}

const Json& JsonText::member(const Json& record, const char* key)
{
    // Static, so the reference answered for a missing member stays valid after the return. A found
    // member's reference points into the record itself.
    static const Json none;
    if (!record.is_object())
        return none;
    const auto found = record.find(key);
    return found == record.end() ? none : *found;
}
