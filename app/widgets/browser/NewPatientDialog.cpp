/*
 * Builds a modal form with one text field and two buttons, then hands the typed name back through
 * patient_name(). Create Patient and Return in the field both accept, while Cancel rejects.
 * Nothing is checked before accepting, so a caller has to look at the dialog result first and then
 * handle an empty name itself.
 */
#include "widgets/browser/NewPatientDialog.h"

#include "widgets/common/Styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewPatientDialog::NewPatientDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New Patient"));
    // Clears one flag and keeps the rest, so the title bar loses its "?" button but stays a normal
    // dialog.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFixedWidth(520);
    // The style helper below receives the same name, so change both strings together.
    setObjectName(QStringLiteral("newPatientDialog"));
    setStyleSheet(Styles::white_dialog(QStringLiteral("newPatientDialog"), true));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);

    auto* heading = new QLabel(QStringLiteral("New Patient"), this);
    heading->setFont(QFont(QStringLiteral("Segoe UI"), 14, QFont::Bold));
    heading->setStyleSheet(Styles::dialog_heading());
    layout->addWidget(heading);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("patientNameField"));
    m_name->setFixedHeight(36);
    m_name->setPlaceholderText(QStringLiteral("Last Name, First, Middle Initial"));
    m_name->setStyleSheet(Styles::name_input());
    layout->addWidget(m_name);

    auto* note = new QLabel(QStringLiteral("Field #2 on the CMS-1500 form will automatically be filled in."), this);
    note->setFont(QFont(QStringLiteral("Segoe UI"), 10));
    note->setWordWrap(true);
    layout->addWidget(note);

    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setFixedWidth(90);
    // Buttons in a QDialog are auto-default unless told otherwise, and would answer Return while
    // focused. With this off, Create Patient stays the default.
    m_cancel->setAutoDefault(false);
    m_cancel->setStyleSheet(Styles::cancel_button());
    buttons->addWidget(m_cancel);
    buttons->addSpacing(8);
    m_create = new QPushButton(QStringLiteral("Create Patient"), this);
    m_create->setFixedWidth(130);
    m_create->setDefault(true);
    m_create->setStyleSheet(Styles::create_patient_button());
    buttons->addWidget(m_create);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_name, &QLineEdit::returnPressed, this, &QDialog::accept);
    // The dialog is not shown yet; Qt remembers the choice and gives the field the keyboard once
    // the window is active.
    m_name->setFocus();
}

QString NewPatientDialog::patient_name() const
{
    // "  Doe, Jane " gives "Doe, Jane", and a name of spaces alone gives an empty string.
    return m_name->text().trimmed();
}
