/*
 * Builds the Qt style sheets and HTML snippets that give the dialogs, panels, tables and buttons
 * their look; most functions just return text for the caller to apply. The red look starts in
 * gradient(), passes through red_gradient() and its hover and pressed variants, and reaches many
 * buttons by way of red_gradient_button() and a filled-in RedButton. Sheets with a "#name"
 * selector take effect once the widget carries that object name. Within a sheet the order of rules
 * matters, because of two equally specific rules the later one wins.
 */
#include "widgets/common/Styles.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QWidget>

namespace Styles {

namespace {
// Runs left to right, as only x changes between the two points: a at the left edge, b in the
// middle, c at the right. The coordinates are fractions of the widget, so the gradient stretches
// with its width.
QString gradient(const char* a, const char* b, const char* c)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:0.5 %2, stop:1 %3)")
        .arg(QLatin1String(a), QLatin1String(b), QLatin1String(c));
}
} // namespace

QString red_gradient() { return gradient("#3d0000", "#6B0000", "#8B0000"); }
// Each colour is the normal one with 0x10 added to its red channel (3d to 4d, 6B to 7B, 8B to 9B);
// the pressed variant subtracts 0x10 instead. Keep the three in step when changing the shade.
QString red_gradient_hover() { return gradient("#4d0000", "#7B0000", "#9B0000"); }
QString red_gradient_pressed() { return gradient("#2d0000", "#5B0000", "#7B0000"); }

