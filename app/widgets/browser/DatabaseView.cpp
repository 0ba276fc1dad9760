/*
 * Shows the patients as a sorted, searchable list in which at most one is open with a table of
 * claims, and carries out the user's actions on them. The open patient, sort order, search text
 * and highlighted claim are held in members; an action changes these or the database and then
 * calls refresh, which throws the list away and builds it anew. Because this deletes the row,
 * header or table that was clicked, such actions are queued or started by a zero timer. Scrolling
 * waits on timers too, since positions are known only after layout. Import, export and backup hand
 * the file work to StoreTransfer.
 */
#include "widgets/browser/DatabaseView.h"

#include "widgets/browser/ClaimHistoryView.h"

#include "widgets/common/Styles.h"
#include "widgets/common/UserFolders.h"
#include "widgets/browser/NewPatientDialog.h"
#include "widgets/browser/ClaimsTable.h"
#include "widgets/browser/PatientRowWidget.h"
#include "widgets/common/UserDialogs.h"

#include "claim/TemplateRule.h"
#include "common/JsonText.h"
#include "form/ClaimCellLookup.h"
#include "form/ClaimColumns.h"
#include "form/FieldCatalogue.h"
#include "form/FieldId.h"
#include "form/FormFieldExtractor.h"
#include "store/Database.h"
#include "store/StoreTransfer.h"
#include "records/NewPatientRecord.h"
#include "records/PatientDisplayName.h"
#include "records/ClaimRowSummary.h"
#include "form/BlankForm.h"
#include "common/TimeStamp.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>
#include <unordered_map>

namespace {

constexpr int kRowsPerBlock = 50;


QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ss(const QString& text)
{
    return text.toStdString();
}

std::string text_member(const Json& record, const char* key)
{
    return JsonText::member_as_written(record, key);
}

bool is_template_claim(const Json& claim) { return TemplateRule::is_template(claim); }

QFont segoe(int point_size, bool bold = false)
{
    QFont font(QStringLiteral("Segoe UI"), point_size);
    font.setBold(bold);
    return font;
}

// The label is made without a parent; the layout it is added to gives it one, and with it an
// owner.
QWidget* centred_notice_line(const QString& text, const QFont& font, const QString& colour, int top_margin = 0)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(Styles::notice_line(colour, top_margin));
    return label;
}

} // namespace

DatabaseView::DatabaseView(Database* database, QWidget* parent)
    : QWidget(parent)
    , m_db(database)
{
    // The widgets must exist first: refresh reads the search box and fills the list layout made
    // here.
    build_ui();
    refresh();
}

DatabaseView::~DatabaseView() = default;

// ---- construction ------------------------------------------------------------------------

void DatabaseView::build_ui()
{
    // Backgrounds come from palettes rather than a style sheet on the view: a sheet here would
    // be consulted for every one of the thousands of patient rows below it.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor("#f5f5f5"));
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);

    auto* sort_bar = new QFrame(this);
    sort_bar->setObjectName(QStringLiteral("sortBar"));
    sort_bar->setFixedHeight(28);
    sort_bar->setStyleSheet(Styles::sort_bar());
    auto* sort_layout = new QHBoxLayout(sort_bar);
    sort_layout->setContentsMargins(12, 0, 12, 0);
    m_sort_label = new QLabel(QStringLiteral("Patient Name  ▲"), sort_bar);
    m_sort_label->setObjectName(QStringLiteral("sortLabel"));
    m_sort_label->setStyleSheet(Styles::sort_label());
    m_sort_label->setCursor(Qt::PointingHandCursor);
    m_sort_label->setToolTip(QStringLiteral("Click to sort patients A→Z / Z→A"));
    // A QLabel has no click signal, so eventFilter catches the mouse release on it and calls
    // _toggle_sort.
    m_sort_label->installEventFilter(this);
    sort_layout->addWidget(m_sort_label);
    sort_layout->addStretch();
    m_search = new QLineEdit(sort_bar);
    m_search->setObjectName(QStringLiteral("browserSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search name, account, claim, date of service"));
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(320);
    m_search->setStyleSheet(Styles::browser_search());
    // Rebuilds at each change of the text, including the clear button, so the list follows the
    // typing.
    connect(m_search, &QLineEdit::textChanged, this, &DatabaseView::refresh);
    sort_layout->addWidget(m_search);
    layout->addWidget(sort_bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("patientScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->verticalScrollBar()->setStyleSheet(Styles::browser_scroll_bars());
    m_scroll->horizontalScrollBar()->setStyleSheet(Styles::browser_scroll_bars());
    m_scroll->viewport()->setAutoFillBackground(true);
    m_scroll->viewport()->setPalette(background);

    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("patientList"));
    m_list->setAutoFillBackground(true);
    m_list->setPalette(background);
    m_list_layout = new QVBoxLayout(m_list);
    m_list_layout->setContentsMargins(0, 0, 0, 0);
    m_list_layout->setSpacing(0);
    m_scroll->setWidget(m_list);
    // Lets eventFilter see the list change size, upon which it scrolls to the end again while a
    // claim is active.
    m_list->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    m_history = new ClaimHistoryView(this);
    layout->addWidget(m_history);
}

