#include "widgets/billing/BillingPanel.h"

#include "widgets/billing/AckImportDialog.h"
#include "widgets/billing/WorkQueuePage.h"

#include "common/TimeStamp.h"
#include "billing/BillingConfig.h"
#include "billing/BillingOverview.h"
#include "billing/ClaimIndex.h"
#include "billing/ClaimStatuses.h"
#include "billing/Ledger.h"
#include "store/Database.h"
#include "widgets/billing/BillingConfigPage.h"
#include "widgets/billing/DashboardPage.h"
#include "widgets/billing/DenialsPage.h"
#include "widgets/billing/Era835ImportDialog.h"
#include "widgets/billing/PaymentsPage.h"
#include "widgets/billing/PostPaymentDialog.h"
#include "widgets/billing/ReceivablesPage.h"

#include "widgets/assistant/AssistantChatPage.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"
#include "widgets/common/VerticalLabel.h"
#include "widgets/reports/ReportBar.h"
#include "widgets/reports/ReportReadyBar.h"
#include "widgets/reports/ReportsLauncher.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

namespace {
const QString kOpenGlyph = QStringLiteral("\u25B8");      // ▸
const QString kCollapsedGlyph = QStringLiteral("\u25C2"); // ◂
} // namespace

BillingPanel::BillingPanel(QWidget* parent)
    : QWidget(parent)
{
    setMinimumWidth(kCollapsedWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* container = new QFrame(this);
    container->setObjectName(QStringLiteral("billingPanelContainer"));
    container->setStyleSheet(Styles::dark_panel_container());
    outer->addWidget(container);

    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_create_header());
    layout->addWidget(_create_collapsed_ribbon(), 1);
    layout->addWidget(_create_tab_bar());

    m_pages = new QStackedWidget(container);
    m_pages->setStyleSheet(Styles::dark_panel_pages());
    // The dashboard is shown first; the other pages are built on first use (the setup page alone
    // takes a tenth of a second), each in place of an empty stand-in.
    m_pages->addWidget(_create_dashboard_tab());
    for (int index = Receivables; index <= WorkQueue; ++index)
        m_pages->addWidget(new QWidget(m_pages));
    m_page_built.fill(false);
    m_page_built[Dashboard] = true;
    layout->addWidget(m_pages, 1);

    _switch_tab(Dashboard);

    // Claims are saved and deleted by the form and the browser, which never talk to this panel;
    // asking the store whether its claim list changed costs a file-status call, so the shown
    // pages look once a second instead of every view reporting each change here.
    m_change_watch = new QTimer(this);
    m_change_watch->setInterval(kChangeWatchMs);
    connect(m_change_watch, &QTimer::timeout, this, &BillingPanel::refresh_if_claims_changed);
    m_change_watch->start();
}

// Defined here, where BillingConfig and ClaimIndex are complete types; the unique_ptr members
// could not delete them from the header, which only declares them.
BillingPanel::~BillingPanel() = default;

QFrame* BillingPanel::_create_header()
{
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("billingPanelHeader"));
    m_header->setFixedHeight(48);
    m_header->setStyleSheet(Styles::dark_panel_header());
    auto* layout = new QHBoxLayout(m_header);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);

    m_collapse_button = new QPushButton(kOpenGlyph, m_header);
    m_collapse_button->setFixedSize(36, 36);
    m_collapse_button->setCursor(Qt::PointingHandCursor);
    m_collapse_button->setStyleSheet(Styles::dark_panel_collapse_button());
    connect(m_collapse_button, &QPushButton::clicked, this, &BillingPanel::_toggle_collapse);
    layout->addWidget(m_collapse_button);

    m_title = new QLabel(QStringLiteral("Veradesk Software  (Billing & Collections)"), m_header);
    m_title->setStyleSheet(Styles::dark_panel_title());
    m_title->setWordWrap(false);
    m_title->setMinimumWidth(10);
    // The Ignored policy keeps the length of the title out of the width calculation, so a long
    // title is cut off instead of stopping the panel from shrinking.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_title, 1);
    return m_header;
}

