#pragma once

#include "common/Json.h"

#include <QString>

// How the claim form's inputs draw their text, from the user's field defaults: the text-field
// font, size, colour, bold and italic, and the mark a checked box shows on screen. Printing
// and the saved values keep "X" whatever mark is shown.
struct FormFieldLook {
    QString font_family = QStringLiteral("Courier New");
    double font_size = 11;
    QString font_color = QStringLiteral("#000000");
    bool bold = false;
    bool italic = false;
    QString check_mark = QStringLiteral("X");

    // text_field and checkbox: the categories of the settings (missing members keep the
    // defaults above; values of the wrong kind are ignored).
    static FormFieldLook from_settings(const Json& text_field, const Json& checkbox);
    // The mark for a check style as the setup dialog names it: "✓" for a checkmark, "●" for
    // filled, "X" otherwise.
    static QString mark_for_style(const QString& check_style);
    // Text size in scene pixels on a page drawn at `scale` times its point size.
    int font_px(double scale) const;
};