// Shared builder of the red buttons. Border and padding are inserted as complete style sheet
// values, such as "1px solid #2d0000" and "4px 8px", so they must be valid there; a broken value
// can make Qt reject the sheet.
QString red_gradient_button(const RedButton& o)
{
    // Each single arg() fills the lowest marker still left, so the calls must stay in the order of
    // %1 to %5; the last call fills %6 and %7 together.
    QString sheet = QStringLiteral(
                        "QPushButton { background: %1; color: white; font-size: %2px; font-weight: %3;"
                        " border: %4; border-radius: %5px; padding: %6; }"
                        " QPushButton:hover { background: %7; }")
                        .arg(red_gradient())
                        .arg(o.font_px)
                        .arg(o.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
                        .arg(o.border)
                        .arg(o.radius_px)
                        .arg(o.padding, red_gradient_hover());
    // The pressed rule has to follow the hover rule: a button held down with the mouse is hovered
    // too, and the later rule decides. Without with_pressed the button keeps its hover gradient
    // while held down.
    if (o.with_pressed)
        sheet += QStringLiteral(" QPushButton:pressed { background: %1; }").arg(red_gradient_pressed());
    return sheet;
}

// The border stays 1 px wide in the three states and changes just its colour, so the button does
// not shift or resize under the mouse.
QString white_button(int font_px)
{
    return QStringLiteral(
               "QPushButton { background-color: white; color: black; font-size: %1px; border: 1px solid #333333;"
               " border-radius: 5px; padding: 6px 10px; }"
               " QPushButton:hover { background-color: #f0f0f0; border: 1px solid black; }"
               " QPushButton:pressed { background-color: #e0e0e0; border: 1px solid black; }")
        .arg(font_px);
}

// Strips border, padding and background so that a real QPushButton reads as an underlined text
// link while keeping its clicked signal and keyboard handling.
QString link_button()
{
    return QStringLiteral(
        "QPushButton { background: transparent; color: #8B0000; font-size: 12px; text-decoration: underline;"
        " border: none; padding: 0px; }"
        " QPushButton:hover { color: #A01010; }");
}

// Same colour and size as link_button(), without the underline; change the two together.
QString link_separator() { return QStringLiteral("QLabel { color: #8B0000; font-size: 12px; background: transparent; }"); }

QString pink_button()
{
    // Hover adds 0x10 to each channel of the base colour (e0728a to f0829a) and pressed takes 0x20
    // away (c0526a).
    return QStringLiteral(
        "QPushButton { background-color: #e0728a; color: white; font-size: 13px; font-weight: normal;"
        " border: 1px solid black; padding: 6px 14px; border-radius: 5px; }"
        " QPushButton:hover { background-color: #f0829a; }"
        " QPushButton:pressed { background-color: #c0526a; }");
}

// The zero padding leaves the whole button to the 36 px glyph; with ordinary padding a small
// fixed-size button would cut it off.
QString nav_arrow_button()
{
    return QStringLiteral(
               "QPushButton { background: %1; color: white; font-size: 36px; font-weight: bold;"
               " border: 1px solid black; border-radius: 5px; padding: 0px; }"
               " QPushButton:hover { background: %2; }"
               " QPushButton:pressed { background: %3; }")
        .arg(red_gradient(), red_gradient_hover(), red_gradient_pressed());
}

// Active and inactive differ in colour and weight but share the 24 px size, so the line height
// stays the same when the page changes. page_tab_label() follows the same scheme at 14 px.
QString page_tab_number(bool active)
{
    return active ? QStringLiteral("QLabel { color: #6B0000; font-weight: bold; font-size: 24px; background: transparent; }")
                  : QStringLiteral("QLabel { color: #999; font-weight: normal; font-size: 24px; background: transparent; }");
}

QString page_tab_label(bool active)
{
    return active ? QStringLiteral("QLabel { color: #6B0000; font-weight: bold; font-size: 14px; background: transparent; }")
                  : QStringLiteral("QLabel { color: #999; font-weight: normal; font-size: 14px; background: transparent; }");
}

// A bare QFrame selector also matches subclasses, QLabel among them, so labels inside the frame
// turn white and borderless too unless their own sheet says otherwise.
QString white_frame() { return QStringLiteral("QFrame { background-color: white; border: none; }"); }

QString main_splitter()
{
    return QStringLiteral("QSplitter::handle { background-color: #3D3D3D; }"
                          " QSplitter::handle:hover { background-color: #6B0000; }");
}

// Selects by object name, so the left border is drawn on the container alone and is not repeated
// on the frames and labels inside it.
QString dark_panel_container()
{
    return QStringLiteral("QFrame#billingPanelContainer { background-color: #2D2D2D; border: none;"
                          " border-left: 1px solid #1A1A1A; }");
}

QString dark_panel_header()
{
    return QStringLiteral("QFrame#billingPanelHeader { background-color: #2D2D2D; border: none;"
                          " border-bottom: 1px solid #3D3D3D; }");
}

QString dark_panel_collapse_button()
{
    return QStringLiteral(
               "QPushButton { background: %1; color: white; font-size: 18px; font-weight: bold;"
               " border: 1px solid #2d0000; border-radius: 5px; padding: 0px; }"
               " QPushButton:hover { background: %2; }")
        .arg(red_gradient(), red_gradient_hover());
}

QString dark_panel_title()
{
    return QStringLiteral("QLabel { color: white; font-size: 11px; font-weight: bold; background: transparent;"
                          " padding-left: 6px; }");
}

QString dark_panel_ribbon() { return QStringLiteral("QFrame { background-color: #2D2D2D; border: none; }"); }

QString dark_panel_tab_bar()
{
    return QStringLiteral("QFrame#billingTabBar { background-color: #252525; border: none;"
                          " border-bottom: 1px solid #3D3D3D; }");
}

// The checked state needs a checkable button. Its rule comes last so that the current tab keeps
// the red gradient and white text while the mouse is over it.
QString dark_panel_tab()
{
    return QStringLiteral(
               "QPushButton { background-color: #3D3D3D; color: #888888; border: 1px solid #4D4D4D;"
               " border-radius: 5px; padding: 6px 10px; font-size: 10px; font-weight: bold; }"
               " QPushButton:hover { background-color: #4D4D4D; color: #AAAAAA; }"
               " QPushButton:checked { background: %1; color: white; border: 1px solid #2d0000; }")
        .arg(red_gradient());
}

// Same layout as dark_panel_tab(), set apart by white text and a 2 px white border. The border is
// 2 px in the checked state as well, so selecting the tab does not move its text.
QString dark_panel_agent_tab()
{
    return QStringLiteral(
               "QPushButton { background-color: #3D3D3D; color: white; border: 2px solid white;"
               " border-radius: 5px; padding: 6px 10px; font-size: 10px; font-weight: bold; }"
               " QPushButton:hover { background-color: #4D4D4D; border: 2px solid white; }"
               " QPushButton:checked { background: %1; color: white; border: 2px solid #2d0000; }")
        .arg(red_gradient());
}

// Looks like an unchecked dark_panel_tab() but has a pressed rule in place of the checked one,
// since it acts at once and holds no state.
QString dark_panel_refresh_button()
{
    return QStringLiteral(
        "QPushButton { background-color: #3D3D3D; color: #888888; border: 1px solid #4D4D4D;"
        " border-radius: 5px; padding: 6px 10px; font-size: 10px; font-weight: bold; }"
        " QPushButton:hover { background-color: #4D4D4D; color: #AAAAAA; }"
        " QPushButton:pressed { background-color: #2D2D2D; }");
}

QString dark_panel_pages() { return QStringLiteral("QStackedWidget { background-color: #2D2D2D; }"); }

// The small red button of the dark panels: 10 px text and a 4 px radius. The fields not set here
// keep the defaults of RedButton.
QString dark_panel_button()
{
    RedButton compact;
    compact.font_px = 10;
    compact.border = QStringLiteral("1px solid #2d0000");
    compact.radius_px = 4;
    compact.padding = QStringLiteral("4px 8px");
    return red_gradient_button(compact);
}

// The drop-down list is a view of its own inside the combo box, hence the separate
// QAbstractItemView rule; without it the list would keep the platform's colours.
QString dark_panel_combo()
{
    return QStringLiteral(
        "QComboBox { background-color: #2D2D2D; color: white; border: 1px solid #3D3D3D; border-radius: 5px;"
        " padding: 5px 10px; min-width: 120px; }"
        " QComboBox::drop-down { border: none; }"
        " QComboBox QAbstractItemView { background-color: #2D2D2D; color: white;"
        " selection-background-color: #6B0000; }");
}

// Styles a whole table with its headers, corner and scroll bars. The striped rows show once the
// view has alternating row colours switched on.
QString dark_panel_table()
{
    // The item rule sets a background itself, which would cover the view's alternate and selection
    // colours, so both are repeated as item rules. Selected comes after alternate, otherwise a
    // selected striped row would keep its stripe. Zero-sized add-line and sub-line remove the
    // arrow buttons of the scroll bars.
    return QStringLiteral(
        "QTableView { background-color: #252525; color: white; gridline-color: #3D3D3D;"
        " border: 1px solid #3D3D3D; border-radius: 5px; selection-background-color: #6B0000; font-size: 9pt;"
        " alternate-background-color: #2A2A2A; }"
        " QTableView::item { padding: 2px 4px; color: white; background-color: #252525; }"
        " QTableView::item:alternate { background-color: #2A2A2A; }"
        " QTableView::item:selected { color: white; background-color: #6B0000; }"
        " QHeaderView::section { background-color: #1E1E1E; color: white; font-weight: bold; font-size: 9pt;"
        " padding: 4px 2px; border: none; border-bottom: 2px solid #6B0000; }"
        " QTableCornerButton::section { background-color: #1E1E1E; }"
        " QScrollBar:vertical { background: #1E1E1E; width: 12px; margin: 0px; }"
        " QScrollBar:horizontal { background: #1E1E1E; height: 12px; margin: 0px; }"
        " QScrollBar::handle:vertical, QScrollBar::handle:horizontal { background: #4D4D4D; border-radius: 4px;"
        " margin: 2px; }"
        " QScrollBar::handle:vertical { min-height: 20px; }"
        " QScrollBar::handle:horizontal { min-width: 20px; }"
        " QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover { background: #5D5D5D; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }"
        " QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

QString setup_red_button()
{
    RedButton options;
    options.font_px = 12;
    options.bold = true;
    options.border = QStringLiteral("1px solid #2d0000");
    options.padding = QStringLiteral("8px 16px");
    return red_gradient_button(options);
}

QString setup_heading()
{
    return QStringLiteral("QLabel { font-family: Arial; font-size: 16pt; font-weight: bold; color: #8B0000;"
                          " margin-bottom: 10px; }");
}

// Returns a button without a parent: the caller owns it until it is put into a layout or given a
// parent. The shadow belongs to the button and goes with it.
QPushButton* make_setup_button(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setStyleSheet(setup_red_button());
    add_shadow(button, 12, 3, 3, 180);
    return button;
}

// The colour is inserted as it stands, so it must be something a style sheet accepts; the
// "#rrggbb" text returned by QtUserDialogs::pick_color fits. The grey border keeps a swatch
// visible when its colour equals the background.
QString color_swatch(const QString& colour)
{
    return QStringLiteral("QPushButton { background-color: %1; border: 1px solid #999; }").arg(colour);
}

// For example dark_text("#888888", 10, true) gives grey, bold 10 px text. The transparent
// background lets the card or page behind the label show through.
QString dark_text(const char* color, int px, bool bold)
{
    return QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: %3; background: transparent; }")
        .arg(QLatin1String(color))
        .arg(px)
        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

// object_name must equal the widget's objectName(). The selector keeps the colour off child
// widgets with other names; a mismatch raises no error, the rule simply matches nothing.
QString dark_page(const QString& object_name)
{
    return QStringLiteral("QWidget#%1 { background-color: #1E1E1E; }").arg(object_name);
}

// padding is the full value, for example "4px 2px" for 4 px above and below and 2 px at the sides.
// The hover rule changes just the background, so the red line under the header stays.
QString dark_table_header(const char* padding)
{
    return QStringLiteral("QHeaderView::section { background-color: #1E1E1E; color: white; font-weight: bold;"
                          " font-size: 9pt; padding: %1; border: none; border-bottom: 2px solid #6B0000; }"
                          " QHeaderView::section:hover { background-color: #2E2E2E; }")
        .arg(QLatin1String(padding));
}

QString dark_card()
{
    return QStringLiteral("QFrame#darkCard { background-color: #2D2D2D; border: none; border-radius: 5px; }");
}

// radius_px is the corner radius; to look like a pill it should be about half the bar's thickness.
// bar_track() uses 2, which suits a bar 4 px thick.
QString accent_bar(const char* color, int radius_px)
{
    return QStringLiteral("QFrame { background-color: %1; border: none; border-radius: %2px; }")
        .arg(QLatin1String(color))
        .arg(radius_px);
}

QString bar_track() { return accent_bar("#1E1E1E", 2); }

// Differs from dark_panel_button() in its bold text, its 5 px radius and its larger padding of 6
// by 10 px.
QString dark_action_button()
{
    RedButton action;
    action.font_px = 10;
    action.bold = true;
    action.border = QStringLiteral("1px solid #2d0000");
    action.radius_px = 5;
    action.padding = QStringLiteral("6px 10px");
    return red_gradient_button(action);
}

QString dark_date_edit()
{
    return QStringLiteral("QDateEdit { background-color: #2D2D2D; color: white; border: 1px solid #3D3D3D;"
                          " border-radius: 3px; padding: 2px 4px; font-size: 9px; }");
}

// Rounds the upper corners and leaves the lower ones square, while mini_stat_body() does the
// reverse with the same 4 px. Stacked without a gap, the two frames read as one rounded card, so
// their radii must stay equal.
QString mini_stat_top(const char* color)
{
    return QStringLiteral("QFrame { background-color: %1; border: none; border-top-left-radius: 4px;"
                          " border-top-right-radius: 4px; }")
        .arg(QLatin1String(color));
}

QString mini_stat_body()
{
    return QStringLiteral("QFrame#miniStatBody { background-color: #2D2D2D; border: none;"
                          " border-bottom-left-radius: 4px; border-bottom-right-radius: 4px; }");
}

// In a QScrollArea the viewport is a direct child and the content widget is a child of the
// viewport. The "> QWidget > QWidget" selector therefore reaches the content, which would
// otherwise show its own background, and stops short of the widgets deeper inside.
QString config_scroll_area()
{
    return QStringLiteral("QScrollArea { background-color: #1E1E1E; border: none; }"
                          " QScrollArea > QWidget > QWidget { background-color: #1E1E1E; }"
                          " QScrollBar:vertical { background: #3D3D3D; width: 8px; border-radius: 4px; }"
                          " QScrollBar::handle:vertical { background: #5D5D5D; border-radius: 4px; }"
                          " QScrollBar::add-line, QScrollBar::sub-line { height: 0px; }");
}

// Tied to the object name configSection, so the border does not repeat on the rows inside;
// config_entry_row() does the same with configEntry.
QString config_section()
{
    return QStringLiteral("QFrame#configSection { background-color: #252525; border: 1px solid #3D3D3D;"
                          " border-radius: 5px; }");
}

QString config_add_button()
{
    return QStringLiteral("QPushButton { background-color: #3d0000; color: white; font-size: 10px;"
                          " border: 1px solid #6B0000; border-radius: 3px; padding: 4px 10px; }"
                          " QPushButton:hover { background-color: #6B0000; }");
}

QString config_entry_row()
{
    return QStringLiteral("QFrame#configEntry { background-color: #2D2D2D; border: none; border-radius: 3px; }");
}

QString config_edit_button()
{
    return QStringLiteral("QPushButton { background: transparent; color: #888888; font-size: 9px; border: none;"
                          " padding: 2px 6px; } QPushButton:hover { color: white; }");
}

// Built like config_edit_button(), but it turns dark red instead of white under the mouse, which
// marks it as the destructive choice.
QString config_delete_button()
{
    return QStringLiteral("QPushButton { background: transparent; color: #888888; font-size: 10px; border: none;"
                          " padding: 2px 4px; } QPushButton:hover { color: #6B0000; }");
}

// The label and check box rules reach the children of the dialog; a child with a sheet of its own
// can still override them.
QString dark_dialog()
{
    return QStringLiteral("QDialog { background-color: #1E1E1E; } QLabel { color: white; font-size: 11px; }"
                          " QCheckBox { color: white; font-size: 11px; }");
}

QString dark_path_field()
{
    return QStringLiteral("QLineEdit { background-color: #2D2D2D; color: white; border: 1px solid #3D3D3D;"
                          " border-radius: 4px; padding: 8px; }");
}

// The title is placed in the margin above the frame. The 12 px top margin makes room for it and
// the 8 px top padding keeps the contents clear of it, so a larger title font needs larger values
// here.
QString dark_group_box()
{
    return QStringLiteral("QGroupBox { color: white; font-weight: bold; border: 1px solid #3D3D3D;"
                          " border-radius: 5px; margin-top: 12px; padding-top: 8px; }"
                          " QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }");
}

QString dark_review_table()
{
    return QStringLiteral("QTableView { background-color: #2D2D2D; color: #E0E0E0; gridline-color: #3D3D3D;"
                          " selection-background-color: #6B0000; border: 1px solid #3D3D3D; }"
                          " QHeaderView::section { background-color: #1E1E1E; color: white; font-weight: bold;"
                          " border: none; border-bottom: 2px solid #6B0000; padding: 4px; }");
}

// A font_px of 0 or less leaves the size out, and the button keeps the font it inherits. With 12,
// the text " font-size: 12px;" is added after the padding.
QString dark_cancel_button(int font_px)
{
    const QString size = font_px > 0 ? QStringLiteral(" font-size: %1px;").arg(font_px) : QString();
    return QStringLiteral("QPushButton { background-color: #3D3D3D; color: white; border: 1px solid #5D5D5D;"
                          " border-radius: 5px; padding: 8px 20px;%1 }"
                          " QPushButton:hover { background-color: #4D4D4D; }")
        .arg(size);
}

// One sheet for a whole input dialog. Focus changes the colour of the 1 px border and not its
// width, so the text in a field does not jump when the user tabs through the form.
QString dark_form_inputs()
{
    return QStringLiteral(
        "QDialog { background-color: #1E1E1E; } QLabel { color: white; font-size: 11px; }"
        " QLineEdit, QComboBox, QDateEdit, QTextEdit { background-color: #2D2D2D; color: white;"
        " border: 1px solid #3D3D3D; border-radius: 4px; padding: 6px; font-size: 11px; }"
        " QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QTextEdit:focus { border: 1px solid #6B0000; }"
        " QComboBox::drop-down { border: none; }"
        " QComboBox::down-arrow { width: 0; height: 0; border-left: 4px solid transparent;"
        " border-right: 4px solid transparent; border-top: 5px solid white; }"
        " QComboBox QAbstractItemView { background-color: #2D2D2D; color: white;"
        " selection-background-color: #6B0000; }");
}

// The hover gradient is spelled out because its middle stop is #8B0000, brighter than the #7B0000
// of red_gradient_hover(). A change to the shared hover shade therefore does not reach this
// button.
QString post_payment_button()
{
    return QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; font-size: 11px;"
                          " border: 1px solid #2d0000; border-radius: 5px; padding: 8px 20px; }"
                          " QPushButton:hover { background: %2; }")
        .arg(red_gradient(), gradient("#4d0000", "#8B0000", "#9B0000"));
}

// The code appears twice, as the link target and as the visible text: scheme "claim" and code "A1"
// give a link to "claim:A1" that reads "A1". Nothing is escaped here, so both values must already
// be fit for HTML.
QString chat_code_link_html(const QString& scheme, const QString& code)
{
    // The three values are filled in by one call, so a "%3" inside the code stays as it is and is
    // not taken for a marker.
    return QStringLiteral("<a href=\"%1:%2\" style=\"color: %3; text-decoration: none;\">%2</a>")
        .arg(scheme, code, QLatin1String(kChatLinkColour));
}

QString chat_report_heading_html(const QString& inner_html)
{
    return QStringLiteral("<span style=\"font-size: 16px;\"><b>%1</b></span>").arg(inner_html);
}

// The percent sign after %1 belongs to the CSS value: 140 gives "line-height: 140%". The HTML is
// inserted last, so digits after a percent sign in a message are not mistaken for markers.
QString chat_bubble_html(int line_height_percent, const QString& inner_html)
{
    return QStringLiteral("<div style=\"line-height: %1%;\">%2</div>").arg(line_height_percent).arg(inner_html);
}

// Qt matches the type selector against the class name in the meta-object, so renaming ChatMessage
// would switch this rule off without a compile error.
QString chat_message_frame() { return QStringLiteral("ChatMessage { background: transparent; }"); }

QString scrub_results_dialog()
{
    return QStringLiteral("QDialog { background-color: #f5f5f5; } QLabel { color: black; }");
}

// The QFrame selector also matches the labels inside the banner. That is why scrub_verdict_label()
// sets a transparent background: without it the label would paint a second, narrower gradient over
// the first.
QString scrub_verdict_banner()
{
    return QStringLiteral("QFrame { background: %1; border-radius: 4px; }").arg(red_gradient());
}

QString scrub_verdict_label()
{
    return QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 18px; background: transparent; }");
}

QString scrub_counts_label() { return QStringLiteral("QLabel { color: #333333; font-size: 12px; }"); }

// The widget inside the scroll area needs the object name scrubFindings to become white; the
// QScrollArea rule by itself does not cover the content widget.
QString scrub_findings_area()
{
    return QStringLiteral("QScrollArea { border: 1px solid #ccc; background: white; }"
                          " QWidget#scrubFindings { background: white; }");
}

// With top_padding the heading gets 10 px of space above it, to set it off from what comes before;
// without it the second marker is replaced by nothing.
QString scrub_section_heading(const char* colour, bool top_padding)
{
    return QStringLiteral("QLabel { color: %1; font-size: 14px; font-weight: bold;%2 }")
        .arg(QLatin1String(colour), top_padding ? QStringLiteral(" padding-top: 10px;") : QString());
}

// QLabel is a QFrame, so the first rule would draw the box again around each line of text. The
// second rule takes border and background off the labels and must stay after the first.
// scrub_warning_box() relies on the same order.
QString scrub_error_box()
{
    return QStringLiteral("QFrame { background-color: #fff0f0; border: 1px solid #ffcccc; border-radius: 4px; }"
                          " QLabel { border: none; background: transparent; }");
}

QString scrub_warning_box()
{
    return QStringLiteral("QFrame { background-color: #fffbe6; border: 1px solid #ffe082; border-radius: 4px; }"
                          " QLabel { border: none; background: transparent; }");
}

QString scrub_finding_title(const char* colour)
{
    return QStringLiteral("QLabel { color: %1; font-weight: bold; font-size: 11px; }").arg(QLatin1String(colour));
}

QString scrub_finding_message() { return QStringLiteral("QLabel { color: #333333; font-size: 10px; }"); }

QString scrub_finding_suggestion()
{
    return QStringLiteral("QLabel { color: #1a5276; font-size: 10px; font-style: italic; }");
}

QString scrub_passed_label() { return QStringLiteral("QLabel { color: #1a7a1a; font-size: 10px; }"); }

QString scrub_close_button()
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid black; border-radius: 5px;"
                          " padding: 8px 25px; font-size: 13px; }"
                          " QPushButton:hover { background: %2; }")
        .arg(red_gradient(), red_gradient_hover());
}

