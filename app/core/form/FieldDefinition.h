#pragma once

#include "common/Json.h"

#include <optional>
#include <string>
#include <vector>

// One input of the claim form with its rectangle in PDF points (top-left origin, y down).
struct FieldDefinition {
    std::string id;
    std::optional<std::string> name; // display label; absent in lists extracted by the form view
    std::string raw_name;            // the PDF widget's full field name
    std::string type;                // "checkbox", "text_field" (the form view also knows "table")
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int page = 0;
    Json settings; // null when absent; only fixed-catalogue entries carry it

    // Members in the stored order: id, name, raw_name, type, x, y, width, height, page, settings.
    Json to_json() const;
    // Tolerates missing members and values of other types (stored data is not trusted).
    static FieldDefinition from_json(const Json& value);
    static Json list_to_json(const std::vector<FieldDefinition>& fields);
    static std::vector<FieldDefinition> list_from_json(const Json& value);
};
