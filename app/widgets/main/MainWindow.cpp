/*
 * Lays out the main window and moves the user between its two pages, the claim form and the
 * database view, beside a billing panel. The child widgets do not call one another from here:
 * their signals come back to this window, which loads claims into the form, marks them in the
 * database view and passes focus and code fills between form and panel. Page switches change the
 * stack, the status text and the highlighted tab together. Steps that would replace or lose the
 * open claim first go through _settle_unsaved_edits(), and a saved claim is remembered until the
 * database page is next shown.
 */
#include "widgets/main/MainWindow.h"
#include "rules/ClaimScrubber.h"
#include "widgets/form/FormWidgetValues.h"
#include "widgets/form/PrintDialog.h"
#include "records/NewClaimPrefill.h"
#include "printing/ClaimBatchPrinter.h"
#include "widgets/form/ScrubResultsDialog.h"

#include "widgets/edi/EDIExportDialog.h"
#include "billing/ClaimHistory.h"

#include "widgets/billing/BillingPanel.h"
#include "widgets/browser/DatabaseView.h"
#include "common/JsonText.h"
#include "common/LogoData.h"
#include "widgets/form/PDFFormView.h"
#include "widgets/main/PatientCreatedDialog.h"
#include "widgets/setup/FormSetupDialog.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"
#include "common/paths.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kHeaderHeight = 95;
constexpr int kCollapsedPanelWidth = BillingPanel::kCollapsedWidth;
constexpr int kRememberPanelAbove = BillingPanel::kCollapseThreshold;

// Callers treat an empty result as a missing member, which is how patient_id_of() and the
// "Unknown" texts make their choice.
QString text_member(const Json& record, const char* key)
{
    return QString::fromStdString(JsonText::member_string(record, key));
}

// Claims name their patient under templateId; imported ones may use template_id.
QString patient_id_of(const Json& claim)
{
    const QString id = text_member(claim, "templateId");
    return id.isEmpty() ? text_member(claim, "template_id") : id;
}

QPushButton* make_button(const QString& text, const QString& style, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(style);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The order of the four calls matters: the signals need the widgets that _setup_ui() creates, and
// show_blank_form() needs the form, the tabs and the status bar. Its message replaces the "Ready"
// set just before.
MainWindow::MainWindow(Database* database, Settings* settings, const QString& app_name, QWidget* parent)
    : QMainWindow(parent)
    , m_database(database)
    , m_settings(settings)
    , m_app_name(app_name)
{
    setWindowTitle(app_name);
    setMinimumSize(1200, 800);
    const QString icon_path = paths::ASSETS_DIR() + QStringLiteral("/app_icon_clean.png");
    if (QFile::exists(icon_path))
        setWindowIcon(QIcon(icon_path));

    _setup_ui();
    _setup_status_bar();
    _connect_signals();
    show_blank_form();
}

MainWindow::~MainWindow() = default;

// ---------------------------------------------------------------------------------------------
// Layout

void MainWindow::_setup_ui()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(_create_header());

    auto* line = new QFrame(central);
    line->setFixedHeight(1);
    line->setStyleSheet(Styles::header_rule());
    layout->addWidget(line);

    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setHandleWidth(5);
    m_splitter->setStyleSheet(Styles::main_splitter());

    auto* left = new QWidget(m_splitter);
    left->setMinimumWidth(400);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    left_layout->setSpacing(0);
    left_layout->addWidget(_create_nav_bar());

    m_stack = new QStackedWidget(left);
    m_database_view = new DatabaseView(m_database, m_stack);
    m_form_view = new PDFFormView(m_database, m_settings, m_stack);
    m_stack->addWidget(m_database_view);
    m_stack->addWidget(m_form_view);
    left_layout->addWidget(m_stack, 1);

    m_billing_panel = new BillingPanel(m_splitter);
    m_billing_panel->set_database(m_database);
    m_billing_panel->set_settings(m_settings);

    m_splitter->addWidget(left);
    m_splitter->addWidget(m_billing_panel);
    // Neither side can be dragged shut by the splitter handle. The panel's narrow state is set in
    // _on_panel_collapsed() instead, which can remember the width to return to.
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    // The form takes any extra width the maximised window adds; the panel keeps its size.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // Relative weights rather than fixed pixels: the splitter shares out its real width in the
    // proportion 1100 to 500.
    m_splitter->setSizes({1100, 500});
    layout->addWidget(m_splitter, 1);

    setCentralWidget(central);
}

