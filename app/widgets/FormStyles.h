#pragma once

#include <QString>

class QWidget;

// Style sheets of the claim form view and its dialogs, each written once.
class FormStyles final {
public:
    // The dark-red gradient button of the form's tool bar (13 px, normal weight, padding 6/14).
    static QString red_tool_button();
    // The same gradient, bold, padding 8/20 (the calendar's Cancel and Select).
    static QString red_dialog_button();
    static QString zoom_button();
    static QString canvas();
    static QString calendar();
    static QString completer_popup();

    // Inputs laid over the form. The font is given in pixels; family with fallbacks for text.
    static QString text_input(const QString& family, int font_px, const QString& focus_css,
                              const QString& padding_css);
    static QString check_box(const QString& family, int font_px);

    // Focus looks of the input kinds.
    static QString general_focus();
    static QString money_focus();
    static QString date_focus();

    // A drop shadow of black at alpha 160 with the given blur and offset.
    static void add_shadow(QWidget* widget, int blur, int offset);
};
