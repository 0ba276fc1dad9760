/*
 * Builds the Qt style sheet texts for the browser's widgets and puts a drop shadow on buttons. The
 * text functions keep no state and touch no widget: each returns a string that the caller has to
 * apply. Rules find their targets by class name or by object name, so renaming either elsewhere
 * makes a rule stop matching without a compile error.
 */
#include "BrowserStyles.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

// The border argument is only the colour, since "1px solid" is already in the text, while padding
// is a whole value: 12, true, "#550000" and "6px 14px" give "font-size: 12px; font-weight: bold;
// border: 1px solid #550000" and "padding: 6px 14px". The pressed rule must stay after the hover
// rule: a button under the mouse matches both, and the later one wins.
QString BrowserStyles::red_button(int font_px, bool bold, const QString& border, const QString& padding)
{
    return QStringLiteral(
               "QPushButton { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3d0000, stop:0.5 #6B0000, "
               "stop:1 #8B0000); color: white; font-size: %1px; font-weight: %2; border: 1px solid %3; "
               "border-radius: 5px; padding: %4; }"
               "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #4d0000, "
               "stop:0.5 #7B0000, stop:1 #9B0000); }"
               "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2d0000, "
               "stop:0.5 #5B0000, stop:1 #7B0000); }")
        .arg(font_px)
        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"))
        .arg(border, padding);
}

QString BrowserStyles::view_background()
{
    return QStringLiteral("DatabaseView { background-color: #f5f5f5; }");
}

// Tied to the object name because QLabel is itself a QFrame, so a bare QFrame rule would also give
// labels inside the bar its background and bottom line.
QString BrowserStyles::sort_bar()
{
    return QStringLiteral("QFrame#sortBar { background-color: #e0e0e0; border: none; border-bottom: 1px solid #bbb; }");
}

QString BrowserStyles::sort_label()
{
    return QStringLiteral("QLabel { color: black; font-size: 12px; font-weight: bold; background: transparent; }");
}

// Holds complete rules only, so it can be appended to another sheet. Zero-sized add-line and
// sub-line remove the arrow buttons, and the minimum handle length keeps the handle easy to grab
// in a long list.
QString BrowserStyles::scroll_bars()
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

// Covers the frame and its two labels in one sheet, meant for the frame; the labels are matched
// only if they carry these object names.
QString BrowserStyles::section_header()
{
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

// Same colours as patient_trash_button() plus padding and margin. The colours are written out in
// both, so a change to one needs the other.
QString BrowserStyles::claim_trash_button()
{
    return QStringLiteral("QPushButton { background: transparent; border: none; color: #8B0000; font-size: 16px; "
                          "padding: 2px 4px; margin: 2px; }"
                          "QPushButton:hover { color: #cc0000; }"
                          "QPushButton:pressed { color: #550000; }");
}

// Repeats the resting gradient of red_button() by hand; the two match only while both are edited
// together.
QString BrowserStyles::template_badge()
{
    return QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3d0000, "
                          "stop:0.5 #6B0000, stop:1 #8B0000); color: white; font-size: 9px; font-weight: bold; "
                          "padding: 2px 4px; border-radius: 3px; }");
}

// The scroll bar rules are joined on because setStyleSheet() replaces a widget's earlier sheet, so
// two separate calls would keep only the last.
QString BrowserStyles::claims_table()
{
    return QStringLiteral(
               "QTableWidget { border: none; background-color: #f5f5f5; gridline-color: #ddd; font-size: 9pt; }"
               "QTableWidget::item { color: #333333; padding: 2px; }"
               "QTableWidget::item:selected { background-color: #FFECF1; color: black; }"
               "QHeaderView::section { background-color: #f0f0f0; padding: 1px 4px; border: 1px solid #ddd; "
               "font-size: 10px; font-weight: bold; }") +
        scroll_bars();
}

QString BrowserStyles::no_claims_note()
{
    return QStringLiteral("QLabel { color: #666; font-style: italic; padding: 20px; background: transparent; }");
}

// Focus changes the border's colour but not its 1px width, so the text does not shift.
QString BrowserStyles::name_input()
{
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

// The widget must not be null. It takes ownership of the effect and holds only one, so a second
// call, or another effect set later, deletes the earlier one. The alpha of 180 out of 255 makes
// the shadow about 70% opaque.
void BrowserStyles::add_button_shadow(QWidget* widget)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(12);
    shadow->setOffset(3, 3);
    shadow->setColor(QColor(0, 0, 0, 180));
    widget->setGraphicsEffect(shadow);
}