// ---- refresh -----------------------------------------------------------------------------

void DatabaseView::refresh()
{
    if (m_db && m_db->is_reading_claims())
        return; // the main window refreshes the list once the claims are in
    // Refresh runs from signals and timers, and an exception must not pass through Qt's event
    // loop; it is logged here and the list stays as far as it was built.
    try {
        rebuild_list();
    } catch (const std::exception& e) {
        std::cout << "Error in refresh: " << e.what() << std::endl;
    }
}

// Deletes every row and section at once, not later. Code running inside a signal of one of those
// widgets must therefore reach this through a queued call. The section pointer and its patient id
// are dropped first, so nothing finds a deleted section through them.
void DatabaseView::clear_list()
{
    m_section = nullptr;
    m_section_patient_id.clear();
    m_list->setUpdatesEnabled(false);
    while (QLayoutItem* item = m_list_layout->takeAt(0)) {
        // A stretch has no widget and gives null here, which delete accepts; the layout item
        // itself belongs to the caller after takeAt.
        delete item->widget();
        delete item;
    }
    m_list->setUpdatesEnabled(true);
}

// Works in passes: collect names for the search, count and filter the claims, choose and sort the
// patients, then create widgets. With a patient open, the list starts shortly above that patient,
// so not each patient has a row.
void DatabaseView::rebuild_list()
{
    clear_list();

    // The search (patient name, account number, claim name or number, date of service) keeps
    // the patients it finds, and of the open patient the claims it finds.
    const QString query = m_search ? m_search->text().trimmed() : QString();
    // Filled only for a search, as name_of is asked only then; lets a claim be matched by its
    // patient's name.
    std::unordered_map<std::string, QString> names;
    if (!query.isEmpty())
        for (const Json& patient : m_db->get_templates())
            names[text_member(patient, "id")] = _clean_display_name(qs(text_member(patient, "name")));
    std::unordered_map<std::string, bool> found; // patient id -> a claim of theirs answers the search
    auto name_of = [&names](const std::string& id) {
        const auto it = names.find(id);
        return it == names.end() ? QString() : it->second;
    };

    // One pass over the claims gives every patient's count and the open patient's claims.
    std::unordered_map<std::string, int> counts;
    Json open_claims = Json::array();
    // Fixed for the whole pass: the open patient may change further down, but the claims are
    // collected for this one.
    std::string expanded = ss(m_expanded_template_id);
    {
        const Json& claims = m_db->get_records();
        counts.reserve(claims.size());
        for (const Json& claim : claims) {
            if (!claim.is_object())
                continue;
            const std::string owner = text_member(claim, "templateId");
            const std::string alias = text_member(claim, "template_id");
            // A claim can name its patient under either key. With both set to "p1" it counts once
            // for p1; with "p1" and "p2" it counts once for each.
            if (!owner.empty())
                ++counts[owner];
            if (!alias.empty() && alias != owner)
                ++counts[alias];
            // For the search the claim belongs to one patient: templateId if it is set, otherwise
            // template_id.
            const std::string patient_id = owner.empty() ? alias : owner;
            // A match on the patient's name keeps all of that patient's claims; otherwise the
            // claim itself has to match. Without a search everything is wanted.
            const bool wanted = query.isEmpty() || name_of(patient_id).contains(query, Qt::CaseInsensitive) ||
                ClaimRowSummary::matches(claim, QString(), query);
            if (!query.isEmpty() && wanted)
                found[patient_id] = true;
            if (!expanded.empty() && (owner == expanded || alias == expanded) && wanted)
                open_claims.push_back(claim);
        }
    }

    const Json& patients = m_db->get_templates();
    struct Entry {
        // Points into the patients array, which must stay unchanged until the section of the open
        // patient has been built from it.
        const Json* patient;
        QString id;
        QString display_name;
        QString sort_key;
    };
    std::vector<Entry> entries;
    entries.reserve(patients.size());
    for (const Json& patient : patients) {
        if (!patient.is_object())
            continue;
        Entry entry{&patient, qs(text_member(patient, "id")), _clean_display_name(qs(text_member(patient, "name"))),
                    QString()};
        // A patient stays if the name matches or if one of their claims did in the pass above.
        if (!query.isEmpty() && !entry.display_name.contains(query, Qt::CaseInsensitive) && !found.count(ss(entry.id)))
            continue;
        // Lower case makes the order ignore capitals, so "adams" and "Adams" sort as equals.
        entry.sort_key = entry.display_name.toLower();
        entries.push_back(std::move(entry));
    }

    if (entries.empty()) {
        if (query.isEmpty())
            show_empty_notice();
        else
            show_no_match_notice(query);
        return;
    }
    // A search that finds one patient opens that patient.
    if (!query.isEmpty() && entries.size() == 1 && m_expanded_template_id != entries.front().id) {
        m_expanded_template_id = entries.front().id;
        // The claims above were collected for the patient that was open before, so a second pass
        // is needed to fill this section. In that pass the ids already agree, and no further one
        // is started from here.
        QTimer::singleShot(0, this, &DatabaseView::refresh);
    }

    // Descending swaps the operands instead of negating the result, which would break the strict
    // ordering the sort demands. Patients with equal names stay in stored order both ways.
    std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        return m_sort_ascending ? a.sort_key < b.sort_key : b.sort_key < a.sort_key;
    });

    int open_at = -1;
    if (!m_expanded_template_id.isEmpty()) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].id == m_expanded_template_id) {
                open_at = static_cast<int>(i);
                break;
            }
        // The open patient was deleted or filtered out by the search; forgetting the id makes the
        // list show all rows again.
        if (open_at < 0)
            m_expanded_template_id.clear();
    }

    auto count_of = [&counts](const QString& id) {
        auto it = counts.find(ss(id));
        return it == counts.end() ? 0 : it->second;
    };
    // Rows go into blocks of a few dozen: Qt works out overlaps among sibling widgets, which
    // costs the square of their number when thousands of rows share one parent.
    QVBoxLayout* block = nullptr;
    int in_block = 0;
    auto add_row = [&](const Entry& entry) {
        // Starts a new block at the first row, after every fiftieth, and after the open section:
        // 120 patients with none open give blocks of 50, 50 and 20.
        if (!block || in_block == kRowsPerBlock) {
            auto* holder = new QWidget(m_list);
            holder->setObjectName(QStringLiteral("patientRowBlock"));
            holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            block = new QVBoxLayout(holder);
            block->setContentsMargins(0, 0, 0, 0);
            block->setSpacing(0);
            m_list_layout->addWidget(holder);
            in_block = 0;
        }
        auto* row = new PatientRowWidget(entry.id, entry.display_name, count_of(entry.id), block->parentWidget());
        // Queued because the toggle rebuilds the list and deletes this row, which has to finish
        // sending its signal first.
        connect(row, &PatientRowWidget::clicked, this, &DatabaseView::_toggle_template, Qt::QueuedConnection);
        block->addWidget(row);
        ++in_block;
    };

    m_list->setUpdatesEnabled(false);
    // Starts two rows above the open patient, leaving out those before: at index 7 the list begins
    // with 5, at index 1 with 0. Closing the patient brings the full list back.
    const int first = open_at < 0 ? 0 : std::max(0, open_at - 2);
    for (int i = first; i < static_cast<int>(entries.size()); ++i) {
        if (i == open_at) {
            m_list_layout->addWidget(build_patient_section(*entries[i].patient, open_claims));
            // Rows after the section need a block of their own below it; adding to the earlier
            // block would place them above.
            block = nullptr;
        } else {
            add_row(entries[i]);
        }
    }
    m_list_layout->addStretch();
    m_list->setUpdatesEnabled(true);

    // Scrolls once as soon as the event loop runs and again after 150 ms, when a table height that
    // changed on showing has been taken into account.
    if (!m_active_record_id.isEmpty()) {
        QTimer::singleShot(0, this, &DatabaseView::scroll_to_table_bottom);
        QTimer::singleShot(150, this, &DatabaseView::scroll_to_table_bottom);
    }
}

