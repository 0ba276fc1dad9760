#pragma once

#include "common/Json.h"
#include "print/PlacedField.h"
#include "print/PrintFieldPosition.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using PrintLookup = std::unordered_map<std::string, PrintFieldPosition>;

// Field positions for printing claim data onto pre-printed forms. A field the form view placed
// in its scene prints where it was placed (scene pixels over kSceneScale); any other field of
// the form prints at the rectangle of the form's own geometry table (PdfFieldMap).
class PrintFieldMap final {
public:
    static constexpr double kSceneScale = 2.5; // scene pixels per point

    // The fallback position of a form id; absent when the form has no such widget. Ids are
    // looked up exactly.
    static std::optional<PrintFieldPosition> fallback(const std::string& form_id);
    // Positions for the placed fields, in their order; a field with neither a scene rectangle
    // nor a fallback has none and is never printed.
    static PrintLookup build_lookup(const std::vector<PlacedField>& fields);

    // A saved claim's values keyed by form id (catalogue ids become the form id of their cell),
    // in the data's order, and their fallback positions: what prints without a form on screen.
    static Json saved_values(const Json& claim_data);
    static PrintLookup saved_lookup(const Json& values);
};
