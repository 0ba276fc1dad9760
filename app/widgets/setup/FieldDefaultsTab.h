#pragma once

#include <QWidget>

class ColorPickerButton;
class QCheckBox;
class QComboBox;
class QSpinBox;
class Settings;

// The default look of the form's fields: text font, size, colour, bold and italic; number
// decimals and alignment; date format and left padding; check-box mark and size.
class FieldDefaultsTab final : public QWidget {
    Q_OBJECT
public:
    explicit FieldDefaultsTab(QWidget* parent = nullptr);

    void load(const Settings& settings);
    // Memory only: the font goes to text fields, labels and multi-line fields, the check-box
    // size to check boxes and radio buttons.
    void store(Settings& settings) const;

    QComboBox* font() const { return m_font; }
    QSpinBox* size() const { return m_size; }
    ColorPickerButton* color() const { return m_color; }
    QCheckBox* bold() const { return m_bold; }
    QCheckBox* italic() const { return m_italic; }
    QSpinBox* decimals() const { return m_decimals; }
    QComboBox* align() const { return m_align; }
    QComboBox* date_format() const { return m_date_format; }
    QSpinBox* date_padding() const { return m_date_padding; }
    QComboBox* check_style() const { return m_check_style; }
    QSpinBox* check_size() const { return m_check_size; }

private:
    QWidget* build_groups();

    QComboBox* m_font = nullptr;
    QSpinBox* m_size = nullptr;
    ColorPickerButton* m_color = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QSpinBox* m_decimals = nullptr;
    QComboBox* m_align = nullptr;
    QComboBox* m_date_format = nullptr;
    QSpinBox* m_date_padding = nullptr;
    QComboBox* m_check_style = nullptr;
    QSpinBox* m_check_size = nullptr;
};