QFrame* BillingPanel::_create_collapsed_ribbon()
{
    m_ribbon = new QFrame(this);
    m_ribbon->setStyleSheet(Styles::dark_panel_ribbon());
    m_ribbon->setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(m_ribbon);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_vertical_label = new VerticalLabel(QStringLiteral("BILLING / COLLECTIONS + AI AGENT"), m_ribbon);
    m_vertical_label->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_vertical_label, 1, Qt::AlignHCenter);

    // A press on the caption goes to the caption and not first to the ribbon around it, so both
    // are watched; eventFilter turns either press into a toggle.
    m_ribbon->installEventFilter(this);
    m_vertical_label->installEventFilter(this);
    // The panel starts open, in line with the initial false of m_collapsed.
    m_ribbon->hide();
    return m_ribbon;
}

QFrame* BillingPanel::_create_tab_bar()
{
    m_tab_bar = new QFrame(this);
    m_tab_bar->setObjectName(QStringLiteral("billingTabBar"));
    // Two rows: the money and work pages above, the assistant, setup and refresh below, so
    // every label reads whole at the panel's default width.
    m_tab_bar->setFixedHeight(78);
    m_tab_bar->setStyleSheet(Styles::dark_panel_tab_bar());
    auto* rows = new QVBoxLayout(m_tab_bar);
    rows->setContentsMargins(8, 6, 8, 6);
    rows->setSpacing(6);
    auto* layout = new QHBoxLayout;
    layout->setSpacing(6);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(6);
    rows->addLayout(layout);
    rows->addLayout(lower);

    m_tab_group = new QButtonGroup(this);
    m_tab_group->setExclusive(true);

    const QString tab_style = Styles::dark_panel_tab();
    layout->addWidget(_add_tab_button(QStringLiteral("Dashboard"), tab_style, Dashboard));
    layout->addWidget(_add_tab_button(QStringLiteral("A/R"), tab_style, Receivables));
    layout->addWidget(_add_tab_button(QStringLiteral("Payments"), tab_style, Payments));
    layout->addWidget(_add_tab_button(QStringLiteral("Denials"), tab_style, Denials));
    lower->addStretch();
    QPushButton* agent = _add_tab_button(QStringLiteral("AI Agent"), Styles::dark_panel_agent_tab(), Assistant);
    agent->setMinimumWidth(100);
    lower->addWidget(agent);
    lower->addWidget(_add_tab_button(QStringLiteral("Setup"), tab_style, Setup));
    // Last in page order, shown beside the denials.
    QPushButton* queue = _add_tab_button(QStringLiteral("Queue"), tab_style, WorkQueue);
    queue->setToolTip(QStringLiteral("Claims rejected, denied or unanswered"));
    layout->addWidget(queue);
    layout->addStretch();

    m_refresh_button = new QPushButton(QStringLiteral("Refresh"), m_tab_bar);
    m_refresh_button->setCheckable(false);
    m_refresh_button->setCursor(Qt::PointingHandCursor);
    m_refresh_button->setToolTip(QStringLiteral("Refresh billing data"));
    m_refresh_button->setStyleSheet(Styles::dark_panel_refresh_button());
    m_refresh_button->setMinimumWidth(1);
    connect(m_refresh_button, &QPushButton::clicked, this, &BillingPanel::_refresh_data);
    lower->addWidget(m_refresh_button);
    return m_tab_bar;
}

// Makes one page tab and ties it to its page index. It needs the tab bar and the button group to
// exist already, as _create_tab_bar arranges.
QPushButton* BillingPanel::_add_tab_button(const QString& label, const QString& style, int index)
{
    auto* button = new QPushButton(label, m_tab_bar);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    // May shrink below its text in a very narrow panel rather than overlap its neighbours.
    button->setMinimumWidth(1);
    m_tab_group->addButton(button, index);
    m_tab_buttons.append(button);
    connect(button, &QPushButton::clicked, this, [this, index] { _switch_tab(index); });
    return button;
}

