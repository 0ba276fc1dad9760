#pragma once

#include <QString>

class QWidget;

// The style sheets of the patient browser and its dialogs, each written once.
class BrowserStyles final {
public:
    // The dark-red gradient of every primary button, with the given text size, weight, border
    // and padding.
    static QString red_button(int font_px, bool bold, const QString& border, const QString& padding);
    static QString view_background();
    static QString sort_bar();
    static QString sort_label();
    static QString scroll_bars();
    static QString section_header();
    static QString patient_trash_button();
    static QString claim_trash_button();
    static QString template_badge();
    static QString claims_table();
    static QString no_claims_note();
    static QString name_input();
    static QString cancel_button();

    // The drop shadow of the red buttons: blur 12, offset (3, 3), black at alpha 180.
    static void add_button_shadow(QWidget* widget);
};
