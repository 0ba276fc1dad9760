/*
 * Converts form fields to and from JSON for storage. Reading is lenient: integers pass through
 * int_member, which falls back to 0, and text through JsonText, while the list functions apply the
 * single-field conversions to each element.
 */
#include "form/FieldDefinition.h"

#include "common/JsonText.h"
namespace {

int int_member(const Json& value, const char* key)
{
    const auto it = value.find(key);
    if (it == value.end())
        return 0;
    // Going through double accepts fractions and cuts them toward zero: 12.7 becomes 12.
    if (it->is_number())
        return int(it->get<double>());
    if (it->is_string()) {
        try {
            // stoi stops at the first non-digit, so "36.5" gives 36; it throws on text without a
            // leading number or out of int range, which ends as 0.
            return std::stoi(it->get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

} // namespace

Json FieldDefinition::to_json() const
{
    Json out = Json::object();
    out["id"] = id;
    if (name)
        out["name"] = *name;
    out["raw_name"] = raw_name;
    out["type"] = type;
    out["x"] = x;
    out["y"] = y;
    out["width"] = width;
    out["height"] = height;
    out["page"] = page;
    if (!settings.is_null())
        out["settings"] = settings;
    return out;
}

FieldDefinition FieldDefinition::from_json(const Json& value)
{
    FieldDefinition field;
    if (!value.is_object())
        return field;
    field.id = JsonText::member_as_written(value, "id");
    // A null name counts as absent, so to_json leaves it out again.
    if (value.contains("name") && !value["name"].is_null())
        field.name = JsonText::member_as_written(value, "name");
    field.raw_name = JsonText::member_as_written(value, "raw_name");
    field.type = JsonText::member_as_written(value, "type");
    field.x = int_member(value, "x");
    field.y = int_member(value, "y");
    field.width = int_member(value, "width");
    field.height = int_member(value, "height");
    field.page = int_member(value, "page");
    if (value.contains("settings"))
        field.settings = value["settings"];
    return field;
}

Json FieldDefinition::list_to_json(const std::vector<FieldDefinition>& fields)
{
    Json out = Json::array();
    for (const auto& field : fields)
        out.push_back(field.to_json());
    return out;
}

std::vector<FieldDefinition> FieldDefinition::list_from_json(const Json& value)
{
    std::vector<FieldDefinition> out;
    if (!value.is_array())
        return out;
    // Skips non-objects, which from_json would turn into blank fields.
    for (const auto& element : value)
        if (element.is_object())
            out.push_back(from_json(element));
    return out;
}
