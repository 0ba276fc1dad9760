#pragma once

#include "reports/ReportRunner.h"

#include <QObject>
#include <QString>

#include <optional>

class Database;
class ReportReadyBar;
class ReportsDialog;
class Settings;
class QWidget;

// Runs the reports of the reports dialog for the assistant page: loads the stored claims once
// per run, writes the report into the temporary folder and shows the ready bar for it.
class ReportsLauncher final : public QObject {
    Q_OBJECT
public:
    ReportsLauncher(ReportReadyBar* ready_bar, QWidget* dialog_parent);

    void set_database(Database* database) { m_database = database; }
    void set_settings(Settings* settings) { m_settings = settings; }

    void _show_reports_dialog();
    std::optional<ReportRunner::Range> last_range() const { return m_last_range; }
    // Closes the dialog (when given) and runs one report over the claims in the range.
    void _run_report_and_close(const QString& key, ReportsDialog* dialog,
                               const std::optional<ReportRunner::Range>& range = std::nullopt);

signals:
    // A line for the assistant chat.
    void chat_line(const QString& text);

private:
    ReportReadyBar* m_ready_bar;
    QWidget* m_dialog_parent;
    Database* m_database = nullptr;
    Settings* m_settings = nullptr;
    // The range chosen last, offered the next time the dialog opens (while the application runs).
    std::optional<ReportRunner::Range> m_last_range;
};