QFrame* MainWindow::_create_header()
{
    auto* header = new QFrame(this);
    header->setFixedHeight(kHeaderHeight);
    header->setStyleSheet(Styles::white_frame());
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(20, 6, 20, 6);
    layout->setSpacing(0);

    const QImage logo = logo_image();
    // Without a logo image the header simply starts with the wordmark, with no gap left for the
    // picture.
    if (!logo.isNull()) {
        auto* logo_label = new QLabel(header);
        logo_label->setPixmap(QPixmap::fromImage(logo.scaledToHeight(58, Qt::SmoothTransformation)));
        logo_label->setStyleSheet(Styles::transparent_label());
        layout->addWidget(logo_label, 0, Qt::AlignVCenter);
        layout->addSpacing(15);
    }

    auto* wordmark = new QLabel(header);
    wordmark->setTextFormat(Qt::RichText);
    wordmark->setText(Styles::wordmark_html());
    wordmark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wordmark->setStyleSheet(Styles::wordmark());
    layout->addWidget(wordmark, 0, Qt::AlignVCenter);
    layout->addStretch();

    auto* groups = new QWidget(header);
    groups->setFixedHeight(36);
    auto* groups_layout = new QHBoxLayout(groups);
    groups_layout->setContentsMargins(0, 0, 0, 0);
    groups_layout->setSpacing(0);
    // Both groups sit in the same row, and _set_page_highlight() shows one and hides the other, so
    // the header follows the page.
    groups_layout->addWidget(_create_header_form_group());
    groups_layout->addWidget(_create_header_database_group());
    layout->addWidget(groups, 0, Qt::AlignVCenter);
    return header;
}

// The group is created under the window and moves under the header's row when the caller adds it
// to that layout. The same holds for the database group.
QWidget* MainWindow::_create_header_form_group()
{
    m_header_form_group = new QWidget(this);
    auto* layout = new QHBoxLayout(m_header_form_group);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(6);

    Styles::RedButton edi_look;
    edi_look.padding = QStringLiteral("6px 4px"); // the label fills the fixed 120 px
    m_edi_button = make_button(QStringLiteral("ANSI X12 837P"), Styles::red_gradient_button(edi_look),
                               m_header_form_group);
    m_edi_button->setFixedWidth(120);
    Styles::add_shadow(m_edi_button, 8, 2, 2, 160);
    layout->addWidget(m_edi_button);

    m_form_setup_button = make_button(QStringLiteral("Form Setup"), Styles::white_button(), m_header_form_group);
    m_form_setup_button->setFixedWidth(110);
    Styles::add_shadow(m_form_setup_button, 8, 2, 2, 160);
    layout->addWidget(m_form_setup_button);
    return m_header_form_group;
}

