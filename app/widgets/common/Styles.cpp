#include "widgets/common/Styles.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QWidget>

namespace Styles {

namespace {
QString gradient(const char* a, const char* b, const char* c)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:0.5 %2, stop:1 %3)")
        .arg(QLatin1String(a), QLatin1String(b), QLatin1String(c));
}
} // namespace

QString red_gradient() { return gradient("#3d0000", "#6B0000", "#8B0000"); }
QString red_gradient_hover() { return gradient("#4d0000", "#7B0000", "#9B0000"); }
QString red_gradient_pressed() { return gradient("#2d0000", "#5B0000", "#7B0000"); }

QString red_gradient_button(const RedButton& o)
{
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
    if (o.with_pressed)
        sheet += QStringLiteral(" QPushButton:pressed { background: %1; }").arg(red_gradient_pressed());
    return sheet;
}

QString white_button(int font_px)
{
    return QStringLiteral(
               "QPushButton { background-color: white; color: black; font-size: %1px; border: 1px solid #333333;"
               " border-radius: 5px; padding: 6px 10px; }"
               " QPushButton:hover { background-color: #f0f0f0; border: 1px solid black; }"
               " QPushButton:pressed { background-color: #e0e0e0; border: 1px solid black; }")
        .arg(font_px);
}

QString link_button()
{
    return QStringLiteral(
        "QPushButton { background: transparent; color: #8B0000; font-size: 12px; text-decoration: underline;"
        " border: none; padding: 0px; }"
        " QPushButton:hover { color: #A01010; }");
}

QString link_separator() { return QStringLiteral("QLabel { color: #8B0000; font-size: 12px; background: transparent; }"); }

QString pink_button()
{
    return QStringLiteral(
        "QPushButton { background-color: #e0728a; color: white; font-size: 13px; font-weight: normal;"
        " border: 1px solid black; padding: 6px 14px; border-radius: 5px; }"
        " QPushButton:hover { background-color: #f0829a; }"
        " QPushButton:pressed { background-color: #c0526a; }");
}

QString nav_arrow_button()
{
    return QStringLiteral(
               "QPushButton { background: %1; color: white; font-size: 36px; font-weight: bold;"
               " border: 1px solid black; border-radius: 5px; padding: 0px; }"
               " QPushButton:hover { background: %2; }"
               " QPushButton:pressed { background: %3; }")
        .arg(red_gradient(), red_gradient_hover(), red_gradient_pressed());
}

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

QString white_frame() { return QStringLiteral("QFrame { background-color: white; border: none; }"); }

QString main_splitter()
{
    return QStringLiteral("QSplitter::handle { background-color: #3D3D3D; }"
                          " QSplitter::handle:hover { background-color: #6B0000; }");
}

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

QString dark_panel_tab()
{
    return QStringLiteral(
               "QPushButton { background-color: #3D3D3D; color: #888888; border: 1px solid #4D4D4D;"
               " border-radius: 5px; padding: 6px 10px; font-size: 10px; font-weight: bold; }"
               " QPushButton:hover { background-color: #4D4D4D; color: #AAAAAA; }"
               " QPushButton:checked { background: %1; color: white; border: 1px solid #2d0000; }")
        .arg(red_gradient());
}

QString dark_panel_agent_tab()
{
    return QStringLiteral(
               "QPushButton { background-color: #3D3D3D; color: white; border: 2px solid white;"
               " border-radius: 5px; padding: 6px 10px; font-size: 10px; font-weight: bold; }"
               " QPushButton:hover { background-color: #4D4D4D; border: 2px solid white; }"
               " QPushButton:checked { background: %1; color: white; border: 2px solid #2d0000; }")
        .arg(red_gradient());
}

QString dark_panel_refresh_button()
{
    return QStringLiteral(
        "QPushButton { background-color: #3D3D3D; color: #888888; border: 1px solid #4D4D4D;"
        " border-radius: 5px; padding: 6px 10px; font-size: 10px; font-weight: bold; }"
        " QPushButton:hover { background-color: #4D4D4D; color: #AAAAAA; }"
        " QPushButton:pressed { background-color: #2D2D2D; }");
}

QString dark_panel_pages() { return QStringLiteral("QStackedWidget { background-color: #2D2D2D; }"); }

QString dark_panel_button()
{
    RedButton compact;
    compact.font_px = 10;
    compact.border = QStringLiteral("1px solid #2d0000");
    compact.radius_px = 4;
    compact.padding = QStringLiteral("4px 8px");
    return red_gradient_button(compact);
}

QString dark_panel_combo()
{
    return QStringLiteral(
        "QComboBox { background-color: #2D2D2D; color: white; border: 1px solid #3D3D3D; border-radius: 5px;"
        " padding: 5px 10px; min-width: 120px; }"
        " QComboBox::drop-down { border: none; }"
        " QComboBox QAbstractItemView { background-color: #2D2D2D; color: white;"
        " selection-background-color: #6B0000; }");
}

QString dark_panel_table()
{
    return QStringLiteral(
        "QTableWidget { background-color: #252525; color: white; gridline-color: #3D3D3D;"
        " border: 1px solid #3D3D3D; border-radius: 5px; selection-background-color: #6B0000; font-size: 9pt;"
        " alternate-background-color: #2A2A2A; }"
        " QTableWidget::item { padding: 2px 4px; color: white; background-color: #252525; }"
        " QTableWidget::item:alternate { background-color: #2A2A2A; }"
        " QTableWidget::item:selected { color: white; background-color: #6B0000; }"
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

QPushButton* make_setup_button(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setStyleSheet(setup_red_button());
    add_shadow(button, 12, 3, 3, 180);
    return button;
}

QString color_swatch(const QString& colour)
{
    return QStringLiteral("QPushButton { background-color: %1; border: 1px solid #999; }").arg(colour);
}

void add_shadow(QWidget* widget, qreal blur_radius, qreal dx, qreal dy, int alpha)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur_radius);
    shadow->setOffset(dx, dy);
    shadow->setColor(QColor(0, 0, 0, alpha));
    widget->setGraphicsEffect(shadow);
}

QString report_bar()
{
    return QStringLiteral("QFrame#reportBar { background-color: #252525; border-bottom: 1px solid #3D3D3D; }");
}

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

QString chat_page() { return QStringLiteral("background-color: #2D2D2D;"); }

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

QString chat_bubble(bool from_user)
{
    return from_user ? QStringLiteral("QTextBrowser { background-color: #3D3D3D; color: #FFFFFF; border: none;"
                                      " border-radius: 8px; padding: 6px 14px; font-size: 13px; }")
                     : QStringLiteral("QTextBrowser { background-color: transparent; color: #E0E0E0; border: none;"
                                      " padding: 8px 0px; font-size: 13px; }");
}

} // namespace Styles
