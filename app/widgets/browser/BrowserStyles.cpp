/*
 * Returns Qt style sheets as strings for the caller to set on its widgets. The functions keep no
 * state and can be called in any order. Red buttons fill in an options struct and leave the sheet
 * to Styles::red_gradient_button, while the other looks are literal sheets. Some of those select
 * by object name and have no effect until the caller gives the widget that name.
 */
#include "widgets/browser/BrowserStyles.h"

#include "widgets/common/Styles.h"

namespace {

// The browser's red buttons carry a dark-red border instead of the black one.
QString dark_bordered_red_button(int font_px, bool bold, const QString& padding)
{
    // Fields not set here keep the defaults of Styles::RedButton, so a change to those reaches
    // these buttons too.
    Styles::RedButton options;
    options.font_px = font_px;
    options.bold = bold;
    options.border = QStringLiteral("1px solid #2d0000");
    options.padding = padding;
    return Styles::red_gradient_button(options);
}

} // namespace

QString BrowserStyles::new_claim_button()
{
    return dark_bordered_red_button(13, false, QStringLiteral("6px 14px"));
}

QString BrowserStyles::chooser_button()
{
    return dark_bordered_red_button(12, true, QStringLiteral("10px 20px"));
}

QString BrowserStyles::create_patient_button()
{
    // Built apart from the dark-bordered helper: border and padding stay at their defaults, and
    // the pressed look is switched off.
    Styles::RedButton options;
    options.font_px = 12;
    options.with_pressed = false;
    return Styles::red_gradient_button(options);
}

QString BrowserStyles::sort_bar()
{
    // The selector limits the sheet to a frame named sortBar, so the bottom line is not drawn
    // around child widgets as well.
    return QStringLiteral("QFrame#sortBar { background-color: #e0e0e0; border: none; border-bottom: 1px solid #bbb; }");
}

QString BrowserStyles::sort_label()
{
    return QStringLiteral("QLabel { color: black; font-size: 12px; font-weight: bold; background: transparent; }");
}

QString BrowserStyles::scroll_bars()
{
    // Zero-sized add-line and sub-line remove the arrow buttons, and the empty page areas let the
    // track colour show through. The 30px minimum keeps the handle large enough to grab in a very
    // long list.
    return QStringLiteral(
        "QScrollBar:vertical { width: 14px; background: #e0e0e0; border-radius: 7px; margin: 2px; }"
        "QScrollBar:horizontal { height: 14px; background: #e0e0e0; border-radius: 7px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: #888888; border-radius: 5px; min-height: 30px; }"
        "QScrollBar::handle:horizontal { background: #888888; border-radius: 5px; min-width: 30px; }"
        "QScrollBar::handle:hover { background: #666666; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

QString BrowserStyles::section_header()
{
    // One sheet, set on the header frame, also styles the two labels inside it, which it finds by
    // object name.
    return QStringLiteral("QFrame#sectionHeader { background-color: white; }"
                          "QLabel#sectionArrow { color: black; font-size: 13px; background: transparent; }"
                          "QLabel#sectionName { color: black; font-size: 16px; font-weight: bold; background: transparent; }");
}

QString BrowserStyles::patient_trash_button()
{
    return QStringLiteral("QPushButton { background: transparent; border: none; color: #8B0000; font-size: 16px; }"
                          "QPushButton:hover { color: #cc0000; }"
                          "QPushButton:pressed { color: #550000; }");
}

QString BrowserStyles::claim_trash_button()
{
    // Same colours as the patient's trash button, with padding and a margin added.
    return QStringLiteral("QPushButton { background: transparent; border: none; color: #8B0000; font-size: 16px; "
                          "padding: 2px 4px; margin: 2px; }"
                          "QPushButton:hover { color: #cc0000; }"
                          "QPushButton:pressed { color: #550000; }");
}

QString BrowserStyles::template_badge()
{
    // %1 receives the shared gradient, so the badge follows a change to the red buttons' colours.
    return QStringLiteral("QLabel { background: %1; color: white; font-size: 9px; font-weight: bold; "
                          "padding: 2px 4px; border-radius: 3px; }")
        .arg(Styles::red_gradient());
}

QString BrowserStyles::claims_table()
{
    // The scroll bar rules are appended so that the table's own bars look like those rules
    // wherever else they are set.
    return QStringLiteral(
               "QTableWidget { border: none; background-color: #f5f5f5; gridline-color: #ddd; font-size: 9pt; }"
               "QTableWidget::item { color: #333333; padding: 2px; }"
               // The selected row would get the item padding a second time, its text drawn
               // 2 px further in and cut sooner than in every other row.
               "QTableWidget::item:selected { background-color: #FFECF1; color: black; padding: 0px; }"
               "QHeaderView::section { background-color: #f0f0f0; padding: 1px 4px; border: 1px solid #ddd; "
               "font-size: 10px; font-weight: bold; }") +
        scroll_bars();
}

QString BrowserStyles::no_claims_note()
{
    return QStringLiteral("QLabel { color: #666; font-style: italic; padding: 20px; background: transparent; }");
}

QString BrowserStyles::name_input()
{
    // The focus border changes colour but stays 1px wide, so the text does not shift when the
    // field gains focus.
    return QStringLiteral("QLineEdit { border: 1px solid #ccc; border-radius: 4px; padding: 4px 10px; font-size: 13px; "
                          "color: #333; background: white; }"
                          "QLineEdit:focus { border: 1px solid #6B0000; }");
}

QString BrowserStyles::cancel_button()
{
    return QStringLiteral("QPushButton { background: white; color: #333; border: 1px solid #ccc; padding: 6px 14px; "
                          "border-radius: 5px; font-size: 12px; }"
                          "QPushButton:hover { background: #f0f0f0; }");
}

void BrowserStyles::add_button_shadow(QWidget* widget)
{
    Styles::add_shadow(widget, 12, 3, 3, 180);
}