void DatabaseView::show_no_match_notice(const QString& query)
{
    auto* notice = new QLabel(m_list);
    notice->setObjectName(QStringLiteral("noMatchNotice"));
    notice->setTextFormat(Qt::PlainText); // the search text is shown as typed, never as markup
    notice->setText(QStringLiteral("No patient or claim matches \u201C%1\u201D.").arg(query));
    notice->setAlignment(Qt::AlignCenter);
    notice->setFont(segoe(12));
    m_list_layout->addWidget(notice);
    m_list_layout->addStretch();
}

void DatabaseView::show_empty_notice()
{
    auto* notice = new QWidget(m_list);
    notice->setObjectName(QStringLiteral("emptyNotice"));
    auto* layout = new QVBoxLayout(notice);
    layout->setSpacing(20);
    layout->addStretch();
    auto* glyph = new QLabel(QStringLiteral("📋"));
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setStyleSheet(Styles::notice_glyph());
    layout->addWidget(glyph);
    layout->addWidget(centred_notice_line(QStringLiteral("No Patient Records Found"), segoe(22, true),
                                          QStringLiteral("#6B0000")));
    layout->addWidget(centred_notice_line(
        QStringLiteral("To create a New Record, navigate back to the  \"1  -  Create New Record\"  page."), segoe(13),
        QStringLiteral("#444")));
    layout->addWidget(centred_notice_line(QStringLiteral("Use the  <  arrow or click  \"1\"  above to get started."),
                                          segoe(11), QStringLiteral("#888"), 10));
    layout->addStretch();
    m_list_layout->addWidget(notice, 1);
}

