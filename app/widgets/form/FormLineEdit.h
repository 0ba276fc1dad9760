#pragma once

#include <QColor>
#include <QLineEdit>

class QPainter;

// A one-line input laid over the form picture: transparent until the pointer is over it or it
// has the keyboard focus. It paints its own looks instead of carrying a style sheet, so laying
// the 225 inputs of a form stays fast (a style sheet is parsed per widget).
class FormLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    // How the input looks while it has the keyboard focus.
    enum class Look {
        General, // white at alpha 220 with a 1-pixel #4a90d9 border
        Money,   // white at alpha 200 (dollar and cent cells)
        Date,    // pale yellow at alpha 200 (service dates)
    };

    // font: the user's text font, its fallback families, size, bold and italic; text_colour
    // the user's text colour (black when invalid). Both are set once: every later change of a
    // widget's font or palette inside the scene sends change events through the proxy.
    FormLineEdit(Look look, const QFont& font, const QColor& text_colour, QWidget* parent = nullptr);

    // The font of the inputs: the first family with the others as fallbacks.
    // The text's font and colour (the user's field defaults).
    void set_look(const QFont& font, const QColor& text_colour);
    static QFont text_font(const QStringList& font_families, int font_px, bool bold, bool italic);

    Look look() const { return m_look; }
    QColor current_background() const;

    static QColor hover_background() { return QColor(173, 216, 230, 120); }
    static QColor focus_background(Look look);

    // A one-line box holds what it shows: every line break (CR, LF or CRLF) and tab becomes
    // one space.
    static QString one_line(const QString& text);
    // Puts a value in and shows its start (setText leaves the end of a long value in view).
    void show_value(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void flatten_edit();
    // Draws a split box's parts in their cells; false when the text is drawn as typed.
    bool paint_cells(QPainter& painter) const;

    Look m_look;
    bool m_hover = false;
};
