/*
 * Keeps the button's text in step with its checked state.
 */
#include "FormCheckBox.h"

FormCheckBox::FormCheckBox(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setFlat(true);
    connect(this, &QPushButton::toggled, this,
            [this](bool checked) { setText(checked ? QStringLiteral("X") : QString()); });
}
