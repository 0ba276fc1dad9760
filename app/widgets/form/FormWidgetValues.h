#pragma once

#include "common/Json.h"
#include "print/PlacedField.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

// What the scrubber and the printer read from the form view's live inputs, in their order:
// check boxes and other switchable buttons give "X" or empty text, line edits their text
// (trimmed for the scrubber, as shown for printing); inputs of other kinds are left out.
class FormWidgetValues final {
public:
    using Widgets = std::vector<std::pair<QString, QWidget*>>;

    static Json scrub_values(const Widgets& widgets);
    static Json print_values(const Widgets& widgets);
    // Where each input sits in the form scene (through its proxy item), for the print lookup.
    static std::vector<PlacedField> placed_fields(const Widgets& widgets);
};