// The top margin lies inside the widget's rectangle but outside the painted border, so the visible
// button starts 4 px below the top of the widget.
QString print_red_button()
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid black; padding: 6px 12px;"
                          " border-radius: 5px; font-size: 12px; margin-top: 4px; }"
                          " QPushButton:hover { background: %2; }")
        .arg(red_gradient(), red_gradient_hover());
}

QString print_grey_button()
{
    return QStringLiteral("QPushButton { background: white; color: #333; border: 1px solid #ccc; padding: 5px 12px;"
                          " border-radius: 5px; margin-top: 2px; }"
                          " QPushButton:hover { background: #f0f0f0; }");
}

QString print_offset_label() { return QStringLiteral("QLabel { color: #8B0000; font-weight: bold; font-size: 13px; }"); }

QString print_select_printer_label() { return QStringLiteral("QLabel { font-weight: bold; font-size: 12px; }"); }

QString print_separator_line() { return QStringLiteral("QFrame { color: #aaa; }"); }

QString print_preview_frame() { return QStringLiteral("QLabel { background: #e8e8e8; border: 1px solid #aaa; }"); }

// A positive dx moves the shadow to the right and a positive dy downwards; alpha runs from 0,
// invisible, to 255, solid black. The widget takes ownership of the effect.
void add_shadow(QWidget* widget, qreal blur_radius, qreal dx, qreal dy, int alpha)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur_radius);
    shadow->setOffset(dx, dy);
    shadow->setColor(QColor(0, 0, 0, alpha));
    // A widget holds one graphics effect: setting a new one deletes the old, so calling this twice
    // replaces the shadow, and it would also remove another effect such as an opacity fade.
    widget->setGraphicsEffect(shadow);
}