// Makes an empty page whose style sheet is built for its object name; the styled-background
// attribute lets a plain widget paint the background from that sheet.
QWidget* BillingPanel::_create_page(const QString& object_name)
{
    auto* page = new QWidget(this);
    page->setObjectName(object_name);
    page->setAttribute(Qt::WA_StyledBackground, true);
    page->setStyleSheet(Styles::dark_panel_page(object_name));
    return page;
}

QWidget* BillingPanel::built_page(int index)
{
    if (index < 0 || index >= int(m_page_built.size()))
        return nullptr;
    if (m_page_built[index])
        return m_pages->widget(index);
    m_page_built[index] = true;
    QWidget* page = nullptr;
    switch (index) {
    case Receivables:
        page = _create_ar_tab();
        connect(m_receivables, &ReceivablesPage::refresh_requested, this, &BillingPanel::refresh_pages);
        break;
    case Payments:
        page = _create_payments_tab();
        connect(m_payments, &PaymentsPage::post_payment_requested, this, &BillingPanel::_show_post_payment_dialog);
        connect(m_payments, &PaymentsPage::import_era_requested, this, &BillingPanel::_show_import_era_dialog);
        break;
    case Denials:
        page = _create_denials_tab();
        connect(m_denials, &DenialsPage::setup_requested, this, [this] { _switch_tab(Setup); });
        connect(m_denials, &DenialsPage::postings_changed, this, &BillingPanel::refresh_pages);
        m_denials->set_sources(m_database, m_config.get());
        break;
    case Assistant:
        page = _create_ai_tab();
        m_reports_launcher->set_database(m_database);
        m_reports_launcher->set_settings(m_settings);
        m_chat_page->set_database(m_database);
        m_chat_page->set_settings(m_settings);
        if (m_focused_field_name)
            m_chat_page->on_field_focused(*m_focused_field_name);
        break;
    case WorkQueue:
        page = m_work_queue = new WorkQueuePage(this);
        connect(m_work_queue, &WorkQueuePage::import_requested, this, &BillingPanel::_show_import_ack_dialog);
        connect(m_work_queue, &WorkQueuePage::correction_requested, this,
                &BillingPanel::claim_correction_requested);
        break;
    default:
        page = _create_setup_tab();
        m_setup->set_config(m_config.get());
        connect(m_setup, &BillingConfigPage::lists_changed, this, [this] {
            if (m_denials)
                m_denials->reload_choices();
            refresh_pages();
        });
        break;
    }
    QWidget* stand_in = m_pages->widget(index);
    const bool current = m_pages->currentIndex() == index;
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(stand_in);
    delete stand_in;
    if (current)
        m_pages->setCurrentIndex(index);
    if (index != Assistant && index != Setup)
        show_overview_on_built_pages();
    return page;
}

