#pragma once

#include <QPushButton>

// One 20 x 20 swatch of the colour chooser; a click emits clicked_color with its colour text.
class ColorButton final : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(const QString& colour, QWidget* parent = nullptr);
    QString color() const { return m_colour; }

signals:
    void clicked_color(const QString& colour);

private:
    QString m_colour;
};
