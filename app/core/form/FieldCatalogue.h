#pragma once

#include "form/FieldDefinition.h"

#include <string>
#include <vector>

// The fixed catalogue CMS1500_FIELDS: 114 fields with short catalogue ids ("_2_patient_s_name"),
// names, types, rectangles and settings, used when the form PDF cannot be read.
class FieldCatalogue final {
public:
    static const std::vector<FieldDefinition>& CMS1500_FIELDS();
    // The form id of the same box as a catalogue id; empty when the catalogue id is unknown
    // or has no form widget (the header carrier inputs).
    static std::string form_id_for(const std::string& catalogue_id);
    // The catalogue id of a form id; empty when the catalogue has no entry for it.
    static std::string catalogue_id_for(const std::string& form_id);
};