// These one-line methods do two things: they return the page for the stack and set the member
// through which the panel later reaches it.
QWidget* BillingPanel::_create_dashboard_tab() { return m_dashboard = new DashboardPage(this); }
QWidget* BillingPanel::_create_ar_tab() { return m_receivables = new ReceivablesPage(this); }
QWidget* BillingPanel::_create_payments_tab() { return m_payments = new PaymentsPage(this); }
QWidget* BillingPanel::_create_denials_tab() { return m_denials = new DenialsPage(this); }
QWidget* BillingPanel::_create_setup_tab() { return m_setup = new BillingConfigPage(this); }
// The assistant page: the report bar on top, then the chat, which holds the ready bar above its input.
QWidget* BillingPanel::_create_ai_tab()
{
    QWidget* page = _create_page(QStringLiteral("aiAgentPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_report_bar = new ReportBar(page);
    // Created before the launcher and the chat page, as both are given this bar.
    m_report_ready_bar = new ReportReadyBar(page);
    m_reports_launcher = new ReportsLauncher(m_report_ready_bar, this);
    connect(m_report_bar, &ReportBar::reports_requested, m_reports_launcher, &ReportsLauncher::_show_reports_dialog);
    m_chat_page = new AssistantChatPage(m_report_ready_bar, page);
    connect(m_report_bar, &ReportBar::clear_requested, m_chat_page, &AssistantChatPage::_clear_ai_chat);
    connect(m_chat_page, &AssistantChatPage::code_fill_requested, this, &BillingPanel::code_fill_requested);
    layout->addWidget(m_report_bar);
    layout->addWidget(m_chat_page, 1);
    return page;
}

void BillingPanel::set_database(Database* database)
{
    m_database = database;
    m_config = database ? std::make_unique<BillingConfig>(database->data_dir()) : nullptr;
    m_claim_index.reset();
    if (m_reports_launcher) {
        m_reports_launcher->set_database(database);
        // The assistant, once created on the first question, is to be handed this store too.
        m_chat_page->set_database(database);
    }
    if (m_denials)
        m_denials->set_sources(database, m_config.get());
    if (m_setup)
        m_setup->set_config(m_config.get());
    refresh_pages();
    heal_claim_statuses();
}

void BillingPanel::heal_claim_statuses()
{
    // A posting run ended between writing its postings and the claims' statuses: the two files
    // disagree until the statuses follow the money again.
    if (!m_database || m_database->is_locked_elsewhere() || !m_claim_index)
        return;
    const ClaimStatuses::Changes changes = ClaimStatuses::changes(*m_claim_index, Ledger(m_database->get_postings()));
    if (changes.empty())
        return;
    if (const WriteResult written = m_database->set_claim_statuses(changes); !written)
        std::cout << "Error saving the claims' statuses: " << written.reason << std::endl;
    refresh_pages();
}

void BillingPanel::refresh_if_claims_changed()
{
    if (!m_database || m_database->is_reading_claims() || !isVisible() || m_collapsed)
        return;
    m_database->get_records(); // reloads when claims.json changed on disk
    if (m_claim_index && m_claim_index_revision == m_database->records_revision())
        return;
    refresh_pages();
}

void BillingPanel::refresh_pages()
{
    if (!m_database || m_database->is_reading_claims())
        return;
    const Json& records = m_database->get_records(); // reloads when claims.json changed
    if (!m_claim_index || m_claim_index_revision != m_database->records_revision()) {
        m_claim_index = std::make_unique<ClaimIndex>(records);
        m_claim_index_revision = m_database->records_revision();
    }
    show_overview_on_built_pages();
}

void BillingPanel::show_overview_on_built_pages()
{
    if (!m_claim_index || !m_database)
        return;
    const BillingOverview overview(*m_claim_index, m_database->get_postings(), TimeStamp::now());
    m_dashboard->show_overview(overview);
    if (m_receivables)
        m_receivables->show_overview(overview);
    if (m_payments)
        m_payments->show_overview(overview);
    if (m_denials)
        m_denials->show_overview(overview);
    if (m_work_queue)
        m_work_queue->show_queue(m_database, m_settings);
}

void BillingPanel::_show_import_ack_dialog()
{
    if (!m_database)
        return;
    if (m_database->is_locked_elsewhere()) {
        UserDialogs::warning(this, QStringLiteral("Import Error"),
                             QStringLiteral("Failed to import acknowledgements: the data folder is in use by another "
                                            "process, so the claims' history cannot be written."));
        return;
    }
    AckImportDialog dialog(m_database->data_dir(), this);
    connect(&dialog, &AckImportDialog::acknowledgements_applied, this, &BillingPanel::refresh_pages);
    dialog.browse();
    if (dialog.plan().file_name.empty())
        return; // no file chosen
    dialog.exec();
}

void BillingPanel::_show_import_era_dialog()
{
    Era835ImportDialog dialog(m_database, this);
    // The refresh hangs on the signal and not on the dialog closing, so a dialog closed without
    // posting causes none.
    connect(&dialog, &Era835ImportDialog::payments_posted, this, &BillingPanel::refresh_pages);
    dialog.exec();
}

void BillingPanel::_show_post_payment_dialog()
{
    PostPaymentDialog dialog(m_database, m_config.get(), this);
    connect(&dialog, &PostPaymentDialog::payment_posted, this, &BillingPanel::refresh_pages);
    dialog.exec();
}

void BillingPanel::set_settings(Settings* settings)
{
    m_settings = settings;
    if (m_reports_launcher) {
        m_reports_launcher->set_settings(settings);
        m_chat_page->set_settings(settings);
    }
}

int BillingPanel::current_page() const { return m_pages->currentIndex(); }

QWidget* BillingPanel::page(int index) { return built_page(index); }

void BillingPanel::_switch_tab(int index)
{
    if (index < 0 || index >= m_pages->count())
        return;
    built_page(index);
    m_pages->setCurrentIndex(index);
    for (int i = 0; i < m_tab_buttons.size(); ++i)
        m_tab_buttons[i]->setChecked(i == index);
}

void BillingPanel::on_field_focused(const QString& field_id, const QVariantMap&)
{
    m_focused_field_name = field_id;
    if (m_chat_page)
        m_chat_page->on_field_focused(field_id);
}

void BillingPanel::on_code_filled(const QString& field_id, const QString& text, bool found, bool filled)
{
    if (m_chat_page)
        m_chat_page->on_code_filled(field_id, text, found, filled);
}

void BillingPanel::_toggle_collapse()
{
    const bool collapse = !m_collapsed;
    setMaximumWidth(collapse ? kCollapsedWidth : QWIDGETSIZE_MAX);
    _show_collapsed_look(collapse);
    m_collapsed = collapse;
    emit panel_collapsed(m_collapsed);
    if (!collapse)
        refresh_if_claims_changed(); // figures left until the panel is open again
}

// Changes only what is visible; m_collapsed and the width limit are left to the callers. The
// header stays in both states because it holds the button that opens the panel again.
void BillingPanel::_show_collapsed_look(bool collapsed)
{
    m_collapse_button->setText(collapsed ? kCollapsedGlyph : kOpenGlyph);
    m_tab_bar->setVisible(!collapsed);
    m_pages->setVisible(!collapsed);
    m_title->setVisible(!collapsed);
    m_ribbon->setVisible(collapsed);
    m_header->layout()->setContentsMargins(8, 8, 8, 8);
}

void BillingPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    if (width <= kCollapseThreshold && !m_collapsed) {
        // Dragged narrow: show the ribbon without limiting the width, so dragging back works.
        _show_collapsed_look(true);
        // Unlike _toggle_collapse, this route does not emit panel_collapsed.
        m_collapsed = true;
    } else if (width > kCollapseThreshold && m_collapsed && maximumWidth() > kCollapsedWidth) {
        // Reached when a panel that was dragged narrow is widened again: 80 keeps the ribbon, 81
        // brings the pages back. After a collapse by click the maximum width is 52, so the last
        // condition fails and the panel stays collapsed until it is toggled.
        _show_collapsed_look(false);
        m_collapsed = false;
    }
}

bool BillingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_ribbon || watched == m_vertical_label) && event->type() == QEvent::MouseButtonPress) {
        _toggle_collapse();
        // Consumes the press. If it went on from the caption to the ribbon, the filter would see
        // it a second time and toggle the panel back.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Handles the Refresh button only. The message is kept out of refresh_pages, which the timer also
// reaches and which has to stay silent.
void BillingPanel::_refresh_data()
{
    refresh_pages();
    UserDialogs::info(this, QStringLiteral("Refresh"), QStringLiteral("Data refreshed!"));
}

CMS1500Agent* BillingPanel::_get_agent()
{
    // Created by the chat on the first question, with the store and settings handed over so far.
    built_page(Assistant);
    return m_chat_page->agent();
}

QString BillingPanel::_get_button_style() { return Styles::dark_panel_button(); }
QString BillingPanel::_get_combo_style() { return Styles::dark_panel_combo(); }
QString BillingPanel::_get_table_style() { return Styles::dark_panel_table(); }
