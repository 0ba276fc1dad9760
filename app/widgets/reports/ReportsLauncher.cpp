#include "widgets/reports/ReportsLauncher.h"

#include "reports/ReportCatalogue.h"
#include "reports/ReportJob.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "common/paths.h"
#include "widgets/common/UserDialogs.h"
#include "widgets/reports/ReportReadyBar.h"
#include "widgets/reports/ReportsDialog.h"

#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QTimer>

namespace {
constexpr int kProgressMs = 100;
} // namespace

ReportsLauncher::ReportsLauncher(ReportReadyBar* ready_bar, QWidget* dialog_parent)
    : QObject(dialog_parent), m_ready_bar(ready_bar), m_dialog_parent(dialog_parent)
{
    m_progress_timer = new QTimer(this);
    m_progress_timer->setInterval(kProgressMs);
    connect(m_progress_timer, &QTimer::timeout, this, [this] {
        if (m_job)
            m_ready_bar->set_progress(m_job->progress.permille());
    });
    connect(m_ready_bar, &ReportReadyBar::cancel_requested, this, &ReportsLauncher::cancel);
}

ReportsLauncher::~ReportsLauncher()
{
    if (m_job)
        m_job->progress.cancel();
    if (m_worker.joinable())
        m_worker.join();
}

void ReportsLauncher::_show_reports_dialog()
{
    ReportsDialog dialog(m_dialog_parent, m_last_range);
    connect(&dialog, &ReportsDialog::report_chosen, this, [this, &dialog](const QString& key) {
        m_last_range = dialog.range();
        _run_report_and_close(key, &dialog, m_last_range);
    });
    dialog.exec();
}

void ReportsLauncher::_run_report_and_close(const QString& key, ReportsDialog* dialog,
                                            const std::optional<ReportRunner::Range>& range)
{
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
    if (m_job) {
        UserDialogs::info(m_dialog_parent, QStringLiteral("Report"),
                          QStringLiteral("A report is being written; it can be cancelled in the bar below the chat."));
        return;
    }
    auto job = std::make_unique<ReportJob>();
    try {
        // What the worker reads: the claim list as a snapshot (no copy), the rest copied.
        job->claims = m_database->records_snapshot();
        job->patients = m_database->get_templates();
        job->postings = m_database->get_all_postings();
    } catch (const std::exception& error) {
        emit chat_line(QStringLiteral("Error loading claims: ") + QString::fromUtf8(error.what()));
        return;
    }
    job->key = key;
    job->range = range;
    job->practice = ReportRunner::practice_details(m_settings ? m_settings->get("practice") : Json::object());
    job->now = QDateTime::currentDateTime();
    // In the data folder, private like the claims it shows: never in the shared temporary folder.
    job->path = QDir(QDir(m_database->data_dir()).filePath(QStringLiteral("reports")))
                    .filePath(ReportRunner::file_name(QString::fromLatin1(entry->file_prefix), job->now));
    job->assets_dir = paths::ASSETS_DIR();
    m_job = std::move(job);
    m_ready_bar->show_progress(key);
    m_progress_timer->start();
    ReportJob* running = m_job.get();
    m_worker = std::thread([this, running] {
        running->result = running->run();
        QMetaObject::invokeMethod(this, &ReportsLauncher::finish, Qt::QueuedConnection);
    });
}

void ReportsLauncher::cancel()
{
    if (m_job)
        m_job->progress.cancel();
}

void ReportsLauncher::finish()
{
    m_worker.join();
    m_progress_timer->stop();
    const std::unique_ptr<ReportJob> job = std::move(m_job);
    const ReportJob::Result& result = job->result;
    m_ready_bar->_hide_report_ready_bar();
    if (result.cancelled) {
        emit chat_line(QStringLiteral("%1 report cancelled.").arg(job->key));
    } else if (result.no_claims) {
        UserDialogs::warning(m_dialog_parent, QStringLiteral("No Data"), QStringLiteral("No claims found to generate report."));
    } else if (!result.outcome.ok()) {
        UserDialogs::critical(m_dialog_parent, QStringLiteral("Error"),
                              QStringLiteral("Failed to generate report:\n") + result.outcome.error,
                              QStringLiteral("Report: %1\nFile: %2\nDates: %3\nClaims: %4\nFailure: %5")
                                  .arg(job->key, job->path, result.date_range)
                                  .arg(result.claims)
                                  .arg(result.outcome.error));
    } else {
        emit chat_line(QStringLiteral("✅ %1 report generated successfully!").arg(job->key));
        m_ready_bar->_show_report_ready_bar(result.outcome.path);
    }
    emit finished();
}
