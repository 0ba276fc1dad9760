/*
 * Carries one report from the dialog to a file: the choice closes the dialog, the stored claims
 * are loaded and narrowed to the range, and the runner writes the report, whose path goes to the
 * ready bar. A step that fails ends the run with a message, so the bar appears only for a report
 * that succeeded. A database must be set before a report can run; without settings the practice
 * details start from an empty object.
 */
#include "widgets/reports/ReportsLauncher.h"

#include "reports/ReportCatalogue.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "common/paths.h"
#include "widgets/common/UserDialogs.h"
#include "widgets/reports/ReportReadyBar.h"
#include "widgets/reports/ReportsDialog.h"

#include <QDateTime>
#include <QDir>

ReportsLauncher::ReportsLauncher(ReportReadyBar* ready_bar, QWidget* dialog_parent)
    : QObject(dialog_parent), m_ready_bar(ready_bar), m_dialog_parent(dialog_parent)
{
}

void ReportsLauncher::_show_reports_dialog()
{
    // The dialog lives on the stack and exec() blocks, so capturing it by reference holds: the
    // connection ends with the dialog. A choice is handled inside exec(), before it returns.
    ReportsDialog dialog(m_dialog_parent, m_last_range);
    connect(&dialog, &ReportsDialog::report_chosen, this, [this, &dialog](const QString& key) {
        // Remembered only when a report is chosen; closing the dialog without one keeps the
        // earlier range.
        m_last_range = dialog.range();
        _run_report_and_close(key, &dialog, m_last_range);
    });
    dialog.exec();
}

void ReportsLauncher::_run_report_and_close(const QString& key, ReportsDialog* dialog,
                                            const std::optional<ReportRunner::Range>& range)
{
    // Accepting comes first, so the messages below appear over the parent and not over a dialog on
    // its way out.
    if (dialog)
        dialog->accept();
    const ReportCatalogue::Entry* entry = ReportCatalogue::find(key);
    if (!entry) {
        UserDialogs::warning(m_dialog_parent, QStringLiteral("Error"), QStringLiteral("Unknown report: %1").arg(key));
        return;
    }
    if (!m_database) {
        UserDialogs::warning(m_dialog_parent, QStringLiteral("No Data"),
                             QStringLiteral("No claims store is open, so there are no claims to report on."));
        return;
    }
    Json claims;
    try {
        claims = ReportRunner::claims_of_patients(m_database->get_templates(), m_database->get_records());
        if (range)
            claims = ReportRunner::claims_in_range(claims, *range);
    } catch (const std::exception& error) {
        emit chat_line(QStringLiteral("Error loading claims: ") + QString::fromUtf8(error.what()));
        return;
    }
    // Reached both by an empty store and by a range that leaves no claim.
    if (claims.empty()) {
        UserDialogs::warning(m_dialog_parent, QStringLiteral("No Data"), QStringLiteral("No claims found to generate report."));
        return;
    }
    const Json practice = ReportRunner::practice_details(m_settings ? m_settings->get("practice") : Json::object());
    const QDateTime now = QDateTime::currentDateTime();
    // In the data folder, private like the claims it shows: never in the shared temporary folder.
    const QString path = QDir(QDir(m_database->data_dir()).filePath(QStringLiteral("reports")))
                             .filePath(ReportRunner::file_name(QString::fromLatin1(entry->file_prefix), now));
    const QString date_range = ReportRunner::date_range_text(range, claims.size());
    ReportOutcome outcome;
    // An exception's text is put into the outcome, so thrown and returned failures both meet the
    // ok() check below.
    try {
        outcome = ReportRunner::run(key, claims, m_database->get_all_postings(), practice, path, date_range, now,
                                    paths::ASSETS_DIR(), range);
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    if (!outcome.ok()) {
        UserDialogs::critical(m_dialog_parent, QStringLiteral("Error"),
                              QStringLiteral("Failed to generate report:\n") + outcome.error,
                              QStringLiteral("Report: %1\nFile: %2\nDates: %3\nClaims: %4\nFailure: %5")
                                  .arg(key, path, date_range)
                                  .arg(claims.size())
                                  .arg(outcome.error));
        return;
    }
    emit chat_line(QStringLiteral("✅ %1 report generated successfully!").arg(key));
    m_ready_bar->_show_report_ready_bar(outcome.path);
}