// ---- the open patient --------------------------------------------------------------------

QWidget* DatabaseView::build_patient_section(const Json& patient, const Json& claims)
{
    // Builds the header and below it either a note or the claims table. The claims passed in are
    // already filtered by the search, so the note also appears when a search leaves none of them.
    const QString patient_id = qs(text_member(patient, "id"));
    auto* section = new QWidget(m_list);
    section->setObjectName(QStringLiteral("patientSection"));
    section->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    section->setAutoFillBackground(true);
    QPalette background = section->palette();
    background.setColor(QPalette::Window, QColor("#f5f5f5"));
    section->setPalette(background);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(build_section_header(patient_id, _clean_display_name(qs(text_member(patient, "name"))),
                                           static_cast<int>(claims.size())));
    if (claims.empty()) {
        auto* note = new QLabel(QStringLiteral("No claims yet. Click 'New Claim' to add one."), section);
        note->setObjectName(QStringLiteral("noClaimsNote"));
        note->setAlignment(Qt::AlignCenter);
        note->setFixedHeight(80);
        note->setStyleSheet(Styles::no_claims_note());
        layout->addWidget(note);
    } else {
        auto* table = new ClaimsTable(claims, {m_active_record_id, m_highlighted_record_id}, section);
        connect(table, &ClaimsTable::claim_opened, this, &DatabaseView::record_selected);
        // The click gives a row number only; the claim's id is read from the number cell, which
        // holds the right one after any sort.
        connect(table, &QTableWidget::cellClicked, this, [this, table](int row, int) {
            if (QTableWidgetItem* number = table->item(row, ClaimsTable::kColNumber))
                m_history->show_claim(m_db, number->data(ClaimsTable::kRecordIdRole).toString());
        });
        connect(table, &ClaimsTable::delete_requested, this, &DatabaseView::_delete_record);
        // The clerk's sort of the claims holds across refreshes and visits.
        if (m_claim_sort_column >= 0)
            table->sortItems(m_claim_sort_column, m_claim_sort_order);
        // Connected after the saved sort is applied, so restoring it is not itself recorded as a
        // choice of the user.
        connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
                [this](int column, Qt::SortOrder order) {
                    m_claim_sort_column = column;
                    m_claim_sort_order = order;
                });
        // The header takes its final height from the style sheet only once it is shown.
        table->fit_height();
        // Lets eventFilter call fit_height again when the table is shown.
        table->installEventFilter(this);
        m_claims_table = table;
        layout->addWidget(table);
    }
    // Remembered for _do_scroll_to_highlighted, which scrolls to the section if it belongs to the
    // wanted patient.
    m_section = section;
    m_section_patient_id = patient_id;
    return section;
}

QWidget* DatabaseView::build_section_header(const QString& patient_id, const QString& display_name, int claim_count)
{
    Q_UNUSED(claim_count);
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setFixedHeight(32);
    header->setStyleSheet(Styles::section_header());
    // This property marks the header as clickable: eventFilter reads the patient from it and
    // toggles that patient. Clicks on the arrow and name labels, which do not take them, pass up
    // to the header, while the buttons keep theirs.
    header->setProperty("patient_id", patient_id);
    header->installEventFilter(this);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(10, 2, 10, 2);

    auto* arrow = new QLabel(QStringLiteral("▼"), header);
    arrow->setObjectName(QStringLiteral("sectionArrow"));
    arrow->setFixedWidth(20);
    layout->addWidget(arrow);
    auto* name = new QLabel(display_name, header);
    name->setObjectName(QStringLiteral("sectionName"));
    name->setFont(segoe(13, true));
    layout->addWidget(name);
    layout->addStretch();

    auto* new_claim = new QPushButton(QStringLiteral("New Claim"), header);
    new_claim->setObjectName(QStringLiteral("newClaimButton"));
    new_claim->setCursor(Qt::PointingHandCursor);
    new_claim->setStyleSheet(Styles::new_claim_button());
    Styles::add_button_shadow(new_claim);
    // The id is captured by value, and the call is queued so that a rebuild started by it does not
    // delete the button during its own click.
    connect(new_claim, &QPushButton::clicked, this, [this, patient_id] { request_new_claim(patient_id); },
            Qt::QueuedConnection);
    layout->addWidget(new_claim);

    auto* print = new QPushButton(QStringLiteral("Print Selected"), header);
    print->setObjectName(QStringLiteral("printSelectedButton"));
    print->setCursor(Qt::PointingHandCursor);
    print->setToolTip(QStringLiteral("Prints the chosen claims (Ctrl+click to choose several) as one job"));
    print->setStyleSheet(Styles::new_claim_button());
    connect(print, &QPushButton::clicked, this, &DatabaseView::print_chosen_claims, Qt::QueuedConnection);
    layout->addWidget(print);

    auto* trash = new QPushButton(QStringLiteral("🗑"), header);
    trash->setObjectName(QStringLiteral("deletePatientButton"));
    trash->setFixedSize(32, 32);
    trash->setStyleSheet(Styles::patient_trash_button());
    connect(trash, &QPushButton::clicked, this, [this, patient_id] { _delete_template(patient_id); },
            Qt::QueuedConnection);
    layout->addWidget(trash);
    return header;
}