QString report_bar()
{
    return QStringLiteral("QFrame#reportBar { background-color: #252525; border-bottom: 1px solid #3D3D3D; }");
}

// The 2 px border changes its colour on hover through border-color, which leaves its width and
// style as set in the first rule.
QString report_bar_reports_button()
{
    return QStringLiteral("QPushButton { background-color: #3D3D3D; color: white; font-weight: bold; font-size: 11px;"
                          " border: 2px solid #6B0000; border-radius: 5px; padding: 6px 12px; }"
                          "QPushButton:hover { background-color: #4D4D4D; border-color: #E02050; }");
}

QString report_bar_clear_button()
{
    return QStringLiteral("QPushButton { background-color: transparent; color: #888888; border: 1px solid #4D4D4D;"
                          " border-radius: 14px; padding: 4px 12px; font-size: 12px; }"
                          "QPushButton:hover { background-color: #3D3D3D; color: white; }");
}

QString reports_dialog() { return QStringLiteral("QDialog { background-color: #2D2D2D; } QLabel, QCheckBox { color: white; }"); }

QString report_category_frame()
{
    return QStringLiteral("QFrame#reportCategory { background-color: #3A3A3A; border-radius: 5px; }");
}

QString report_category_title()
{
    return QStringLiteral("QLabel { color: #6B0000; font-weight: bold; font-size: 16px; padding-bottom: 8px; }");
}

