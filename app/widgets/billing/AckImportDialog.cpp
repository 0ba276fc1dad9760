#include "widgets/billing/AckImportDialog.h"

#include "widgets/billing/AckLinesModel.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include "widgets/billing/ImportDialogTop.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AckImportDialog::AckImportDialog(const QString& data_dir, QWidget* parent)
    : QDialog(parent), m_data_dir(data_dir)
{
    setWindowTitle(QStringLiteral("Import Acknowledgement"));
    resize(760, 560);
    setStyleSheet(Styles::dark_dialog());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    const ImportDialogTop::Parts top = ImportDialogTop::add(
        layout, this, QStringLiteral("Import 999 / 277CA Acknowledgement"),
        QStringLiteral("Select the clearinghouse's 999 or the payer's 277CA. What it says about "
                       "each claim is shown here and reaches the claims only when you apply it."));
    m_path_field = top.path_field;
    auto* browse_button = top.browse_button;

    m_summary = new QLabel(this);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(Styles::era_summary_label());
    layout->addWidget(m_summary);

    m_model = new AckLinesModel(this);
    m_table = new BillingTableView(m_model, {110, 90, 70, 55, 300}, "4px", this);
    m_table->setWordWrap(false);
    m_table->setStyleSheet(Styles::dark_review_table());
    m_table->horizontalHeader()->setStyleSheet(QString());
    layout->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setStyleSheet(Styles::dark_cancel_button());
    buttons->addWidget(cancel);
    m_apply = new QPushButton(QStringLiteral("Apply to Claims"), this);
    m_apply->setStyleSheet(Styles::dark_panel_button());
    m_apply->setEnabled(false);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);

    connect(browse_button, &QPushButton::clicked, this, &AckImportDialog::browse);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &AckImportDialog::apply);
}

AckImportDialog::~AckImportDialog() = default;

void AckImportDialog::browse()
{
    const QString path = UserDialogs::instance().open_file_name(
        this, QStringLiteral("Select 999 or 277CA File"), QString(),
        QStringLiteral("Acknowledgements (*.999 *.277 *.ta1 *.edi *.txt *.x12);;All Files (*)"));
    if (!path.isEmpty())
        read_file(path);
}

void AckImportDialog::read_file(const QString& path)
{
    m_path_field->setText(path);
    m_plan = AcknowledgementImport::plan_file(m_data_dir, path);
    m_model->set_lines(m_plan.lines);
    QStringList text;
    if (!m_plan.error.empty()) {
        text << QStringLiteral("Failed to read the acknowledgement: ") + QString::fromStdString(m_plan.error);
    } else {
        text << QString::fromStdString(AcknowledgementImport::summary(m_plan)) + QLatin1Char('.');
        if (!m_plan.previous_import.is_null())
            text << QStringLiteral("This file was imported before as %1: applying it again adds nothing.")
                        .arg(QString::fromStdString(m_plan.previous_import.value("name", std::string())));
    }
    for (const std::string& part : m_plan.unmatched)
        text << QStringLiteral("Not matched: ") + QString::fromStdString(part);
    m_summary->setText(text.join(QLatin1Char('\n')));
    m_apply->setEnabled(m_plan.applicable());
}

void AckImportDialog::apply()
{
    if (!m_plan.applicable())
        return;
    const AcknowledgementImport::Applied applied = AcknowledgementImport::apply(m_data_dir, m_plan);
    if (!applied.written) {
        UserDialogs::critical(this, QStringLiteral("Import Error"),
                              QStringLiteral("Failed to save the claims' history: ") +
                                  QString::fromStdString(applied.written.reason));
        return;
    }
    m_apply->setEnabled(false);
    emit acknowledgements_applied();
    UserDialogs::info(this, QStringLiteral("Import Complete"),
                      applied.added == 0
                          ? QStringLiteral("Nothing was added: every answer of this file is in the claims' history already.")
                          : QStringLiteral("%1 answers added to the claims' history (%2 accepted, %3 rejected).")
                                .arg(applied.added)
                                .arg(m_plan.accepted())
                                .arg(m_plan.rejected()));
    accept();
}
