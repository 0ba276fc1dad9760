/*
 * Keeps a colour text and the button's fill in step, and runs the chooser as a modal dialog on a
 * click.
 */
#include "widgets/setup/ColorPickerButton.h"

#include "widgets/common/Styles.h"
#include "widgets/setup/ColorPickerDialog.h"

ColorPickerButton::ColorPickerButton(const QString& colour, QWidget* parent) : QPushButton(parent)
{
    setFixedSize(30, 25);
    set_color(colour);
    connect(this, &QPushButton::clicked, this, &ColorPickerButton::choose);
}

void ColorPickerButton::set_color(const QString& colour)
{
    m_colour = colour;
    setStyleSheet(Styles::color_swatch(colour));
    update();
}

void ColorPickerButton::choose()
{
    ColorPickerDialog dialog(m_colour, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    set_color(dialog.get_color());
    // Also emitted when the accepted colour equals the one before.
    emit color_changed(m_colour);
}
