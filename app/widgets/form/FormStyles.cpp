/*
 * Returns fixed style sheet text for the canvas, the calendar, the zoom buttons and the completion
 * list. The functions hold no state and call nothing of each other, so a sheet can be changed
 * alone. What a sheet reaches depends on its selectors, which go by widget class or object name.
 */
#include "widgets/form/FormStyles.h"

QString FormStyles::zoom_button()
{
    // Matches only a push button whose object name is zoomButton; a button without that name keeps
    // its look.
    return QStringLiteral("QPushButton#zoomButton { font-size: 15px; font-weight: bold; }");
}

QString FormStyles::canvas()
{
    // The arrow buttons shrink to nothing, and the minimum handle length of 30 pixels keeps the
    // handle easy to grab when the content is far larger than the view.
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
        // Without these the platform style paints a hovered or open button black.
        "QCalendarWidget QToolButton:hover, QCalendarWidget QToolButton:pressed, "
        "QCalendarWidget QToolButton:open { background: #ffcdd2; border: none; border-radius: 3px; }"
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