// padding-left must follow padding: the shorthand sets the four sides, 16 px at left and right,
// and the later value raises the left one to 24 px, indenting the left-aligned text.
QString report_button()
{
    return QStringLiteral("QPushButton { background-color: #4A4A4A; color: white; font-size: 13px; border: 1px solid #666;"
                          " border-radius: 4px; padding: 6px 16px; padding-left: 24px; text-align: left; }"
                          "QPushButton:hover { background-color: #5A5A5A; border-color: #888; }");
}

QString report_ready_bar()
{
    return QStringLiteral("QFrame#reportReadyBar { background-color: #3D3D3D; border-top: 1px solid #4D4D4D;"
                          " border-bottom: 1px solid #4D4D4D; }");
}

QString report_ready_label() { return QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 14px; }"); }

// Leaves out the pressed rule, so the button keeps its hover gradient while it is held down.
QString report_ready_button()
{
    RedButton options;
    options.font_px = 11;
    options.bold = true;
    options.border = QStringLiteral("1px solid #2d0000");
    options.padding = QStringLiteral("6px 16px");
    options.with_pressed = false;
    return red_gradient_button(options);
}

QString report_ready_close_button()
{
    return QStringLiteral("QPushButton { background-color: transparent; color: #888888; font-size: 14px;"
                          " border: none; padding: 4px 8px; } QPushButton:hover { color: white; }");
}

