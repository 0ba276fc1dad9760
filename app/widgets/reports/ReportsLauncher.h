#pragma once

#include "reports/ReportRunner.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <thread>

class Database;
class QTimer;
struct ReportJob;
class ReportReadyBar;
class ReportsDialog;
class Settings;
class QWidget;

// Runs the reports of the reports dialog for the assistant page: each report is written into
// the temporary folder on a worker thread over a snapshot of the stored claims (ReportJob), so
// the window stays live; the ready bar shows how far it has got and can cancel it, then offers
// the report. One report at a time.
class ReportsLauncher final : public QObject {
    Q_OBJECT
public:
    ReportsLauncher(ReportReadyBar* ready_bar, QWidget* dialog_parent);
    // Cancels a report still being written and waits for its worker.
    ~ReportsLauncher() override;

    void set_database(Database* database) { m_database = database; }
    void set_settings(Settings* settings) { m_settings = settings; }

    void _show_reports_dialog();
    std::optional<ReportRunner::Range> last_range() const { return m_last_range; }
    // Closes the dialog (when given) and starts one report over the claims in the range;
    // finished() follows once it is written (or failed, or was cancelled).
    void _run_report_and_close(const QString& key, ReportsDialog* dialog,
                               const std::optional<ReportRunner::Range>& range = std::nullopt);
    bool is_running() const { return m_job != nullptr; }
    void cancel();

signals:
    // A line for the assistant chat.
    void chat_line(const QString& text);
    void finished();

private:
    void finish();

    ReportReadyBar* m_ready_bar;
    QWidget* m_dialog_parent;
    Database* m_database = nullptr;
    Settings* m_settings = nullptr;
    std::unique_ptr<ReportJob> m_job;
    std::thread m_worker;
    QTimer* m_progress_timer = nullptr;
    // The range chosen last, offered the next time the dialog opens (while the application runs).
    std::optional<ReportRunner::Range> m_last_range;
};
