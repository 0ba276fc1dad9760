/*
 * Builds the style sheet strings of the claim form and attaches its drop shadows. The two red
 * buttons share one gradient template and differ in the text they add to it. The other sheets are
 * fixed strings, so a caller can apply them again at no risk of their changing.
 */
#include "FormStyles.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace {

// The extra declarations replace %1 inside the first rule, so they must be complete and end with a
// semicolon. Hover and pressed change just the background and keep the font and padding of the
// first rule. Pressed has to come after hover: both match while the mouse button is held down, and
// the later rule wins.
QString red_gradient_button(const QString& extra)
{
    return QStringLiteral(
               "QPushButton { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3d0000, "
               "stop:0.5 #6B0000, stop:1 #8B0000); color: white; border: 1px solid black; "
               "border-radius: 5px; %1 }"
               "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #4d0000, "
               "stop:0.5 #7B0000, stop:1 #9B0000); }"
               "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2d0000, "
               "stop:0.5 #5B0000, stop:1 #7B0000); }")
        .arg(extra);
}

} // namespace

QString FormStyles::red_tool_button()
{
    return red_gradient_button(QStringLiteral("font-size: 13px; font-weight: normal; padding: 6px 14px;"));
}

QString FormStyles::red_dialog_button()
{
    return red_gradient_button(QStringLiteral("font-weight: bold; padding: 8px 20px;"));
}

QString FormStyles::zoom_button()
{
    // The selector matches a button whose object name is zoomButton; other buttons are left alone.
    return QStringLiteral("QPushButton#zoomButton { font-size: 15px; font-weight: bold; }");
}

QString FormStyles::canvas()
{
    // Zero-sized arrow buttons and empty page areas leave just the handle visible in each track.
    // The 30 px minimum keeps it easy to grab on a large canvas.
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

QString FormStyles::calendar()
{
    return QStringLiteral(
        "QCalendarWidget QToolButton { color: #8B0000; font-weight: bold; font-size: 14px; "
        "background: transparent; }"
        "QCalendarWidget QSpinBox { background: white; color: #8B0000; font-weight: bold; }"
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background: #ffebee; }"
        "QCalendarWidget QAbstractItemView { color: black; background: white; "
        "selection-background-color: #8B0000; selection-color: white; }");
}

QString FormStyles::completer_popup()
{
    return QStringLiteral(
        "QListView { background: white; border: 1px solid #8B0000; font-size: 11px; }"
        "QListView::item { padding: 4px; }"
        "QListView::item:selected { background: #8B0000; color: white; }");
}

void FormStyles::add_shadow(QWidget* widget, int blur, int offset)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur);
    shadow->setOffset(offset, offset);
    shadow->setColor(QColor(0, 0, 0, 160));
    // The widget takes ownership of the effect and deletes the one it had before, so calling this
    // again replaces the shadow.
    widget->setGraphicsEffect(shadow);
}
