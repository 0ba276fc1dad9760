#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <array>

#include <cstdint>
#include <memory>
#include <optional>

class BillingConfig;
class BillingConfigPage;
class ClaimIndex;
class AssistantChatPage;
class CMS1500Agent;
class DashboardPage;
class Database;
class DenialsPage;
class PaymentsPage;
class ReceivablesPage;
class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class ReportBar;
class ReportReadyBar;
class ReportsLauncher;
class Settings;
class VerticalLabel;
class WorkQueuePage;

// The dark panel on the right of the main window: a header with the collapse button and the
// title, a tab bar of six pages plus "Refresh", and the pages. It collapses to a narrow
// ribbon with a vertical caption so the claim form gets nearly the whole width.
class BillingPanel final : public QWidget {
    Q_OBJECT
public:
    enum Page { Dashboard = 0, Receivables = 1, Payments = 2, Denials = 3, Assistant = 4, Setup = 5, WorkQueue = 6 };
    static constexpr int kCollapsedWidth = 52;
    static constexpr int kChangeWatchMs = 1000;
    // At or below this width (reached by dragging the splitter) the panel shows its ribbon.
    static constexpr int kCollapseThreshold = 80;

    explicit BillingPanel(QWidget* parent = nullptr);
    ~BillingPanel() override;

    void set_database(Database* database);
    void set_settings(Settings* settings);

    Database* database() const { return m_database; }
    Settings* settings() const { return m_settings; }

    bool is_collapsed() const { return m_collapsed; }
    int current_page() const;
    // The tab buttons in page order (the six checkable ones).
    QList<QPushButton*> tab_buttons() const { return m_tab_buttons; }
    QPushButton* collapse_button() const { return m_collapse_button; }
    QPushButton* refresh_button() const { return m_refresh_button; }
    QFrame* collapsed_ribbon() const { return m_ribbon; }
    VerticalLabel* collapsed_label() const { return m_vertical_label; }
    // The page (built on first use, as every page but the dashboard is).
    QWidget* page(int index);
    // The assistant page's report bar, ready bar and the runner behind them.
    ReportBar* report_bar() { return built_page(Assistant) ? m_report_bar : nullptr; }
    ReportReadyBar* report_ready_bar() { return built_page(Assistant) ? m_report_ready_bar : nullptr; }
    ReportsLauncher* reports_launcher() { return built_page(Assistant) ? m_reports_launcher : nullptr; }
    AssistantChatPage* chat_page() { return built_page(Assistant) ? m_chat_page : nullptr; }

    // The id of the form field that last had keyboard focus; absent until one has.
    std::optional<QString> focused_field_name() const { return m_focused_field_name; }

    // Shared style sheets for the panel's pages and the remittance import dialog.
    static QString _get_button_style();
    static QString _get_combo_style();
    static QString _get_table_style();

    // The money pages and the configuration lists (present once a store is set).
    BillingConfig* config() const { return m_config.get(); }
    DashboardPage* dashboard_page() const { return m_dashboard; }
    ReceivablesPage* receivables_page() { return built_page(Receivables) ? m_receivables : nullptr; }
    PaymentsPage* payments_page() { return built_page(Payments) ? m_payments : nullptr; }
    DenialsPage* denials_page() { return built_page(Denials) ? m_denials : nullptr; }
    BillingConfigPage* setup_page() { return built_page(Setup) ? m_setup : nullptr; }
    WorkQueuePage* work_queue_page() { return built_page(WorkQueue) ? m_work_queue : nullptr; }

signals:
    void panel_collapsed(bool collapsed);
    // A code clicked in the assistant, for the form field that last had focus.
    void code_fill_requested(const QString& field_id, const QString& text);
    // The work queue asks for a claim to be opened as a replacement ("7") or void ("8") of the
    // payer's claim original_reference.
    void claim_correction_requested(const QString& claim_id, const QString& frequency,
                                    const QString& original_reference);

public slots:
    // Reads the stored claims and postings again into the four money pages.
    void refresh_pages();
    // refresh_pages when the store's claim list changed since the pages last read it (a claim
    // saved or deleted in the form or the browser, or the file rewritten by another program).
    void refresh_if_claims_changed();
    void _show_import_era_dialog();
    void _show_post_payment_dialog();
    void _show_import_ack_dialog();
    void _switch_tab(int index);
    // The form's focused field, relayed by the main window; the panel never holds the form view.
    void on_field_focused(const QString& field_id, const QVariantMap& field_info);
    void _toggle_collapse();
    // The form's answer to code_fill_requested.
    void on_code_filled(const QString& field_id, const QString& text, bool found, bool filled);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* _create_header();
    QFrame* _create_collapsed_ribbon();
    QFrame* _create_tab_bar();
    QPushButton* _add_tab_button(const QString& label, const QString& style, int index);
    QWidget* _create_page(const QString& object_name);
    // The page at index, built now when it is still its stand-in.
    QWidget* built_page(int index);
    void show_overview_on_built_pages();
    QWidget* _create_dashboard_tab();
    QWidget* _create_ar_tab();
    QWidget* _create_payments_tab();
    QWidget* _create_denials_tab();
    QWidget* _create_ai_tab();
    QWidget* _create_setup_tab();
    void _show_collapsed_look(bool collapsed);
    void _refresh_data();
    CMS1500Agent* _get_agent();

    Database* m_database = nullptr;
    Settings* m_settings = nullptr;
    std::optional<QString> m_focused_field_name;
    bool m_collapsed = false;

    QFrame* m_header = nullptr;
    QPushButton* m_collapse_button = nullptr;
    QLabel* m_title = nullptr;
    QFrame* m_ribbon = nullptr;
    VerticalLabel* m_vertical_label = nullptr;
    QFrame* m_tab_bar = nullptr;
    QButtonGroup* m_tab_group = nullptr;
    QList<QPushButton*> m_tab_buttons;
    QPushButton* m_refresh_button = nullptr;
    QStackedWidget* m_pages = nullptr;
    ReportBar* m_report_bar = nullptr;
    ReportReadyBar* m_report_ready_bar = nullptr;
    ReportsLauncher* m_reports_launcher = nullptr;

    std::unique_ptr<BillingConfig> m_config;
    // The claims as the pages read them, kept while the store's claim list is unchanged.
    std::unique_ptr<ClaimIndex> m_claim_index;
    std::uint64_t m_claim_index_revision = 0;
    QTimer* m_change_watch = nullptr;
    DashboardPage* m_dashboard = nullptr;
    ReceivablesPage* m_receivables = nullptr;
    PaymentsPage* m_payments = nullptr;
    DenialsPage* m_denials = nullptr;
    BillingConfigPage* m_setup = nullptr;
    WorkQueuePage* m_work_queue = nullptr;
    AssistantChatPage* m_chat_page = nullptr;
    std::array<bool, WorkQueue + 1> m_page_built{};
};
