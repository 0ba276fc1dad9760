/*
 * Shows the claims that need work and lets the user act on the selected one. show_queue builds the
 * rows from the store, the submission log, the claim histories and the saved notes, and keeps the
 * database and settings pointers for later. The follow-up button saves a date and note and then
 * reloads through show_queue, while correct and void only emit a request. Which buttons are
 * enabled follows the table's selection.
 */
#include "widgets/billing/WorkQueuePage.h"

#include "billing/ClaimAckState.h"
#include "billing/ClaimHistory.h"
#include "billing/SubmissionLog.h"
#include "billing/WorkQueue.h"
#include "billing/WorkQueueNotes.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/billing/WorkQueueModel.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WorkQueuePage::WorkQueuePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("workQueuePage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(Styles::dark_page(objectName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(Styles::dark_text("#E0E0E0", 11, true));
    layout->addWidget(m_summary);

    m_model = new WorkQueueModel(this);
    m_table = new BillingTableView(m_model, {95, 100, 220, 40, 75, 90}, "2px 1px", this);
    m_table->setWordWrap(false);
    // The actions work on one claim, the first selected row, so selecting several would mislead.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setDefaultSectionSize(28);
    layout->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(4);
    m_import = new QPushButton(QStringLiteral("Import 999/277CA"), this);
    m_follow_up = new QPushButton(QStringLiteral("Follow-up…"), this);
    m_correct = new QPushButton(QStringLiteral("Correct Claim"), this);
    m_void = new QPushButton(QStringLiteral("Void Claim"), this);
    for (QPushButton* button : {m_import, m_follow_up, m_correct, m_void}) {
        button->setStyleSheet(Styles::dark_panel_button());
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_import, &QPushButton::clicked, this, &WorkQueuePage::import_requested);
    connect(m_follow_up, &QPushButton::clicked, this, &WorkQueuePage::edit_follow_up);
    // Both buttons share one path and differ only in the frequency code they send.
    connect(m_correct, &QPushButton::clicked, this, [this] { request_correction(QStringLiteral("7")); });
    connect(m_void, &QPushButton::clicked, this, [this] { request_correction(QStringLiteral("8")); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &WorkQueuePage::update_buttons);
    update_buttons();
}

// Both pointers are kept and used again by edit_follow_up, so they must stay valid until the next
// call here. A null database empties the table; null settings stand for an empty configuration.
void WorkQueuePage::show_queue(Database* database, const Settings* settings)
{
    m_database = database;
    m_settings = settings;
    if (!m_database) {
        m_model->set_rows({});
        update_buttons();
        return;
    }
    const QString dir = m_database->data_dir();
    SubmissionLog log(dir);
    ClaimHistory history(dir);
    const int days = WorkQueue::unanswered_days(m_settings ? m_settings->get("billing") : Json());
    m_model->set_rows(WorkQueue::build(m_database->get_records(), m_database->get_postings(),
                                       ClaimAckState::build(log.batches(), history.events()),
                                       WorkQueueNotes::read(dir), days, QDate::currentDate()));
    const int count = m_model->rowCount();
    // The endings keep the grammar right: 1 gives "1 claim needs work", 3 gives "3 claims need
    // work".
    m_summary->setText(QStringLiteral("%1 claim%2 need%3 work: rejected, denied, or unanswered after %4 days.")
                           .arg(count)
                           .arg(count == 1 ? "" : "s")
                           .arg(count == 1 ? "s" : "")
                           .arg(days));
    // A model reset drops the selection without emitting selectionChanged, so the buttons must be
    // updated here.
    update_buttons();
}

// The table's row order can differ from the model's, so the row is mapped to the one that indexes
// rows().
int WorkQueuePage::selected_row() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : m_table->model_row(rows.front().row());
}

// Follow-up also needs the database, because it writes to the data folder; the other two only emit
// a signal.
void WorkQueuePage::update_buttons()
{
    const bool chosen = selected_row() >= 0;
    m_follow_up->setEnabled(chosen && m_database);
    m_correct->setEnabled(chosen);
    m_void->setEnabled(chosen);
}

void WorkQueuePage::edit_follow_up()
{
    const int row = selected_row();
    if (row < 0 || !m_database)
        return;
    // This refers to a row inside the model, and show_queue replaces the rows, so claim must not
    // be used after the reload at the end.
    const WorkQueue::Row& claim = m_model->rows()[std::size_t(row)];
    const auto date = UserDialogs::instance().text_input(this, QStringLiteral("Follow-up"),
                                                         QStringLiteral("Follow-up date (YYYY-MM-DD, empty for none):"),
                                                         QString::fromStdString(claim.follow_up));
    // Cancelling gives no value, unlike an empty answer, which clears the date.
    if (!date)
        return;
    const QString day = date->trimmed();
    // Impossible days such as 2024-02-30 are turned away here, as well as text in another form.
    if (!day.isEmpty() && !QDate::fromString(day, Qt::ISODate).isValid()) {
        UserDialogs::warning(this, QStringLiteral("Error"),
                             QStringLiteral("Failed to set the follow-up: \"%1\" is not a date as YYYY-MM-DD.").arg(day));
        return;
    }
    const auto note = UserDialogs::instance().text_input(this, QStringLiteral("Follow-up"), QStringLiteral("Note:"),
                                                         QString::fromStdString(claim.note));
    // Cancelling here drops the new date too, since both are saved in one call below.
    if (!note)
        return;
    const WriteResult written = WorkQueueNotes::set(m_database->data_dir(), claim.claim_id,
                                                    {day.toStdString(), note->trimmed().toStdString()});
    if (!written) {
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Failed to save the follow-up: ") + QString::fromStdString(written.reason));
        return;
    }
    show_queue(m_database, m_settings);
}

// Nothing is written here, and without a selected row no signal goes out.
void WorkQueuePage::request_correction(const QString& frequency)
{
    const int row = selected_row();
    if (row < 0)
        return;
    const WorkQueue::Row& claim = m_model->rows()[std::size_t(row)];
    emit correction_requested(QString::fromStdString(claim.claim_id), frequency,
                              QString::fromStdString(claim.original_reference));
}
