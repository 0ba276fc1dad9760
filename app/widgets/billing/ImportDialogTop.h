#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The top of the billing panel's file-import dialogs (remittances, acknowledgements): a title,
// a line that says what the import does, and the chosen file's path beside a Browse button.
class ImportDialogTop final {
public:
    struct Parts {
        QLineEdit* path_field = nullptr;
        QPushButton* browse_button = nullptr;
    };
    static Parts add(QVBoxLayout* layout, QWidget* dialog, const QString& title, const QString& intro);
};
