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

// Assistant chat: the page, the conversation's scroll area, the input area with its input and
// send button, the two kinds of bubble, and the colour of code links.
QString chat_page();
QString chat_scroll_area();
QString chat_input_area();
QString chat_input();
QString chat_send_button();
QString chat_bubble(bool from_user);
inline const char* const kChatLinkColour = "#E875A1";

// A black drop shadow under a widget (owned by the widget).
void add_shadow(QWidget* widget, qreal blur_radius, qreal dx, qreal dy, int alpha);

} // namespace Styles
