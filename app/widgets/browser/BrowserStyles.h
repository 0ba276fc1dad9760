#pragma once

#include <QString>

class QWidget;

// The style sheets of the patient browser and its dialogs, each written once; the red gradient
// and the shadow come from the application-wide Styles.
class BrowserStyles final {
public:
    // Red gradient buttons: "New Claim" in a patient section, the two actions of the
    // import/export chooser, and "Create Patient" (no pressed look).
    static QString new_claim_button();
    static QString chooser_button();
    static QString create_patient_button();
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