// ---- user actions ------------------------------------------------------------------------

void DatabaseView::_toggle_template(const QString& patient_id)
{
    // A click on the open patient closes it; a click on another opens that one instead, as a
    // single id is kept. The highlight of a saved claim is dropped either way.
    try {
        m_highlighted_record_id.clear();
        if (m_expanded_template_id == patient_id)
            m_expanded_template_id.clear();
        else
            m_expanded_template_id = patient_id;
        refresh();
        // The rebuilt list begins near the opened patient, so the top is the place to scroll to;
        // the delay lets the new widgets be laid out.
        if (!m_expanded_template_id.isEmpty())
            QTimer::singleShot(100, this, &DatabaseView::scroll_to_top);
    } catch (const std::exception& e) {
        std::cout << "Error in _toggle_template: " << e.what() << std::endl;
    }
}

void DatabaseView::_toggle_sort()
{
    // The label's arrow shows the direction in force, so it has to change together with the flag
    // that rebuild_list sorts by.
    m_sort_ascending = !m_sort_ascending;
    m_sort_label->setText(m_sort_ascending ? QStringLiteral("Patient Name  ▲") : QStringLiteral("Patient Name  ▼"));
    refresh();
}

void DatabaseView::print_chosen_claims()
{
    // No table exists while no patient with claims is open; that counts as an empty choice and
    // leads to the same message.
    const QStringList ids = m_claims_table ? m_claims_table->chosen_claim_ids() : QStringList();
    if (ids.isEmpty()) {
        UserDialogs::info(this, QStringLiteral("Print Claims"),
                          QStringLiteral("Choose the claims to print in the table first (Ctrl+click adds a claim)."));
        return;
    }
    // The ids go out in the order in which they were chosen.
    emit print_claims_requested(ids);
}

QStringList DatabaseView::chosen_claim_ids() const
{
    return m_claims_table ? m_claims_table->chosen_claim_ids() : QStringList();
}

void DatabaseView::request_new_claim(const QString& patient_id)
{
    // The call arrives queued, so the patient is looked up again; nothing is emitted if the
    // database no longer finds them.
    if (m_db->get_template(ss(patient_id)))
        emit new_record_requested(patient_id);
}

// Asks first, then deletes by id; the name serves only for the question. The list is rebuilt even
// after a failed write, so it shows what the database holds.
void DatabaseView::_delete_record(const QString& record_id, const QString& record_name)
{
    const QString question = QStringLiteral("Delete claim '%1'?").arg(_clean_display_name(record_name));
    if (!UserDialogs::ask(this, QStringLiteral("Confirm Delete"), question))
        return;
    const WriteResult written = m_db->delete_record(ss(record_id));
    if (!written)
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Failed to delete claim: ") + qs(written.reason));
    refresh();
}

void DatabaseView::_delete_template(const QString& patient_id)
{
    auto patient = m_db->get_template(ss(patient_id));
    const QString name = _clean_display_name(patient ? qs(text_member(*patient, "name")) : QString());
    // Counted from the database at this moment, so the question names all claims of the patient
    // and not just those a search leaves in view.
    const int claim_count = static_cast<int>(m_db->get_records(ss(patient_id)).size());
    QString question = QStringLiteral("Delete patient '%1'?").arg(name);
    if (claim_count > 0)
        question += QStringLiteral("\n\nThis will also delete %1 claim(s).").arg(claim_count);
    if (!UserDialogs::ask(this, QStringLiteral("Confirm Delete"), question))
        return;
    // Closed before the delete, so the refresh below does not look for a patient that is gone.
    if (m_expanded_template_id == patient_id)
        m_expanded_template_id.clear();
    m_highlighted_record_id.clear();
    const WriteResult written = m_db->delete_template(ss(patient_id));
    if (!written)
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Failed to delete patient: ") + qs(written.reason));
    refresh();
}

