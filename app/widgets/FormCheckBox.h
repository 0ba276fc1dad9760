#pragma once

#include <QPushButton>

// A check box of the claim form: a flat checkable button that shows "X" when checked.
class FormCheckBox final : public QPushButton {
    Q_OBJECT
public:
    explicit FormCheckBox(QWidget* parent = nullptr);
    QString value() const { return isChecked() ? QStringLiteral("X") : QString(); }
};
