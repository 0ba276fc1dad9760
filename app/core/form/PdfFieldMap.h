#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// One field of the blank form: whole-point rectangle and kind ("checkbox" or "text_field").
struct PdfFieldPosition {
    int x;
    int y;
    int width;
    int height;
    const char* type;
};

// The fallback geometry table of the form (the print layer's _PDF_FIELD_MAP): 225 entries
// keyed by form id, in the form's widget order.
class PdfFieldMap final {
public:
    using Entry = std::pair<std::string, PdfFieldPosition>;

    static const std::vector<Entry>& all();
    // nullptr when the id is not a widget of the form.
    static const PdfFieldPosition* find(const std::string& form_id);
};
