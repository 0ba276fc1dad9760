/*
 * Adds a heading, a wrapped explanation and a file row to a dialog's layout, in that order, and
 * hands back the row's field and button so the caller can fill the one and connect the other.
 */
#include "widgets/billing/ImportDialogTop.h"

#include "widgets/common/Styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ImportDialogTop::Parts ImportDialogTop::add(QVBoxLayout* layout, QWidget* dialog, const QString& title,
                                            const QString& intro)
{
    auto* heading = new QLabel(title, dialog);
    heading->setStyleSheet(Styles::dark_text("white", 16, true));
    layout->addWidget(heading);
    auto* text = new QLabel(intro, dialog);
    text->setWordWrap(true);
    text->setStyleSheet(Styles::dark_text("#AAAAAA", 10));
    layout->addWidget(text);

    Parts parts;
    // The row has no parent until addLayout puts it in the given layout, which then owns it.
    auto* file_row = new QHBoxLayout();
    parts.path_field = new QLineEdit(dialog);
    parts.path_field->setReadOnly(true);
    parts.path_field->setPlaceholderText(QStringLiteral("No file selected"));
    parts.path_field->setStyleSheet(Styles::dark_path_field());
    file_row->addWidget(parts.path_field, 1);
    parts.browse_button = new QPushButton(QStringLiteral("Browse"), dialog);
    parts.browse_button->setStyleSheet(Styles::dark_panel_button());
    file_row->addWidget(parts.browse_button);
    layout->addLayout(file_row);
    return parts;
}
