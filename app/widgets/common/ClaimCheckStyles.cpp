/*
 * Supplies Qt style sheet text for the two dialogs as plain strings, with no state kept between
 * calls, so order does not matter. The red surfaces take their gradients from Styles, so a change
 * there reaches the banner and both red buttons; the other colours are literals here. Selectors go
 * by widget class, so a sheet set on a container also reaches matching widgets inside it.
 */
#include "widgets/common/ClaimCheckStyles.h"

#include "widgets/common/Styles.h"

namespace ClaimCheckStyles {

QString results_dialog()
{
    return QStringLiteral("QDialog { background-color: #f5f5f5; } QLabel { color: black; }");
}

QString verdict_banner()
{
    return QStringLiteral("QFrame { background: %1; border-radius: 4px; }").arg(Styles::red_gradient());
}

QString verdict_label()
{
    // The transparent background lets the banner's gradient show through behind the text.
    return QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 18px; background: transparent; }");
}

QString counts_label() { return QStringLiteral("QLabel { color: #333333; font-size: 12px; }"); }

QString findings_area()
{
    // The second rule matches by object name: the content widget must be called scrubFindings to
    // turn white.
    return QStringLiteral("QScrollArea { border: 1px solid #ccc; background: white; }"
                          " QWidget#scrubFindings { background: white; }");
}

QString section_heading(const char* colour, bool top_padding)
{
    // %2 follows the semicolon directly, so the padding fragment brings its own leading space;
    // with top_padding false it is empty and the sheet stays valid.
    return QStringLiteral("QLabel { color: %1; font-size: 14px; font-weight: bold;%2 }")
        .arg(QLatin1String(colour), top_padding ? QStringLiteral(" padding-top: 10px;") : QString());
}

QString error_box()
{
    // QLabel derives from QFrame, so the first rule would also draw a border round each label in
    // the box. The QLabel rule undoes that and must stay second, as the later of two equally
    // specific rules wins.
    return QStringLiteral("QFrame { background-color: #fff0f0; border: 1px solid #ffcccc; border-radius: 4px; }"
                          " QLabel { border: none; background: transparent; }");
}

QString warning_box()
{
    return QStringLiteral("QFrame { background-color: #fffbe6; border: 1px solid #ffe082; border-radius: 4px; }"
                          " QLabel { border: none; background: transparent; }");
}

QString finding_title(const char* colour)
{
    return QStringLiteral("QLabel { color: %1; font-weight: bold; font-size: 11px; }").arg(QLatin1String(colour));
}

QString finding_message() { return QStringLiteral("QLabel { color: #333333; font-size: 10px; }"); }

QString finding_suggestion()
{
    return QStringLiteral("QLabel { color: #1a5276; font-size: 10px; font-style: italic; }");
}

QString passed_label() { return QStringLiteral("QLabel { color: #1a7a1a; font-size: 10px; }"); }

QString close_button()
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid black; border-radius: 5px;"
                          " padding: 8px 25px; font-size: 13px; }"
                          " QPushButton:hover { background: %2; }")
        .arg(Styles::red_gradient(), Styles::red_gradient_hover());
}

QString print_red_button()
{
    // The top margin lies outside the border, so it separates the button from what is above
    // without enlarging its red area.
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid black; padding: 6px 12px;"
                          " border-radius: 5px; font-size: 12px; margin-top: 4px; }"
                          " QPushButton:hover { background: %2; }")
        .arg(Styles::red_gradient(), Styles::red_gradient_hover());
}

QString print_grey_button()
{
    return QStringLiteral("QPushButton { background: white; color: #333; border: 1px solid #ccc; padding: 5px 12px;"
                          " border-radius: 5px; margin-top: 2px; }"
                          " QPushButton:hover { background: #f0f0f0; }");
}

QString offset_label() { return QStringLiteral("QLabel { color: #8B0000; font-weight: bold; font-size: 13px; }"); }

QString select_printer_label() { return QStringLiteral("QLabel { font-weight: bold; font-size: 12px; }"); }

QString separator_line() { return QStringLiteral("QFrame { color: #aaa; }"); }

QString preview_frame() { return QStringLiteral("QLabel { background: #e8e8e8; border: 1px solid #aaa; }"); }

} // namespace ClaimCheckStyles
