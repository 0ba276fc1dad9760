#pragma once

#include "common/Json.h"

#include <string>

// The patient map stored when a patient comes into being from the claim form (saving the blank
// form, or filing a claim whose patient was deleted meanwhile): the name, the blank form's PDF
// and an empty field list. The store adds id and time stamps.
class NewPatientRecord final {
public:
    static constexpr const char* kFormPdfName = "CMS1500_form.pdf";

    static Json from_form(const std::string& name);
};