QWidget* MainWindow::_create_header_database_group()
{
    m_header_database_group = new QWidget(this);
    auto* layout = new QHBoxLayout(m_header_database_group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_import_export_button =
        make_button(QStringLiteral("Import/Export Database"), Styles::link_button(), m_header_database_group);
    layout->addWidget(m_import_export_button);
    auto* separator = new QLabel(QStringLiteral("|"), m_header_database_group);
    separator->setStyleSheet(Styles::link_separator());
    layout->addWidget(separator);
    m_backup_button = make_button(QStringLiteral("Backup Data"), Styles::link_button(), m_header_database_group);
    layout->addWidget(m_backup_button);
    // Hidden from the start because the window opens on the form page; _set_page_highlight()
    // brings it out with the database page.
    m_header_database_group->hide();
    return m_header_database_group;
}

QFrame* MainWindow::_create_nav_bar()
{
    auto* bar = new QFrame(this);
    bar->setFixedHeight(kHeaderHeight);
    bar->setStyleSheet(Styles::white_frame());
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(0);

    auto* slot = new QWidget(bar);
    slot->setFixedWidth(120);
    auto* slot_layout = new QHBoxLayout(slot);
    slot_layout->setContentsMargins(0, 0, 10, 0);
    m_new_patient_button = make_button(QStringLiteral("New Patient"), Styles::pink_button(), slot);
    Styles::add_shadow(m_new_patient_button, 12, 3, 3, 180);
    slot_layout->addWidget(m_new_patient_button);
    layout->addWidget(slot);
    layout->addStretch();

    m_back_button = make_button(QStringLiteral("\u25C0"), Styles::nav_arrow_button(), bar);
    m_back_button->setFixedSize(56, 56);
    Styles::add_shadow(m_back_button, 12, 3, 3, 180);
    layout->addWidget(m_back_button);
    layout->addSpacing(30);

    m_form_tab = _create_page_tab(QStringLiteral("1"), QStringLiteral("Create New Record"), 180);
    // Found by the object names given in _create_page_tab(). Both tabs use the same names, so the
    // search has to start at the tab itself and not at the window. The labels are kept because
    // _set_page_highlight() restyles them on each switch.
    m_form_tab_number = m_form_tab->findChild<QLabel*>(QStringLiteral("pageTabNumber"));
    m_form_tab_label = m_form_tab->findChild<QLabel*>(QStringLiteral("pageTabLabel"));
    layout->addWidget(m_form_tab);
    layout->addSpacing(60);

    m_database_tab = _create_page_tab(QStringLiteral("2"), QStringLiteral("Database"), 140);
    m_database_tab_number = m_database_tab->findChild<QLabel*>(QStringLiteral("pageTabNumber"));
    m_database_tab_label = m_database_tab->findChild<QLabel*>(QStringLiteral("pageTabLabel"));
    layout->addWidget(m_database_tab);
    layout->addSpacing(30);

    m_forward_button = make_button(QStringLiteral("\u25B6"), Styles::nav_arrow_button(), bar);
    m_forward_button->setFixedSize(56, 56);
    Styles::add_shadow(m_forward_button, 12, 3, 3, 180);
    layout->addWidget(m_forward_button);
    layout->addStretch();

    m_scrub_button = make_button(QStringLiteral("Scrub Claim"), Styles::pink_button(), bar);
    m_scrub_button->setFixedWidth(120);
    Styles::add_shadow(m_scrub_button, 12, 3, 3, 180);
    layout->addWidget(m_scrub_button);
    return bar;
}

// A frame has no clicked signal, so the tab is made clickable by the event filter installed at the
// end. A press on one of its plain labels is passed up to the frame and reaches the filter as
// well.
QFrame* MainWindow::_create_page_tab(const QString& number, const QString& label, int width)
{
    auto* tab = new QFrame(this);
    tab->setFixedWidth(width);
    tab->setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(2);

    auto* number_label = new QLabel(number, tab);
    // _create_nav_bar() looks the label up by this name; a change on one side only would leave it
    // with a null pointer.
    number_label->setObjectName(QStringLiteral("pageTabNumber"));
    number_label->setFont(QFont(QStringLiteral("Segoe UI"), 24));
    number_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(number_label);

    auto* text_label = new QLabel(label, tab);
    text_label->setObjectName(QStringLiteral("pageTabLabel"));
    text_label->setFont(QFont(QStringLiteral("Segoe UI"), 14));
    text_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(text_label);

    tab->installEventFilter(this);
    return tab;
}

void MainWindow::_setup_status_bar()
{
    statusBar()->setSizeGripEnabled(false);
    statusBar()->showMessage(QStringLiteral("Ready"));
}

// Blocks the window's content while claims are loading and refreshes it afterwards. It needs the
// central widget, so _setup_ui() must have run. A call that does not change the state does
// nothing, so repeated calls add no second label.
void MainWindow::set_store_loading(bool loading)
{
    if (loading == is_store_loading())
        return;
    // The status bar lies outside the central widget, so the loading text stays readable while
    // pages and panel take no input.
    centralWidget()->setEnabled(!loading);
    if (loading) {
        m_store_loading = new QLabel(QStringLiteral("Loading claims…"), statusBar());
        statusBar()->addPermanentWidget(m_store_loading);
        return;
    }
    statusBar()->removeWidget(m_store_loading);
    // removeWidget() only hides the label and does not delete it. The pointer is cleared next so
    // that no deleted label is kept.
    delete m_store_loading;
    m_store_loading = nullptr;
    // The page may have been drawn before the claims were there, so it is read again now.
    m_database_view->refresh();
    // The panel's figures are worked out when it is shown (its watch looks once a second).
    if (m_billing_panel->isVisible() && !m_billing_panel->is_collapsed())
        m_billing_panel->refresh_pages();
}

// Runs once, after all the widgets exist. record_saved has two receivers here, called in the order
// they are connected: first on_claim_saved(), then the line in the claim's history.
void MainWindow::_connect_signals()
{
    connect(m_new_patient_button, &QPushButton::clicked, this, &MainWindow::_on_new_patient);
    // The arrows do not step through a history: back always means the form page and forward the
    // database page.
    connect(m_back_button, &QPushButton::clicked, this, &MainWindow::_nav_to_form);
    connect(m_forward_button, &QPushButton::clicked, this, &MainWindow::_nav_to_database);
    connect(m_scrub_button, &QPushButton::clicked, this, &MainWindow::_run_claim_scrubber);
    connect(m_edi_button, &QPushButton::clicked, this, &MainWindow::_open_837p_dialog);
    connect(m_form_setup_button, &QPushButton::clicked, this, &MainWindow::_open_form_setup);
    connect(m_import_export_button, &QPushButton::clicked, m_database_view,
            &DatabaseView::_show_import_export_dialog);
    connect(m_backup_button, &QPushButton::clicked, m_database_view, &DatabaseView::_backup_data);

    // Only sets a flag. The next new_claim() uses it up and then shows the "patient created"
    // notice.
    connect(m_database_view, &DatabaseView::patient_created, this, [this] { m_new_patient_pending = true; });
    // The signal carries only an id, so the patient is read from the database. Without a database,
    // or when the id is not found, nothing happens.
    connect(m_database_view, &DatabaseView::new_record_requested, this, [this](const QString& patient_id) {
        if (auto patient = m_database ? m_database->get_template(patient_id.toStdString()) : std::nullopt)
            new_claim(*patient);
    });
    connect(m_database_view, &DatabaseView::print_claims_requested, this, &MainWindow::print_claims);
    // As above, an id that is not found leaves the open form untouched.
    connect(m_database_view, &DatabaseView::record_selected, this, [this](const QString& claim_id) {
        if (auto claim = m_database ? m_database->get_record(claim_id.toStdString()) : std::nullopt)
            open_claim(*claim);
    });

    connect(m_form_view, &PDFFormView::record_saved, this,
            [this](const QString& claim) { on_claim_saved(DatabaseView::record_from_payload(claim)); });
    connect(m_form_view, &PDFFormView::field_focused, this, &MainWindow::_relay_field_focus);
    // A patient created by saving the blank form is named on the form at once.
    connect(m_form_view, &PDFFormView::template_saved, this, [this](const QString& patient) {
        const Json record = DatabaseView::record_from_payload(patient);
        m_form_view->show_patient_name(DatabaseView::_clean_display_name(text_member(record, "name")));
    });
    connect(m_form_view, &PDFFormView::print_requested, this, &MainWindow::_open_print_dialog);

    connect(m_billing_panel, &BillingPanel::panel_collapsed, this, &MainWindow::_on_panel_collapsed);
    connect(m_billing_panel, &BillingPanel::code_fill_requested, this, &MainWindow::_fill_code_into_form);
    // "Correct Claim" / "Void Claim" of the work queue: the claim opens with Box 22 naming the
    // payer's claim it replaces or voids.
    connect(m_billing_panel, &BillingPanel::claim_correction_requested, this,
            [this](const QString& claim_id, const QString& frequency, const QString& original_reference) {
                // An object holding just the id is enough, because open_claim() reads the stored
                // record by that id. It reports nothing back, so the next line compares ids to see
                // whether the claim is really on the form before Box 22 is filled.
                open_claim(Json{{"id", claim_id.toStdString()}});
                if (text_member(m_form_view->current_record(), "id") != claim_id)
                    return; // not opened (patient missing, edits kept)
                m_form_view->set_field_value(QStringLiteral("page1_0_22_medicaid_resubmission_code"), frequency);
                m_form_view->set_field_value(QStringLiteral("page1_0_22_medicaid_resubmission_original_ref_number"),
                                             original_reference);
            });
    // Every save is a line of the claim's history.
    connect(m_form_view, &PDFFormView::record_saved, this, [this](const QString& claim) {
        const Json record = DatabaseView::record_from_payload(claim);
        if (m_database)
            ClaimHistory::record(m_database->data_dir(), text_member(record, "id").toStdString(), "saved",
                                 "Saved as " + text_member(record, "name").toStdString());
    });
}

// ---------------------------------------------------------------------------------------------
// Page switching

int MainWindow::current_page() const
{
    return m_stack->currentWidget() == m_form_view ? kFormPage : kDatabasePage;
}

// isHidden() tells whether the group itself was hidden. isVisible() would also be false while the
// window has not been shown yet, and would give the wrong answer then.
bool MainWindow::form_buttons_shown() const { return !m_header_form_group->isHidden(); }
bool MainWindow::database_links_shown() const { return !m_header_database_group->isHidden(); }

// Changes only the tabs' look and the header's buttons, not the page. Callers switch the stack
// themselves and pass the page that goes with it.
void MainWindow::_set_page_highlight(int page)
{
    const bool form = page == kFormPage;
    m_form_tab_number->setStyleSheet(Styles::page_tab_number(form));
    m_form_tab_label->setStyleSheet(Styles::page_tab_label(form));
    m_database_tab_number->setStyleSheet(Styles::page_tab_number(!form));
    m_database_tab_label->setStyleSheet(Styles::page_tab_label(!form));
    m_header_form_group->setVisible(form);
    m_header_database_group->setVisible(!form);
    m_highlighted_page = page;
}

// A modal dialog or a second switch may run before the layout settles; this pass makes the
// highlight match whatever page is current by then.
void MainWindow::_schedule_highlight_resync()
{
    // The page is asked for when the timer fires, not now, so a switch made in between is taken
    // into account. With the window as context, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(kHighlightResyncMs, this, [this] { _set_page_highlight(current_page()); });
}

// Replaces whatever is on the form without asking about unsaved edits, so a caller that may have
// some must settle them first, as _on_new_patient() does.
void MainWindow::show_blank_form()
{
    _schedule_highlight_resync();
    m_form_view->load_form(PDFFormView::blank_patient());
    m_form_view->set_startup_mode();
    m_form_view->show_patient_name(QString());
    m_stack->setCurrentWidget(m_form_view);
    statusBar()->showMessage(QStringLiteral("CMS-1500 Form Ready"));
    _set_page_highlight(kFormPage);
    _show_form_step();
}

// Reads the form's current record, so it has to be called after the form was loaded or the claim
// saved, not before.
void MainWindow::_show_form_step()
{
    // Page 1 says what the clerk is doing: a saved claim open is being edited.
    const bool editing = m_form_view->current_record().is_object();
    m_form_tab_label->setText(editing ? QStringLiteral("Edit Record") : QStringLiteral("Create New Record"));
    // A tool tip is shown as markup when it looks like markup: the claim's name is escaped in one.
    m_form_tab->setToolTip(editing ? QStringLiteral("<qt>Editing the saved claim '%1'</qt>")
                                         .arg(text_member(m_form_view->current_record(), "name").toHtmlEscaped())
                                   : QStringLiteral("A new claim: saving adds it"));
}

// Covers two cases. Initial values without a claim start a new claim for the patient, either on
// top of the blank start-up form or on a freshly loaded one. Anything else loads the patient and
// the claim as they are. Unsaved edits are the caller's concern.
void MainWindow::show_pdf_form(const Json& patient, const Json& claim, const Json& initial_values,
                               bool announce_new_patient)
{
    _schedule_highlight_resync();
    const bool has_initial_values = initial_values.is_object() && !initial_values.empty();
    if (has_initial_values && claim.is_null()) {
        // Typing done on the blank start-up form is kept: only the patient is attached.
        const bool keeps_typing = m_form_view->is_blank_form() && !m_form_view->field_widgets().empty();
        // Taken before any field is filled, because the values set below could themselves count as
        // changes.
        const bool typed_nothing = !m_form_view->has_unsaved_changes();
        if (keeps_typing)
            m_form_view->set_current_template(patient);
        else
            m_form_view->load_form(patient);
        // A value that is not a string empties its field.
        for (const auto& [field_id, value] : initial_values.items())
            m_form_view->set_field_value(QString::fromStdString(field_id),
                                         value.is_string() ? QString::fromStdString(value.get<std::string>())
                                                           : QString());
        // The pre-filled Box 2 of a fresh claim is no edit of the clerk's.
        if (!keeps_typing || typed_nothing)
            m_form_view->mark_unchanged();
    } else {
        // Also the way of a stored claim: open_claim() passes a record, so claim is not null and
        // the form is loaded from it.
        m_form_view->load_form(patient, claim);
    }

    m_stack->setCurrentWidget(m_form_view);
    const QString name = text_member(patient, "name");
    statusBar()->showMessage(QStringLiteral("Editing: ") + (name.isEmpty() ? QStringLiteral("Unknown") : name));
    _set_page_highlight(kFormPage);
    _show_form_step();

    // Comes last, so the notice opens over the form already showing the new patient.
    if (announce_new_patient)
        _show_patient_created_notice();
}

// Shows the database page in one of two ways. After a save it goes to the saved claim; otherwise
// it opens up the patient of the active claim, if there is one. The form is only hidden, so its
// unsaved edits stay and no question is asked.
void MainWindow::show_database_view()
{
    _schedule_highlight_resync();
    if (!m_last_saved_record.is_null()) {
        // Takes the record and clears the member in one step, so the jump to a saved claim happens
        // once. A second visit without a new save follows the other branch.
        const Json saved = std::exchange(m_last_saved_record, Json());
        const QString patient_id = patient_id_of(saved);
        const QString claim_id = text_member(saved, "id");
        if (!patient_id.isEmpty() && !claim_id.isEmpty()) {
            // Expands the patient, marks the claim active and highlighted, sets the scroll
            // targets, refreshes and scrolls to it once the page has been laid out.
            m_database_view->show_saved_claim(patient_id, claim_id);
        } else {
            m_database_view->refresh();
        }
        m_stack->setCurrentWidget(m_database_view);
    } else {
        const QString active_id = m_database_view->active_record_id();
        if (!active_id.isEmpty() && m_database) {
            // The view knows only the active claim's id, so the claims are searched for the
            // patient it belongs to. If none matches, the expanded patient stays as it was.
            for (const auto& claim : m_database->get_records()) {
                if (text_member(claim, "id") == active_id) {
                    m_database_view->set_expanded_template_id(patient_id_of(claim));
                    break;
                }
            }
        }
        // Must follow set_expanded_template_id(), so that the refreshed list is built with that
        // patient open.
        m_database_view->refresh();
        m_stack->setCurrentWidget(m_database_view);
    }
    statusBar()->showMessage(QStringLiteral("Database View"));
    _set_page_highlight(kDatabasePage);
}

// Already on the form, only the highlight is set again. A form that has a patient is brought back
// as it was left, edits included. Only a form without a patient is replaced by a blank one.
void MainWindow::_nav_to_form()
{
    if (current_page() == kFormPage) {
        _set_page_highlight(kFormPage);
    } else if (!m_form_view->current_template().is_null()) {
        m_stack->setCurrentWidget(m_form_view);
        _show_form_status();
        _set_page_highlight(kFormPage);
    } else {
        show_blank_form();
    }
}

void MainWindow::_nav_to_database()
{
    show_database_view();
    _set_page_highlight(kDatabasePage);
}

// Handles presses on the two tabs, with whichever mouse button. Returning true ends the event
// there; everything else goes on to the base class, without which the window would lose its normal
// event handling.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_form_tab) {
            _nav_to_form();
            return true;
        }
        if (watched == m_database_tab) {
            _nav_to_database();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Claims and patients

void MainWindow::_show_form_status()
{
    if (m_form_view->is_blank_form()) {
        statusBar()->showMessage(QStringLiteral("CMS-1500 Form Ready"));
        return;
    }
    const QString name = text_member(m_form_view->current_template(), "name");
    statusBar()->showMessage(QStringLiteral("Editing: ") + (name.isEmpty() ? QStringLiteral("Unknown") : name));
}

// Returns true when the caller may go on: there was nothing to save, the edits were discarded, or
// they were saved. False means stop, after a cancel or a failed save. Discard does not reset the
// form; the edits disappear when the caller replaces the form or closes the window.
bool MainWindow::_settle_unsaved_edits()
{
    if (!m_form_view->has_unsaved_changes())
        return true;
    // The answer is the position in the list of choices, 0 for Save and 1 for Discard, so changing
    // the order of the list changes the test below. No value means that none was chosen.
    const std::optional<int> answer =
        UserDialogs::instance().choose(this, QStringLiteral("Unsaved Changes"),
                                       QStringLiteral("Save changes to the open claim?"),
                                       {QStringLiteral("Save"), QStringLiteral("Discard")});
    if (!answer)
        return false; // Cancel: stay with the open claim
    if (*answer == 1)
        return true;
    // The result of the save is passed on, so a claim that could not be saved stays open instead
    // of being replaced.
    return m_form_view->_update_record();
}

// The form is emptied and the database view loses its active claim and open patient before the new
// patient is asked for, so nothing of the previous claim stays marked.
void MainWindow::_on_new_patient()
{
    if (!_settle_unsaved_edits())
        return;
    show_blank_form();
    m_form_view->show_patient_name(QString());
    m_database_view->set_active_record_id(QString());
    m_database_view->set_expanded_template_id(QString());
    // Cleared before create_new_patient(), so a flag left over from before cannot announce the
    // wrong patient. The view's patient_created signal sets it again.
    m_new_patient_pending = false;
    m_database_view->create_new_patient();
}

// Starts a claim for a patient in two steps: show_pdf_form() attaches the patient and fills in the
// name, then prefill() adds values drawn from the patient's stored claims, the practice details
// and today's date.
void MainWindow::new_claim(const Json& patient)
{
    // A blank start-up form keeps what was typed on it; any other form is replaced.
    if (!m_form_view->is_blank_form() && !_settle_unsaved_edits())
        return;
    // Read and reset together, so the notice appears for the first claim of a new patient and not
    // for the next one. It comes after the question above, so a cancelled start leaves the flag
    // alone.
    const bool announce = std::exchange(m_new_patient_pending, false);
    m_database_view->set_active_record_id(QString());
    const QString display_name = DatabaseView::_clean_display_name(text_member(patient, "name"));
    m_form_view->show_patient_name(display_name);
    Json initial = Json::object();
    initial["_2_patient_s_name"] = display_name.toStdString();
    // nullptr becomes a null claim, which, with the initial values, selects the new-claim branch
    // of show_pdf_form().
    show_pdf_form(patient, nullptr, initial, announce);
    // The notice is opened without waiting for it to close, so these values are filled in straight
    // away. Without a database there are no earlier claims to draw on and the step is left out.
    if (m_database)
        m_form_view->prefill(NewClaimPrefill::values(m_database->get_records(text_member(patient, "id").toStdString()),
                                                     PracticeDetails::from_settings(m_settings ? m_settings->get("practice") : Json()),
                                                     QDate::currentDate()));
}

// The claim passed in may be out of date or hold just an id, so the stored record is preferred
// when there is one. If the patient cannot be found, the form and the marks in the database view
// stay as they are.
void MainWindow::open_claim(const Json& claim)
{
    Json current = claim;
    const QString claim_id = text_member(claim, "id");
    if (m_database && !claim_id.isEmpty()) {
        if (auto stored = m_database->get_record(claim_id.toStdString()))
            current = *stored;
    }

    std::optional<Json> patient;
    const QString patient_id = patient_id_of(current);
    if (m_database && !patient_id.isEmpty())
        patient = m_database->get_template(patient_id.toStdString());
    // Checked before the unsaved edits are settled, so the user is not asked to save or discard
    // for a claim that cannot be opened.
    if (!patient) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Patient not found for this claim"));
        return;
    }
    if (!_settle_unsaved_edits())
        return;

    // Set after the edits are settled, because a save runs through on_claim_saved(), which marks
    // the saved claim as the active one. The other way round, that mark would replace this one.
    m_database_view->set_active_record_id(text_member(current, "id"));
    m_database_view->set_expanded_template_id(patient_id);
    m_form_view->show_patient_name(DatabaseView::_clean_display_name(text_member(*patient, "name")));
    show_pdf_form(*patient, current);
}

