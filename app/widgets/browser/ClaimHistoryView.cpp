/*
 * Shows one claim's history as a heading line above a small table. show_claim does the work: it
 * reads the logs in the database's data folder, works out the claim's acknowledgement state, takes
 * name and status from the claim's record, and hands the model a timeline that also draws on the
 * postings. The widgets are built once in the constructor and reused for each claim.
 */
#include "widgets/browser/ClaimHistoryView.h"

#include "billing/ClaimAckState.h"
#include "billing/ClaimHistory.h"
#include "billing/SubmissionLog.h"
#include "common/JsonText.h"
#include "store/Database.h"
#include "widgets/browser/ClaimHistoryModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

ClaimHistoryView::ClaimHistoryView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);
    m_heading = new QLabel(QStringLiteral("Click a claim to see its history."), this);
    // The heading carries a claim name from stored data; plain text keeps characters such as "<"
    // from being read as markup.
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_model = new ClaimHistoryModel(this);
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 120);
    m_table->setColumnWidth(1, 80);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_table, 1);
    setMaximumHeight(170);
}

void ClaimHistoryView::show_claim(Database* database, const QString& claim_id)
{
    if (!database || claim_id.isEmpty()) {
        m_model->set_entries({});
        return;
    }
    const std::string id = claim_id.toStdString();
    const QString dir = database->data_dir();
    ClaimHistory history(dir);
    SubmissionLog log(dir);
    // Batches and events together give a map of states by claim id; a claim missing from it is
    // shown as "none".
    const auto states = ClaimAckState::build(log.batches(), history.events());
    const auto state = states.find(id);
    const auto record = database->get_record(id);
    const std::string status = record ? JsonText::member_string(*record, "status") : std::string();
    const std::string name = record ? JsonText::member_string(*record, "name") : std::string();
    // One arg call with all four values fills the places in a single pass, so a name that holds
    // "%2" is not filled in again.
    m_heading->setText(QStringLiteral("%1 (%2) · Status: %3 · Acknowledgement: %4")
                           .arg(QString::fromStdString(name), claim_id,
                                status.empty() ? QStringLiteral("Not sent") : QString::fromStdString(status),
                                state == states.end() ? QStringLiteral("none") : QString::fromStdString(state->second.state)));
    m_model->set_entries(ClaimHistory::timeline(history.events(), database->get_postings(), id));
}