// Starts with a space and sets just size and padding, so it can be appended to a full table sheet.
// After dark_panel_table() it lowers 9pt to 8pt and the item padding from 2px 4px to 1px 0px,
// while the colours stay. Put in front, it would be overridden.
QString compact_panel_table()
{
    // The style keeps its own 3-pixel text margin either side inside a cell.
    return QStringLiteral(" QTableView { font-size: 8pt; } QTableView::item { padding: 1px 0px; }");
}

// An add-on as well, to follow a header sheet such as dark_table_header(). Removing the sort
// arrows and their width gives narrow columns the full room for their titles.
QString compact_panel_header()
{
    return QStringLiteral(" QHeaderView::section { font-size: 8pt; padding: 2px 1px; }"
                          " QHeaderView::up-arrow, QHeaderView::down-arrow { image: none; width: 0px; }");
}

// The arrow rule of compact_panel_header() on its own, for headers that keep their font size and
// padding.
QString header_without_sort_arrows()
{
    return QStringLiteral(" QHeaderView::up-arrow, QHeaderView::down-arrow { image: none; width: 0px; }");
}

QString era_summary_label() { return QStringLiteral("QLabel { color: #E0E0E0; padding: 10px; }"); }

// The text goes into the markup unchanged, so the caller must escape it first. A label showing the
// result has to be set to Qt::RichText, because PlainTextLabels turns labels left on AutoText into
// plain text.
QString era_summary_warning_html(const QString& escaped_text)
{
    return QStringLiteral("<span style=\"color: #6B0000;\">%1</span>").arg(escaped_text);
}

// ---- claim form

QString zoom_button()
{
    // Sets the font alone and matches by object name, so it can be part of a parent's sheet
    // without touching the other buttons there.
    return QStringLiteral("QPushButton#zoomButton { font-size: 15px; font-weight: bold; }");
}