// Handles the sort label, the section header, the list and the claims table in one place, told
// apart by pointer, property or object name. Returning true ends the event there; the rest goes on
// to QWidget.
bool DatabaseView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_sort_label) {
            QTimer::singleShot(0, this, &DatabaseView::_toggle_sort);
            return true;
        }
        // Of the widgets watched here only the section header sets this property; on the others
        // the variant is invalid and the test fails.
        const QVariant patient_id = watched->property("patient_id");
        if (patient_id.isValid()) {
            const QString id = patient_id.toString();
            // Deferred, since the toggle deletes the very header whose event is being filtered.
            // The id is copied first for the same reason.
            QTimer::singleShot(0, this, [this, id] { _toggle_template(id); });
            return true;
        }
    }
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("claimsTable"))
        if (auto* table = qobject_cast<ClaimsTable*>(watched))
            table->fit_height();
    // The list grows when its rows are laid out, which would leave the scroll position short of
    // the end; it is set again after each change of size.
    if (watched == m_list && event->type() == QEvent::Resize && !m_active_record_id.isEmpty())
        QTimer::singleShot(0, this, &DatabaseView::scroll_to_end);
    return QWidget::eventFilter(watched, event);
}

void DatabaseView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // While the view is hidden its layout may be out of date, so the position is set again once it
    // is shown.
    if (!m_active_record_id.isEmpty())
        QTimer::singleShot(0, this, &DatabaseView::scroll_to_end);
}

// ---- scrolling ---------------------------------------------------------------------------

void DatabaseView::set_scroll_targets(const QString& patient_id, const QString& record_id)
{
    // Holds the goal for a scroll that runs later from a timer; _do_scroll_to_highlighted takes it
    // and empties both, so each goal is used once.
    m_scroll_target_patient = patient_id;
    m_scroll_target_record = record_id;
}