// The form page stays in front after a save. The record is only kept, and show_database_view()
// uses it at the next visit to go to this claim.
void MainWindow::on_claim_saved(const Json& claim)
{
    m_last_saved_record = claim;
    _show_form_step();
    m_database_view->set_active_record_id(text_member(claim, "id"));
    // A claim without a patient id leaves the patient now open in the list as it is.
    const QString patient_id = patient_id_of(claim);
    if (!patient_id.isEmpty())
        m_database_view->set_expanded_template_id(patient_id);
    statusBar()->showMessage(QStringLiteral("Claim '") + text_member(claim, "name") + QStringLiteral("' saved"));
}

void MainWindow::_show_patient_created_notice()
{
    // Opened window-modal without a nested event loop; it deletes itself when closed.
    auto* notice = new PatientCreatedDialog(this);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->open();
}

// ---------------------------------------------------------------------------------------------
// Billing panel and focus relay

void MainWindow::_on_panel_collapsed(bool collapsed)
{
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() < 2)
        return;
    if (collapsed) {
        // A panel already dragged narrow is not remembered, as opening it would then bring back a
        // narrow strip. The last larger width is used instead.
        if (sizes[1] > kRememberPanelAbove)
            m_last_panel_width = sizes[1];
        m_splitter->setSizes({sizes[0] + sizes[1] - kCollapsedPanelWidth, kCollapsedPanelWidth});
    } else {
        const int total = sizes[0] + sizes[1];
        m_splitter->setSizes({total - m_last_panel_width, m_last_panel_width});
    }
}

