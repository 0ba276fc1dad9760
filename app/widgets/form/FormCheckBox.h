#pragma once

#include <QPushButton>

// A check box of the claim form: a flat checkable button that shows a bold "X" when checked,
// transparent over the form picture. Paints itself (no style sheet, see FormLineEdit).
class FormCheckBox final : public QPushButton {
    Q_OBJECT
public:
    FormCheckBox(const QString& font_family, int font_px, QWidget* parent = nullptr);
    QString value() const { return isChecked() ? QStringLiteral("X") : QString(); }
    // What a checked box draws on screen ("X" unless the user chose another mark); the value
    // stays "X".
    void set_mark(const QString& mark);
    QString mark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hover = false;
    QString m_mark = QStringLiteral("X");
};
