#pragma once

#include <string>

// Where one field prints on the Letter page: top-left corner and size in points (fractional
// when taken from the form scene) and its kind, "checkbox" or "text_field".
struct PrintFieldPosition {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::string type = "text_field";

    bool is_checkbox() const { return type == "checkbox"; }
};