// The widget travels as a QObject pointer inside the map, so a receiver has to read it back as
// that type. The map does not own it.
void MainWindow::_relay_field_focus(const QString& field_id, QWidget* widget)
{
    QVariantMap info;
    info.insert(QStringLiteral("widget"), QVariant::fromValue(static_cast<QObject*>(widget)));
    m_billing_panel->on_field_focused(field_id, info);
}

// Turns the form's answer into two flags for the panel: whether the field exists and whether it
// was filled. Filled gives true and true, NoSuchField gives false and false, and any other answer
// gives true and false, a field that is there but did not take the code.
void MainWindow::_fill_code_into_form(const QString& field_id, const QString& text)
{
    const PDFFormView::FieldFill fill = m_form_view->fill_field(field_id, text);
    m_billing_panel->on_code_filled(field_id, text, fill != PDFFormView::FieldFill::NoSuchField,
                                    fill == PDFFormView::FieldFill::Filled);
}

// ---------------------------------------------------------------------------------------------
// Buttons whose dialogs are not part of this build yet. Each says so in the status bar rather
// than pretending to work.

void MainWindow::_run_claim_scrubber()
{
    // Checks what the inputs hold now, so unsaved edits are included and nothing needs saving
    // first.
    const ScrubResult result = ClaimScrubber::validate(FormWidgetValues::scrub_values(m_form_view->field_widgets()));
    ScrubResultsDialog dialog(result, this);
    dialog.exec();
}