// The handles have a minimum length of 30 px, so they can still be grabbed when the form is zoomed
// far in and the visible part is a small share of the whole.
QString form_canvas()
{
    return QStringLiteral(
        "QGraphicsView { border: 1px solid #aaa; background: #e0e0e0; }"
        "QScrollBar:vertical { width: 18px; background: #e8e8e8; border-left: 1px solid #ccc; }"
        "QScrollBar:horizontal { height: 18px; background: #e8e8e8; border-top: 1px solid #ccc; }"
        "QScrollBar::handle:vertical { background: #888; min-height: 30px; border-radius: 3px; margin: 3px; }"
        "QScrollBar::handle:horizontal { background: #888; min-width: 30px; border-radius: 3px; margin: 3px; }"
        "QScrollBar::handle:hover { background: #666; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

// The selectors descend from QCalendarWidget, so the sheet can also be set on a parent of the
// calendar. qt_calendar_navigationbar is the object name Qt itself gives to the bar with the month
// and year.
QString calendar()
{
    return QStringLiteral(
        "QCalendarWidget QToolButton { color: #8B0000; font-weight: bold; font-size: 14px; "
        "background: transparent; }"
        // Without these the platform style paints a hovered or open button black.
        "QCalendarWidget QToolButton:hover, QCalendarWidget QToolButton:pressed, "
        "QCalendarWidget QToolButton:open { background: #ffcdd2; border: none; border-radius: 3px; }"
        "QCalendarWidget QSpinBox { background: white; color: #8B0000; font-weight: bold; }"
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background: #ffebee; }"
        "QCalendarWidget QAbstractItemView { color: black; background: white; "
        "selection-background-color: #8B0000; selection-color: white; }");
}

QString completer_popup()
{
    return QStringLiteral(
        "QListView { background: white; border: 1px solid #8B0000; font-size: 11px; }"
        "QListView::item { padding: 4px; }"
        "QListView::item:selected { background: #8B0000; color: white; }");
}

// ---- patient browser

namespace {

// The browser's red buttons carry a dark-red border instead of the black one.
QString dark_bordered_red_button(int font_px, bool bold, const QString& padding)
{
    // The radius and the pressed rule are left at the defaults of RedButton, so a change of those
    // defaults shows up in the buttons built here.
    Styles::RedButton options;
    options.font_px = font_px;
    options.bold = bold;
    options.border = QStringLiteral("1px solid #2d0000");
    options.padding = padding;
    return Styles::red_gradient_button(options);
}

} // namespace

QString new_claim_button()
{
    return dark_bordered_red_button(13, false, QStringLiteral("6px 14px"));
}

QString chooser_button()
{
    return dark_bordered_red_button(12, true, QStringLiteral("10px 20px"));
}

// Does not use the dark-bordered helper: border, padding and weight stay at the RedButton
// defaults, and there is no pressed rule.
QString create_patient_button()
{
    Styles::RedButton options;
    options.font_px = 12;
    options.with_pressed = false;
    return Styles::red_gradient_button(options);
}

QString sort_bar()
{
    return QStringLiteral("QFrame#sortBar { background-color: #e0e0e0; border: none; border-bottom: 1px solid #bbb; }");
}

QString sort_label()
{
    return QStringLiteral("QLabel { color: black; font-size: 12px; font-weight: bold; background: transparent; }");
}

QString browser_search()
{
    return QStringLiteral("QLineEdit { background: white; border: 1px solid #bbb; border-radius: 3px; padding: 1px 6px; "
                          "font-size: 12px; } QLineEdit:focus { border: 1px solid #6B0000; }");
}

// Styles no particular view, so it can be appended to another sheet, as claims_table() does. The
// minimum handle length of 30 px keeps the handle usable in a very long list, where a proportional
// one would shrink to a few pixels.
QString browser_scroll_bars()
{
    return QStringLiteral(
        "QScrollBar:vertical { width: 14px; background: #e0e0e0; border-radius: 7px; margin: 2px; }"
        "QScrollBar:horizontal { height: 14px; background: #e0e0e0; border-radius: 7px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: #888888; border-radius: 5px; min-height: 30px; }"
        "QScrollBar::handle:horizontal { background: #888888; border-radius: 5px; min-width: 30px; }"
        "QScrollBar::handle:hover { background: #666666; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

// One sheet for the header frame and the two labels in it, told apart by object name. Set on the
// frame, it reaches the labels as children.
QString section_header()
{
    return QStringLiteral("QFrame#sectionHeader { background-color: white; }"
                          "QLabel#sectionArrow { color: black; font-size: 13px; background: transparent; }"
                          "QLabel#sectionName { color: black; font-size: 16px; font-weight: bold; background: transparent; }");
}

QString patient_trash_button()
{
    return QStringLiteral("QPushButton { background: transparent; border: none; color: #8B0000; font-size: 16px; }"
                          "QPushButton:hover { color: #cc0000; }"
                          "QPushButton:pressed { color: #550000; }");
}

// Same colours as patient_trash_button(), with explicit padding and margin added to fit a table
// cell; keep the colours of the two alike.
QString claim_trash_button()
{
    return QStringLiteral("QPushButton { background: transparent; border: none; color: #8B0000; font-size: 16px; "
                          "padding: 2px 4px; margin: 2px; }"
                          "QPushButton:hover { color: #cc0000; }"
                          "QPushButton:pressed { color: #550000; }");
}

QString template_badge()
{
    return QStringLiteral("QLabel { background: %1; color: white; font-size: 9px; font-weight: bold; "
                          "padding: 2px 4px; border-radius: 3px; }")
        .arg(Styles::red_gradient());
}

// The rules name QTableWidget, so they do not match a plain QTableView with a model of its own.
// The scroll bar rules are added at the end and cover both directions.
QString claims_table()
{
    return QStringLiteral(
               "QTableWidget { border: none; background-color: #f5f5f5; gridline-color: #ddd; font-size: 9pt; }"
               "QTableWidget::item { color: #333333; padding: 2px; }"
               // The selected row would get the item padding a second time, its text drawn
               // 2 px further in and cut sooner than in every other row.
               "QTableWidget::item:selected { background-color: #FFECF1; color: black; padding: 0px; }"
               "QHeaderView::section { background-color: #f0f0f0; padding: 1px 4px; border: 1px solid #ddd; "
               "font-size: 10px; font-weight: bold; }") +
        browser_scroll_bars();
}

QString no_claims_note()
{
    return QStringLiteral("QLabel { color: #666; font-style: italic; padding: 20px; background: transparent; }");
}

QString name_input()
{
    return QStringLiteral("QLineEdit { border: 1px solid #ccc; border-radius: 4px; padding: 4px 10px; font-size: 13px; "
                          "color: #333; background: white; }"
                          "QLineEdit:focus { border: 1px solid #6B0000; }");
}

QString cancel_button()
{
    return QStringLiteral("QPushButton { background: white; color: #333; border: 1px solid #ccc; padding: 6px 14px; "
                          "border-radius: 5px; font-size: 12px; }"
                          "QPushButton:hover { background: #f0f0f0; }");
}

void add_button_shadow(QWidget* widget)
{
    // The same numbers as in make_setup_button(), so both kinds of button cast an equal shadow: 12
    // px blur, 3 px right and down, alpha 180 of 255, about 70 percent black.
    Styles::add_shadow(widget, 12, 3, 3, 180);
}

// ---- dialogs, header and small labels

QString white_dialog(const QString& object_name, bool black_labels)
{
    // The background goes to the dialog with this object name, which the caller must set. The
    // optional label rule has no name and therefore colours the labels throughout the dialog,
    // except where a label's own sheet differs.
    QString sheet = QStringLiteral("QDialog#%1 { background-color: white; }").arg(object_name);
    if (black_labels)
        sheet += QStringLiteral(" QLabel { color: black; }");
    return sheet;
}

QString calendar_dialog() { return QStringLiteral("QDialog { background: white; }"); }

QString dialog_heading() { return QStringLiteral("QLabel { color: #6B0000; background: transparent; }"); }

QString dialog_text() { return QStringLiteral("QLabel { color: black; background: transparent; }"); }

QString transparent_label() { return QStringLiteral("QLabel { background: transparent; }"); }

QString header_rule() { return QStringLiteral("QFrame { background-color: #999999; border: none; }"); }

// Sets no font size, because the spans of wordmark_html() carry their own; the family and weight
// given here apply to the whole text.
QString wordmark()
{
    return QStringLiteral("QLabel { font-family: \"Liberation Sans\", Arial, sans-serif;"
                          " font-weight: normal; padding-top: 4px; background: transparent; }");
}

// Needs a label set to Qt::RichText: PlainTextLabels switches a label left on AutoText to plain
// text, and the tags would then be shown as characters.
QString wordmark_html()
{
    return QStringLiteral("<span style=\"font-size:34px; color:#080808;\">Vera</span>"
                          "<span style=\"font-size:34px; color:#780000;\">desk</span>"
                          "<span style=\"font-size:34px; color:#989898;\"> Software</span>"
                          "<span style=\"font-size:17px; color:#989898;\"> 1500</span>");
}

// Returns bare declarations without a selector, so they must not be joined with selector rules in
// one sheet. For example ("#333", 8) gives "color: #333; background: transparent; margin-top:
// 8px;", and a margin of 0 or less is left out.
QString notice_line(const QString& colour, int top_margin_px)
{
    QString style = QStringLiteral("color: %1; background: transparent;").arg(colour);
    if (top_margin_px > 0)
        style += QStringLiteral(" margin-top: %1px;").arg(top_margin_px);
    return style;
}

QString notice_glyph() { return QStringLiteral("font-size: 64px; background: transparent;"); }

QString chooser_label() { return QStringLiteral("font-size: 14px; font-weight: bold;"); }

QString patient_bar()
{
    return QStringLiteral("QFrame#patientBar { background: #e8e8e8; border: none; border-bottom: 1px solid #ccc; }");
}

QString patient_label() { return QStringLiteral("color: black; background: transparent;"); }

QString zoom_label() { return QStringLiteral("font-size: 12px; color: #555; font-weight: bold; background: transparent;"); }

// Yields the same text as dark_page(); a new page colour has to be changed in both.
QString dark_panel_page(const QString& object_name)
{
    return QStringLiteral("QWidget#%1 { background-color: #1E1E1E; }").arg(object_name);
}

QString edi_banner()
{
    return QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; font-size: 14px; padding: 12px;"
                          " border-radius: 4px; }")
        .arg(red_gradient());
}

QString edi_tabs()
{
    return QStringLiteral("QTabWidget::pane { border: 1px solid #555; border-radius: 4px; }"
                          "QTabBar::tab { padding: 8px 20px; }"
                          "QTabBar::tab:selected { background: #6B0000; color: white; }");
}

// Font size and radius come from the RedButton defaults; the wide 30 px side padding makes the
// button stand out.
QString edi_export_button()
{
    RedButton options;
    options.bold = true;
    options.border = QStringLiteral("1px solid #2d0000");
    options.padding = QStringLiteral("10px 30px");
    options.with_pressed = false;
    return red_gradient_button(options);
}

QString edi_preview() { return QStringLiteral("QTextEdit { color: #00ff00; background-color: #1a1a2e; }"); }

// Without a selector the colour applies to the widget and to its descendants as well; children
// that need another background set it in their own sheets, as chat_input() does.
QString chat_page() { return QStringLiteral("background-color: #2D2D2D;"); }

// The scroll bar rules are limited to the vertical bar, so a horizontal one would keep the
// platform's look.
QString chat_scroll_area()
{
    return QStringLiteral(
        "QScrollArea { border: none; background-color: #2D2D2D; }"
        " QScrollBar:vertical { width: 8px; background: #3D3D3D; border-radius: 4px; margin: 4px 2px; }"
        " QScrollBar::handle:vertical { background: #5D5D5D; min-height: 30px; border-radius: 4px; }"
        " QScrollBar::handle:vertical:hover { background: #6D6D6D; }"
        " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }");
}

QString chat_input_area()
{
    return QStringLiteral("QFrame#chatInputArea { background-color: #252525; border-top: 1px solid #3D3D3D; }");
}

QString chat_input()
{
    return QStringLiteral(
        "QPlainTextEdit { background-color: #3D3D3D; color: #FFFFFF; border: 1px solid #4D4D4D;"
        " border-radius: 12px; padding: 6px 14px; font-size: 13px; }"
        " QPlainTextEdit:focus { border: 1px solid #6D6D6D; }");
}

// The zero padding gives the 18 px glyph the whole button, as in nav_arrow_button(). There is no
// pressed rule, so the hover gradient stays while the button is held down.
QString chat_send_button()
{
    RedButton send;
    send.font_px = 18;
    send.bold = true;
    send.border = QStringLiteral("1px solid #2d0000");
    send.radius_px = 5;
    send.padding = QStringLiteral("0px");
    send.with_pressed = false;
    return red_gradient_button(send);
}

// The user's messages get a grey rounded bubble with 14 px at the sides. Other messages have no
// bubble and no side padding, so their text runs the full width and merges with the page.
QString chat_bubble(bool from_user)
{
    return from_user ? QStringLiteral("QTextBrowser { background-color: #3D3D3D; color: #FFFFFF; border: none;"
                                      " border-radius: 8px; padding: 6px 14px; font-size: 13px; }")
                     : QStringLiteral("QTextBrowser { background-color: transparent; color: #E0E0E0; border: none;"
                                      " padding: 8px 0px; font-size: 13px; }");
}

} // namespace Styles
