#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// "New Patient": asks for the patient's name as it goes into Box 2 of the form.
class NewPatientDialog final : public QDialog {
    Q_OBJECT
public:
    explicit NewPatientDialog(QWidget* parent = nullptr);

    // The entered name, trimmed of surrounding white space.
    QString patient_name() const;
    QLineEdit* name_field() const { return m_name; }
    QPushButton* create_button() const { return m_create; }
    QPushButton* cancel_button() const { return m_cancel; }

private:
    QLineEdit* m_name = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
};
