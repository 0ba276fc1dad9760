/*
 * Builds a fixed-width notice with a heading, a wrapped text and one button; the constructor does
 * all the work, and the button closes the dialog with the Accepted result.
 */
#include "widgets/main/PatientCreatedDialog.h"

#include "widgets/common/Styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PatientCreatedDialog::PatientCreatedDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Patient Created"));
    // Drops the "?" button that Qt can put in a dialog's title bar on Windows.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedWidth(520);
    // The same name goes to the style helper on the next line, so change both together.
    setObjectName(QStringLiteral("patientCreatedDialog"));
    setStyleSheet(Styles::white_dialog(QStringLiteral("patientCreatedDialog")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    auto* heading = new QLabel(QStringLiteral("Patient Created Successfully!"), this);
    heading->setFont(QFont(QStringLiteral("Segoe UI"), 14, QFont::Bold));
    heading->setStyleSheet(Styles::dialog_heading());
    layout->addWidget(heading);

    auto* text = new QLabel(QStringLiteral("Your New Patient has been created. You can now fill out the form and hit the "
                                           "\"Save as New Record\" button."),
                            this);
    text->setFont(QFont(QStringLiteral("Segoe UI"), 11));
    text->setStyleSheet(Styles::dialog_text());
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(8);

    auto* row = new QHBoxLayout;
    // The stretch takes the spare width and keeps the button at the right edge.
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK, Let's Go!"), this);
    ok->setFixedWidth(130);
    // As the default button it also answers the Enter key.
    ok->setDefault(true);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(Styles::red_gradient_button());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    layout->addLayout(row);
}