void MainWindow::_open_837p_dialog()
{
    // An export of the stored claims (and the "Submitted" mark it leaves) must not pass over
    // edits the user sees on the open claim: they are saved or discarded first.
    if (m_form_view->current_record().is_object() && !_settle_unsaved_edits())
        return;
    // The dialog receives the form's current claim data and patient; a failure while
    // gathering either leaves it empty and the dialog opens all the same.
    Json claim_data = Json::object();
    Json patient = Json::object();
    // Each part has its own try block, so a failure while reading the form's data does not cost
    // the dialog the patient.
    try {
        claim_data = m_form_view->_get_form_data();
    } catch (const std::exception&) {
        claim_data = Json::object();
    }
    try {
        if (m_form_view->current_template().is_object())
            patient = m_form_view->current_template();
    } catch (const std::exception&) {
        patient = Json::object();
    }
    EDIExportDialog dialog(this, claim_data, patient, m_settings, m_database);
    dialog.exec();
}

void MainWindow::_open_form_setup()
{
    FormSetupDialog dialog(m_database, m_settings, this);
    // exec() waits until the dialog is closed. The code lists are refreshed below whatever the
    // result, while the look of the fields is applied only after an accepted dialog.
    const bool saved = dialog.exec() == QDialog::Accepted;
    // Codes added or changed in the dialog are offered by the open form at once, and saved
    // field defaults redraw the open form's inputs.
    m_form_view->refresh_code_completion();
    if (saved)
        m_form_view->apply_field_look();
}

