#pragma once

#include <QPushButton>

// A 30 x 25 button filled with its colour; a click opens the colour chooser, and accepting it
// takes the chosen colour and emits color_changed.
class ColorPickerButton final : public QPushButton {
    Q_OBJECT
public:
    explicit ColorPickerButton(const QString& colour = QStringLiteral("#000000"), QWidget* parent = nullptr);

    QString get_color() const { return m_colour; }
    // Sets and repaints without emitting.
    void set_color(const QString& colour);

signals:
    void color_changed(const QString& colour);

private:
    void choose();

    QString m_colour;
};
