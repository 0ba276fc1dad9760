#pragma once

#include <QDialog>

// The notice shown once the form of a just-created patient is on screen.
class PatientCreatedDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PatientCreatedDialog(QWidget* parent = nullptr);
};