void MainWindow::ask_for_missing_practice_details()
{
    // Without settings there is nowhere to keep the details, and once they are no longer empty the
    // question is not asked. A "no" is not remembered here, so the next call asks again.
    if (!m_settings || !PracticeDetails::from_settings(m_settings->get("practice")).is_empty())
        return;
    if (UserDialogs::ask(this, QStringLiteral("Practice Details"),
                         QStringLiteral("Your practice's details are not set yet.\n\nEnter the practice's name, "
                                        "address, phone, NPI, tax ID and taxonomy now? New claims take Boxes 25 "
                                        "and 31-33 from them, and reports print them in their headers."),
                         true))
        _open_form_setup();
}

// Prints several stored claims as one job on a printer chosen from a list. It reads from the
// database and not from the form, so edits not yet saved on an open claim are not part of it.
void MainWindow::print_claims(const QStringList& claim_ids)
{
    if (!m_database || !m_settings || claim_ids.isEmpty())
        return;
    const QStringList printers = TextLayerPrinter::printer_names();
    if (printers.isEmpty()) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Could not start print job: no printer is installed."));
        return;
    }
    const std::optional<int> chosen = UserDialogs::instance().choose(
        this, QStringLiteral("Print Claims"),
        QStringLiteral("Print %1 claim(s) onto pre-printed forms as one job, in the order chosen, on:").arg(claim_ids.size()),
        printers);
    // The answer is used as an index into the printer list, so its range is checked as well as a
    // cancel.
    if (!chosen || *chosen < 0 || *chosen >= printers.size())
        return;
    const QString printer = printers[*chosen];
    const ClaimBatchPrinter::Outcome outcome = ClaimBatchPrinter::print(
        *m_database, *m_settings, claim_ids, printer, QString());
    if (outcome.status != TextLayerPrinter::Status::Sent) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Could not start print job.\n") + outcome.error);
        return;
    }
    // The job has already gone to the printer at this point. A failure to mark the claims is
    // therefore reported as a warning about the marks, not as a failed print, which might lead to
    // printing the forms twice.
    if (!outcome.mark_error.isEmpty())
        UserDialogs::warning(this, QStringLiteral("Printed"),
                             QStringLiteral("Sent %1 forms to %2, but the claims could not be marked printed: %3")
                                 .arg(outcome.forms)
                                 .arg(printer, outcome.mark_error));
    else
        UserDialogs::info(this, QStringLiteral("Printed"),
                          QStringLiteral("Sent %1 forms to %2 as one job.").arg(outcome.forms).arg(printer));
    // Done whether or not the marking worked, so the list shows what is now stored.
    m_database_view->refresh();
}

