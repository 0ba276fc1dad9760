#pragma once

#include <QFrame>
#include <QMetaObject>
#include <QString>

#include <functional>

class QPushButton;

// "Report Ready!" above the chat input: VIEW opens the report with the desktop's viewer,
// Download saves a copy where the user says and opens it, ✕ hides the bar.
class ReportReadyBar final : public QFrame {
    Q_OBJECT
public:
    explicit ReportReadyBar(QWidget* parent = nullptr);

    // Shows the bar for a report; VIEW and Download act on this report only.
    void _show_report_ready_bar(const QString& path);
    void _hide_report_ready_bar();
    void _view_report(const QString& path);
    void _download_report(const QString& path);

    QString current_report_path() const { return m_current_report_path; }
    QPushButton* view_button() const { return m_view; }
    QPushButton* download_button() const { return m_download; }
    QPushButton* close_button() const { return m_close; }

    // How files are opened (the desktop's viewer unless a test replaces it); answers success.
    static void set_file_opener(std::function<bool(const QString&)> opener);

private:
    static bool open_file(const QString& path);

    QString m_current_report_path;
    QPushButton* m_view = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_close = nullptr;
    QMetaObject::Connection m_view_binding;
    QMetaObject::Connection m_download_binding;
};