// Brings the layout up to date now instead of at the next turn of the event loop. Positions,
// heights and the scroll bar's maximum read without this may still be those from before the
// rebuild.
void DatabaseView::settle_layout()
{
    m_list_layout->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void DatabaseView::scroll_to_table_bottom()
{
    auto* table = m_list->findChild<QTableWidget*>(QStringLiteral("claimsTable"));
    if (!table)
        return;
    settle_layout();
    // Puts the table's lower edge 4 pixels above the bottom of the view: with the edge at 1400 and
    // a view 600 high the value is 804. An edge at 300 would give -296, which becomes 0.
    const int bottom = table->mapTo(m_list, QPoint(0, table->height())).y();
    const int value = std::max(0, bottom - m_scroll->viewport()->height() + 4);
    m_scroll->verticalScrollBar()->setValue(value);
}

void DatabaseView::scroll_to_end()
{
    settle_layout();
    m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
}

void DatabaseView::scroll_to_top()
{
    m_scroll->verticalScrollBar()->setValue(0);
}

void DatabaseView::show_saved_claim(const QString& patient_id, const QString& record_id)
{
    // These must be set before refresh, since the rebuild opens the patient and colours the
    // claim's row from them.
    m_expanded_template_id = patient_id;
    m_active_record_id = record_id;
    m_highlighted_record_id = record_id;
    set_scroll_targets(patient_id, record_id);
    refresh();
    QTimer::singleShot(100, this, &DatabaseView::_do_scroll_to_highlighted);
}

PatientRowWidget* DatabaseView::row_of(const QString& patient_id) const
{
    // Looks only at rows that exist: the open patient has a section instead, and patients left out
    // above it have none, so null does not mean the patient is unknown.
    for (auto* row : m_list->findChildren<PatientRowWidget*>())
        if (row->patient_id() == patient_id)
            return row;
    return nullptr;
}

void DatabaseView::_do_scroll_to_highlighted()
{
    // Copied and cleared at once, so an early return below cannot leave an old goal for a later
    // scroll.
    const QString patient_id = m_scroll_target_patient;
    const QString record_id = m_scroll_target_record;
    set_scroll_targets(QString(), QString());
    if (patient_id.isEmpty())
        return;
    settle_layout();
    QWidget* target = nullptr;
    // An open patient is shown as a section, any other as a row; the target has to be looked up
    // accordingly.
    const bool is_open_section = m_section && m_section_patient_id == patient_id;
    if (is_open_section)
        target = m_section;
    else
        target = row_of(patient_id);
    if (!target)
        return;
    // Leaves 20 pixels of the list visible above the target, without going below 0.
    m_scroll->verticalScrollBar()->setValue(std::max(0, target->mapTo(m_list, QPoint(0, 0)).y() - 20));

    // A claim's row can be reached only inside the open section; for a closed patient the scroll
    // to the row is all there is to do.
    if (record_id.isEmpty() || !is_open_section)
        return;
    auto* table = m_section->findChild<ClaimsTable*>(QStringLiteral("claimsTable"));
    if (!table)
        return;
    const int row = table->row_of(record_id);
    // The claim may be missing from the table, for example when a search filters it out; nothing
    // is selected then.
    if (row >= 0) {
        table->scrollToItem(table->item(row, ClaimsTable::kColLastModified));
        table->selectRow(row);
    }
}

// Works only if the patient has a row, so callers close the open patient and refresh beforehand.
void DatabaseView::highlight_new_patient(const QString& patient_id)
{
    PatientRowWidget* row = row_of(patient_id);
    if (!row)
        return;
    row->set_flash(true);
    // A refresh within the next three seconds deletes the row; the guarded pointer then turns null
    // and the timers do nothing.
    QPointer<PatientRowWidget> guarded(row);
    QTimer::singleShot(0, this, [this, guarded] {
        if (!guarded)
            return;
        settle_layout();
        m_scroll->ensureWidgetVisible(guarded, 0, 20);
    });
    QTimer::singleShot(3000, this, [guarded] {
        if (guarded && !guarded->isHidden())
            guarded->set_flash(false);
    });
}

// ---- names and payloads ------------------------------------------------------------------

QString DatabaseView::_clean_display_name(const QString& name)
{
    return PatientDisplayName::clean(name);
}

Json DatabaseView::record_from_payload(const QString& payload)
{
    const QByteArray bytes = payload.toUtf8();
    // Parses without exceptions: malformed text gives a discarded value, which is not an object,
    // so the caller receives an empty object, as it does for valid JSON of another kind.
    Json value = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    return value.is_object() ? value : Json::object();
}

QString DatabaseView::payload_from_record(const Json& record)
{
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw here.
    return QString::fromStdString(record.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// ---- new patient -------------------------------------------------------------------------

Json DatabaseView::_extract_pdf_fields()
{
    // Takes the field list from the blank PDF form and falls back to the built-in catalogue if
    // there is no path, no file, or the extractor reports an error. A new patient therefore gets a
    // field list in each of these cases.
    const QString pdf_path = m_db->get_pdf_path(QString::fromLatin1(BlankForm::file_name));
    std::vector<FieldDefinition> fields;
    std::string error;
    if (!pdf_path.isEmpty() && QFileInfo::exists(pdf_path))
        fields = FormFieldExtractor::extract(pdf_path, &error);
    if (pdf_path.isEmpty() || !QFileInfo::exists(pdf_path) || !error.empty())
        return FieldDefinition::list_to_json(FieldCatalogue::CMS1500_FIELDS());
    // The shown name is derived from the raw one, which stays in the field unchanged.
    for (FieldDefinition& field : fields)
        field.name = FieldId::display_name(field.raw_name);
    return FieldDefinition::list_to_json(fields);
}

Json DatabaseView::create_patient_named(const QString& name)
{
    // Returns the stored patient, or null JSON if the name is blank or the write fails; only the
    // failed write shows a message.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    Saved<Json> saved = m_db->add_template(NewPatientRecord::for_browser(trimmed, _extract_pdf_fields()));
    if (!saved.written) {
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Failed to save patient: ") + qs(saved.written.reason));
        return nullptr;
    }
    Json stored = std::move(saved.value);
    // With a patient open, the list leaves out the rows well above; closing it first makes sure
    // the new patient can have a row. The refresh must then come before the highlight, which looks
    // for that row.
    m_expanded_template_id.clear();
    refresh();
    // The id is read from the record the database returned, not from the one that was sent to it.
    highlight_new_patient(qs(text_member(stored, "id")));
    return stored;
}

bool DatabaseView::create_new_patient()
{
    m_expanded_template_id.clear();
    refresh();
    NewPatientDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const Json stored = create_patient_named(dialog.patient_name());
    // A null result means that nothing was saved, so neither signal may go out.
    if (stored.is_null())
        return false;
    const QString payload = payload_from_record(stored);
    // The patient is announced before the first claim is asked for, so that receivers know of the
    // patient by then.
    emit patient_created(payload);
    emit new_record_requested(QString::fromStdString(JsonText::member_string(stored, "id")));
    return true;
}

// ---- import, export, backup --------------------------------------------------------------

void DatabaseView::_show_import_export_dialog()
{
    QDialog chooser(this);
    chooser.setObjectName(QStringLiteral("importExportChooser"));
    chooser.setWindowTitle(QStringLiteral("Import/Export Database"));
    chooser.setWindowFlags(chooser.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(&chooser);
    layout->setSpacing(16);
    auto* label = new QLabel(QStringLiteral("Choose an action:"), &chooser);
    label->setStyleSheet(Styles::chooser_label());
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    const QString style = Styles::chooser_button();
    auto* export_button = new QPushButton(QStringLiteral("Export Database"), &chooser);
    auto* import_button = new QPushButton(QStringLiteral("Import Database"), &chooser);
    for (QPushButton* button : {export_button, import_button}) {
        button->setMinimumWidth(150);
        button->setStyleSheet(style);
        button->setAutoDefault(false);
        Styles::add_button_shadow(button);
        row->addWidget(button);
    }
    layout->addLayout(row);
    // Two buttons of at least 150 px and the margins need more than 300 px: the chooser widens
    // to show both whole rather than cut the second one off.
    chooser.setFixedSize(std::max(300, layout->totalMinimumSize().width()), 150);
    // The chooser closes only after success; a cancelled or failed export leaves it open for
    // another try. Capturing it by reference is fine because exec does not return before it is
    // closed.
    connect(export_button, &QPushButton::clicked, &chooser, [this, &chooser] {
        if (_do_export())
            chooser.accept();
    });
    connect(import_button, &QPushButton::clicked, &chooser, [this, &chooser] {
        if (_do_import())
            chooser.accept();
    });
    chooser.exec();
}

// Returns true only if the file was written; cancelling the file dialog gives false without a
// message.
bool DatabaseView::_do_export()
{
    const QString proposed = UserFolders::in_documents(QStringLiteral("cms1500_database_export.json"));
    const QString path = UserDialogs::instance().save_file_name(this, QStringLiteral("Export Database"), proposed,
                                                                QStringLiteral("JSON Files (*.json)"));
    if (path.isEmpty())
        return false;
    std::string error;
    m_db->get_templates();
    m_db->get_records();
    if (!StoreTransfer::write(path, m_db->templates(), m_db->records(), std::string(), &error)) {
        UserDialogs::critical(this, QStringLiteral("Error"), QStringLiteral("Failed to export: ") + qs(error));
        return false;
    }
    UserDialogs::info(this, QStringLiteral("Success"), QStringLiteral("Database exported to:\n") + path);
    return true;
}

bool DatabaseView::_do_import()
{
    const QString path = UserDialogs::instance().open_file_name(
        this, QStringLiteral("Import Database"), UserFolders::documents(), QStringLiteral("JSON Files (*.json)"));
    if (path.isEmpty())
        return false;
    std::string error;
    // The whole file is checked before the question, so an answer of Yes never merges part of it.
    std::optional<StoreTransfer::Contents> contents = StoreTransfer::read(path, &error);
    if (!contents) {
        UserDialogs::critical(this, QStringLiteral("Error"), QStringLiteral("Failed to import: ") + qs(error));
        return false;
    }
    if (!UserDialogs::ask(this, QStringLiteral("Import Database"),
                          QStringLiteral("This will merge imported data with existing data. Continue?")))
        return false;
    // Must be worked out before the import: afterwards the new patients are in the database and no
    // longer stand out, and the contents have been moved away.
    const QString first_added = first_new_patient_id(contents->templates);
    const std::optional<int> added = StoreTransfer::import_into(*m_db, std::move(*contents), &error);
    if (!added) {
        UserDialogs::critical(this, QStringLiteral("Error"), QStringLiteral("Failed to import: ") + qs(error));
        return false;
    }
    UserDialogs::info(this, QStringLiteral("Success"), QStringLiteral("Imported %1 items.").arg(*added));
    if (!first_added.isEmpty())
        m_expanded_template_id.clear(); // every row shown, so the added patient's can be found
    // The refresh creates the rows, so the highlight can only follow it.
    refresh();
    if (!first_added.isEmpty())
        highlight_new_patient(first_added);
    return true;
}

// Gives the first patient in the file whose id the database does not hold yet. With A and B stored
// and B, C, D in the file, the result is C; it is empty if all are known or the value is not an
// array.
QString DatabaseView::first_new_patient_id(const Json& imported_patients) const
{
    QSet<QString> stored;
    for (const Json& patient : m_db->get_templates())
        stored.insert(qs(text_member(patient, "id")));
    if (!imported_patients.is_array())
        return QString();
    for (const Json& patient : imported_patients) {
        const QString id = qs(text_member(patient, "id"));
        if (!id.isEmpty() && !stored.contains(id))
            return id;
    }
    return QString();
}

bool DatabaseView::_backup_data()
{
    // The proposed name carries the current day as year-month-day, so backups sort by date in a
    // folder, and one from another day gets another name.
    const QString proposed = UserFolders::in_documents(
        QStringLiteral("BACKUP FILES - %1.json").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = UserDialogs::instance().save_file_name(this, QStringLiteral("Backup Database"), proposed,
                                                                QStringLiteral("JSON Files (*.json);;All Files (*)"));
    if (path.isEmpty())
        return false;
    std::string error;
    // On success the returned text describes what was saved and is shown in the closing message;
    // without a value, error holds the reason.
    const std::optional<QString> saved = StoreTransfer::backup(*m_db, path, &error);
    if (!saved) {
        UserDialogs::critical(this, QStringLiteral("Backup Error"), QStringLiteral("Failed to create backup: ") + qs(error));
        return false;
    }
    const QFileInfo written(path);
    UserDialogs::info(this, QStringLiteral("Backup Complete"),
                      QStringLiteral("Database backup saved successfully!\n\nFile: %1\nLocation: %2\n\n"
                                     "Backed up: %3")
                          .arg(written.fileName(), QDir::toNativeSeparators(written.absolutePath()), *saved));
    return true;
}
