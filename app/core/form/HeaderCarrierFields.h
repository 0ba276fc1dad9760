#pragma once

#include <string>
#include <vector>

// The four carrier inputs the form view lays over the carrier address block at the top
// right of the page (the form's own mailing-address widgets are not used). They have no
// widget in the form PDF, so their rectangles live here, in PDF points, top-left origin.
struct HeaderCarrierField {
    const char* form_id;      // key the form view saves the value under
    const char* catalogue_id; // key in the fixed catalogue
    const char* raw_name;     // raw name carried by the catalogue entry
    const char* name;         // display label of the catalogue entry
    int x;
    int y;
    int width;
    int height;
    // The catalogue entry's rectangle where it differs from the input's (only the name line).
    bool has_catalogue_rect;
    int catalogue_x;
    int catalogue_y;
    int catalogue_width;
    int catalogue_height;
};

class HeaderCarrierFields final {
public:
    // Name, address, city/state/ZIP and carrier id, top to bottom.
    static const std::vector<HeaderCarrierField>& all();
};
