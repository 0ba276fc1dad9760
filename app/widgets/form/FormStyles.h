#pragma once

#include <QString>

// Style sheets that only the claim form view and its calendar and completion pop-up use; the
// buttons take the application's named styles (Styles).
class FormStyles final {
public:
    static QString zoom_button();
    static QString canvas();
    static QString calendar();
    static QString completer_popup();
};
