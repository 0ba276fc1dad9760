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

    // A drop shadow of black at alpha 160 with the given blur and offset.
    static void add_shadow(QWidget* widget, int blur, int offset);
};
