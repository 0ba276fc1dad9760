#pragma once

#include <Qt>

#include <string>

// Where one field prints on the Letter page: top-left corner and size in points (fractional
// when taken from the form scene) and its kind, "checkbox" or "text_field".
struct PrintFieldPosition {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::string type = "text_field";
    // How the form shows the text across the field (the saved PDF draws it the same way).
    Qt::Alignment alignment = Qt::AlignLeft;

    bool is_checkbox() const { return type == "checkbox"; }
};