void MainWindow::_open_print_dialog()
{
    const Json& record = m_form_view->current_record();
    // Stays empty for a claim without a record or a name; the dialog then uses its own default
    // name.
    QString claim_name;
    if (record.is_object() && record.contains("name") && record["name"].is_string())
        claim_name = QString::fromStdString(record["name"].get<std::string>());
    PrintDialog dialog(this, m_form_view->_get_form_data(), m_form_view->field_widgets(), m_form_view->scene(),
                       m_settings, claim_name);
    // Has to come before exec(), since saving a PDF fails while the path is empty.
    dialog.set_blank_form(m_form_view->form_pdf_path());
    // The dialog closes itself once the claim went to the printer or into a PDF.
    if (dialog.exec() == QDialog::Accepted && m_database)
        ClaimHistory::record(m_database->data_dir(), text_member(record, "id").toStdString(), "printed",
                             "Printed, or saved as a PDF");
}

// ---------------------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!_settle_unsaved_edits()) {
        event->ignore();
        return;
    }
    if (m_settings) {
        const WriteResult written = m_settings->save();
        // A failed write of the settings is reported but does not hold the window open; the event
        // is accepted all the same.
        if (!written)
            UserDialogs::critical(this, QStringLiteral("Error"),
                                  QStringLiteral("Your settings could not be saved: ") +
                                      QString::fromStdString(written.reason));
    }
    event->accept();
}
