#pragma once

#include "form/FieldDefinition.h"

#include <QString>

#include <string>
#include <vector>

// Builds the field list of a form PDF: one FieldDefinition per widget (id by the field-id rule,
// raw name, type, rectangle rounded half to even, page), in page and widget order. No name and
// no settings. An empty list and *error when the PDF cannot be read.
class FormFieldExtractor final {
public:
    static std::vector<FieldDefinition> extract(const QString& pdf_path, std::string* error = nullptr);
};
