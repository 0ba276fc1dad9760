#pragma once

#include <string>
#include <vector>

// Field ids of the claim form, derived from the PDF widget names.
class FieldId final {
public:
    // The field-id rule: topmostSubform[0].Page1[0]._1_MEDICARE----0-_1_MEDICARE[0] -> page1_0_1_medicare
    static std::string from_raw_name(const std::string& raw_name);
    // The display-name rule used by the patient browser.
    static std::string display_name(const std::string& raw_name);
    // The 225 form ids of the blank form, in widget order.
    static const std::vector<std::string>& form_ids();
};
