#pragma once

#include <QFrame>
#include <QMetaObject>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// "Report Ready!" above the chat input: VIEW opens the report with the desktop's viewer,
// Download saves a copy where the user says and opens it, ✕ hides the bar.
class ReportReadyBar final : public QFrame {
    Q_OBJECT
public:
    explicit ReportReadyBar(QWidget* parent = nullptr);

    // Shows the bar for a report; VIEW and Download act on this report only.
    void _show_report_ready_bar(const QString& path);
    // While a report is written: "Writing {name}…", how far it has got and a Cancel button,
    // which emits cancel_requested.
    void show_progress(const QString& report_name);
    void set_progress(int permille);
    bool is_showing_progress() const;
    void _hide_report_ready_bar();
    void _view_report(const QString& path);
    void _download_report(const QString& path);

    QString current_report_path() const { return m_current_report_path; }
    QPushButton* view_button() const { return m_view; }
    QPushButton* download_button() const { return m_download; }
    QPushButton* close_button() const { return m_close; }
    QPushButton* cancel_button() const { return m_cancel; }
    QProgressBar* progress_bar() const { return m_progress; }

    // How files are opened (the desktop's viewer unless a test replaces it); answers success.
    static void set_file_opener(std::function<bool(const QString&)> opener);

signals:
    void cancel_requested();

private:
    static bool open_file(const QString& path);
    void show_ready_look(bool ready);

    QString m_current_report_path;
    QPushButton* m_view = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_label = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QMetaObject::Connection m_view_binding;
    QMetaObject::Connection m_download_binding;
};
