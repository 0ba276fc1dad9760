/*
 * Reads the widgets of a form PDF through MupdfDocument and converts each into a FieldDefinition
 * with an id from FieldId and whole-point geometry.
 */
#include "form/FormFieldExtractor.h"

#include "form/FieldId.h"
#include "form/MupdfDocument.h"

#include <cmath>

namespace {

// Halfway values go to the even neighbour (the default floating-point rounding mode).
int round_half_even(double value)
{
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

std::vector<FieldDefinition> FormFieldExtractor::extract(const QString& pdf_path, std::string* error)
{
    const auto document = MupdfDocument::open(pdf_path, error);
    if (!document)
        return {};
    // A form without widgets also gives an empty list, so only the error text tells failure apart.
    std::string widget_error;
    const std::vector<PdfWidgetInfo> widgets = document->widgets(&widget_error);
    if (!widget_error.empty()) {
        if (error)
            *error = widget_error;
        return {};
    }
    std::vector<FieldDefinition> fields;
    fields.reserve(widgets.size());
    for (const PdfWidgetInfo& widget : widgets) {
        FieldDefinition field;
        field.id = FieldId::from_raw_name(widget.full_name);
        field.raw_name = widget.full_name;
        field.type = widget.is_checkbox ? "checkbox" : "text_field";
        // Position and size round separately: x 10.4 with width 20.4 gives 10 and 20, though the
        // right edge, 30.8, would round to 31.
        field.x = round_half_even(widget.x);
        field.y = round_half_even(widget.y);
        field.width = round_half_even(widget.width);
        field.height = round_half_even(widget.height);
        field.page = widget.page;
        fields.push_back(std::move(field));
    }
    return fields;
}
