#pragma once

#include <QString>

class QPushButton;
class QWidget;

// Every long style sheet of the application, each defined once under a name. The look is
// one dark-red accent (a horizontal gradient) for primary buttons, light views in white and
// #f5f5f5, and a dark billing panel.
namespace Styles {

// The accent gradient and its hover and pressed variants, as qlineargradient(...) values.
QString red_gradient();
QString red_gradient_hover();
QString red_gradient_pressed();

// Options of a red gradient push button; the defaults give the primary button of the form's
// tool bar and the header's "ANSI X12 837P".
struct RedButton {
    int font_px = 13;
    bool bold = false;
    QString border = QStringLiteral("1px solid black");
    int radius_px = 5;
    QString padding = QStringLiteral("6px 14px");
    bool with_pressed = true;
};
QString red_gradient_button(const RedButton& options = RedButton());

// White secondary button ("Form Setup"): black text, #333333 border, grey when hovered/pressed.
QString white_button(int font_px = 13);
// Text link look for flat buttons ("Import/Export Database", "Backup Data") and its separator.
QString link_button();
QString link_separator();
// Pink action button of the navigation bar ("New Patient", "Scrub Claim").
QString pink_button();
// The 56 x 56 page arrows of the navigation bar.
QString nav_arrow_button();
// Page-tab texts of the navigation bar.
QString page_tab_number(bool active);
QString page_tab_label(bool active);
QString white_frame();
QString main_splitter();

// Dark billing panel.
QString dark_panel_container();
QString dark_panel_header();
QString dark_panel_collapse_button();
QString dark_panel_title();
QString dark_panel_ribbon();
QString dark_panel_tab_bar();
QString dark_panel_tab();
QString dark_panel_agent_tab();
QString dark_panel_refresh_button();
QString dark_panel_pages();
// Shared by the panel's pages: the compact red button, the combo box and the table.
QString dark_panel_button();
QString dark_panel_combo();
QString dark_panel_table();

// Setup dialog: its red push buttons (12 px bold, #2d0000 border, 8 x 16 padding), its
// heading, and a colour swatch of the colour chooser framed by a 1 px #999 border.
QString setup_red_button();
QString setup_heading();
QString color_swatch(const QString& colour);
// A push button of the setup dialog: its red style and drop shadow.
QPushButton* make_setup_button(const QString& text);

// Reports: the bar above the assistant chat, the "Generate Reports" dialog, the ready bar.
QString report_bar();
QString report_bar_reports_button();
QString report_bar_clear_button();
QString reports_dialog();
QString report_category_frame();
QString report_category_title();
QString report_button();
QString report_ready_bar();
QString report_ready_label();
QString report_ready_button();
QString report_ready_close_button();
// The billing panel's pages and dialogs.
// Plain text in a colour, size in pixels, optionally bold, on a transparent background.
QString dark_text(const char* color, int px, bool bold = false);
// A page of the panel (the widget carries the object name).
QString dark_page(const QString& object_name);
// Restyled header sections of the pages' tables; padding "8px" or "2px 1px".
QString dark_table_header(const char* padding);
// Key-figure card, its accent bar, the chart boxes and their bars.
QString dark_card();
QString accent_bar(const char* color, int radius_px = 0);
QString bar_track();
// Red action buttons of the payments page and the date fields beside them.
QString dark_action_button();
QString dark_date_edit();
// Mini statistic of the denials page: the accent top and the body.
QString mini_stat_top(const char* color);
QString mini_stat_body();
// Configuration page: scroll area, section, "+ Add", entry row, "Edit", "✕".
QString config_scroll_area();
QString config_section();
QString config_add_button();
QString config_entry_row();
QString config_edit_button();
QString config_delete_button();
// Dialogs of the panel (835 import, payment posting).
QString dark_dialog();
// A table header that draws no sort arrows.
// A billing table laid out to its panel's width: a point smaller, tighter cells, no room kept
// for sort arrows in the header (appended to the table's and the header's own sheets).
QString compact_panel_table();
QString compact_panel_header();
QString header_without_sort_arrows();
// The 835 import dialog's summary line, and a warning shown in it (text already escaped).
QString era_summary_label();
QString era_summary_warning_html(const QString& escaped_text);
QString dark_path_field();
QString dark_group_box();
QString dark_review_table();
QString dark_cancel_button(int font_px = 0);
QString dark_form_inputs();
QString post_payment_button();

// Assistant chat: the page, the conversation's scroll area, the input area with its input and
// send button, the two kinds of bubble, and the colour of code links.
QString chat_page();
QString chat_scroll_area();
QString chat_input_area();
QString chat_input();
QString chat_send_button();
QString chat_bubble(bool from_user);
inline const char* const kChatLinkColour = "#E875A1";

// Rich text of the assistant's bubbles: a code link (its scheme and code), a report's heading,
// a bubble's content at a line height in percent, and the bubble's frame.
QString chat_code_link_html(const QString& scheme, const QString& code);
QString chat_report_heading_html(const QString& inner_html);
QString chat_bubble_html(int line_height_percent, const QString& inner_html);
QString chat_message_frame();

// The claim scrubber's results dialog and the print dialog.

QString scrub_results_dialog();     // #f5f5f5 background, black labels
QString scrub_verdict_banner();     // the red gradient frame behind the verdict
QString scrub_verdict_label();      // white, bold, 18 px
QString scrub_counts_label();       // #333333, 12 px
QString scrub_findings_area();      // 1 px #ccc border, white
QString scrub_section_heading(const char* colour, bool top_padding);
QString scrub_error_box();
QString scrub_warning_box();
QString scrub_finding_title(const char* colour);
QString scrub_finding_message();
QString scrub_finding_suggestion();
QString scrub_passed_label();
QString scrub_close_button();       // the red gradient "Close" of the results dialog

QString print_red_button();   // red gradient, 12 px, 4 px top margin
QString print_grey_button();  // white, #333 text, #ccc border, 2 px top margin
QString print_offset_label();       // #8B0000, bold, 13 px
QString print_select_printer_label();
QString print_separator_line();
QString print_preview_frame();

// A black drop shadow under a widget (owned by the widget).
void add_shadow(QWidget* widget, qreal blur_radius, qreal dx, qreal dy, int alpha);

// Claim form view, its calendar and its completion pop-up.
QString zoom_button();
QString form_canvas();
QString calendar();
QString completer_popup();

// Patient browser and its dialogs. Red gradient buttons: "New Claim" in a patient section,
// the two actions of the import/export chooser, and "Create Patient" (no pressed look).
QString new_claim_button();
QString chooser_button();
QString create_patient_button();
QString sort_bar();
QString sort_label();
// The browser's search field in the sort bar.
QString browser_search();
QString browser_scroll_bars();
QString section_header();
QString patient_trash_button();
QString claim_trash_button();
QString template_badge();
QString claims_table();
QString no_claims_note();
QString name_input();
QString cancel_button();
// The drop shadow of the browser's red buttons: blur 12, offset (3, 3), black at alpha 180.
void add_button_shadow(QWidget* widget);

// Dialogs, the window header and small labels.
// A white dialog (by object name), its labels black when asked.
QString white_dialog(const QString& object_name, bool black_labels = false);
QString calendar_dialog();
QString dialog_heading();    // dark-red heading text
QString dialog_text();       // black text on the dialog
QString transparent_label();
QString header_rule();       // the 1 px grey line under the header
QString wordmark();          // the header's rich-text name, its label's style
QString wordmark_html();
// The browser's empty-store notice: a line of text in a colour, with an optional top margin,
// and the large glyph above it; the import/export chooser's question.
QString notice_line(const QString& colour, int top_margin_px = 0);
QString notice_glyph();
QString chooser_label();
// The form view's patient bar, its "Patient: " label and the "Zoom:" caption.
QString patient_bar();
QString patient_label();
QString zoom_label();
// A page of the dark billing panel (by object name).
QString dark_panel_page(const QString& object_name);
// The 837P export dialog: its banner, tabs, "Export 837P" button and the raw preview.
QString edi_banner();
QString edi_tabs();
QString edi_export_button();
QString edi_preview();

} // namespace Styles
