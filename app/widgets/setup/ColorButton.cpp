/*
 * Builds a small fixed-size swatch button that turns its plain click into a signal carrying its
 * own colour text.
 */
#include "widgets/setup/ColorButton.h"

#include "widgets/common/Styles.h"

ColorButton::ColorButton(const QString& colour, QWidget* parent) : QPushButton(parent), m_colour(colour)
{
    setFixedSize(20, 20);
    setToolTip(colour);
    setStyleSheet(Styles::color_swatch(colour));
    connect(this, &QPushButton::clicked, this, [this] { emit clicked_color(m_colour); });
}
