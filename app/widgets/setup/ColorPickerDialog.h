#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;

// "Select Color": theme colours, standard colours and a custom field. get_color answers the
// custom field's text when it is not empty, else the colour selected last.
class ColorPickerDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ColorPickerDialog(const QString& current = QStringLiteral("#000000"), QWidget* parent = nullptr);

    QString get_color() const;
    QLineEdit* custom_field() const { return m_custom; }

    static const QStringList& theme_colors(); // 6 rows of 10, row by row
    static const QStringList& standard_colors();

private:
    void select(const QString& colour);
    void pick();

    QString m_selected;
    QLineEdit* m_custom = nullptr;
};
