/*
 * Shows a billing overview's denials as table rows with a count for each main status, narrows them
 * by two selectors, and writes a changed status back to the posting it came from. The constructor
 * builds the widgets with built-in choices, and set_sources refills the selectors from the
 * configuration. show_overview supplies the rows, while filter hands the model a condition built
 * from the selectors. The rows are a snapshot, so change_status compares the row with the live
 * postings before saving, then emits postings_changed so that a listener can supply a new
 * overview.
 */
#include "widgets/billing/DenialsPage.h"

#include "billing/BillingConfig.h"
#include "billing/BillingOverview.h"
#include "store/Database.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/billing/DenialsTableModel.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The order is shared: the constructor adds its count cards in this order, and show_overview uses
// an index into this list as the index into m_counts. Reordering one without the other puts counts
// under the wrong title.
const QStringList kDenialStatuses = {QStringLiteral("Pending"), QStringLiteral("Appeal"), QStringLiteral("Resolved"),
                                     QStringLiteral("Write Off")};

// The status filter's choices that stand for the four statuses a denial starts from.
QString status_meant_by(const QString& choice)
{
    if (choice == QLatin1String("Pending Review"))
        return QStringLiteral("Pending");
    if (choice == QLatin1String("In Appeal"))
        return QStringLiteral("Appeal");
    return choice;
}

} // namespace

// Added to the selectors as an ordinary item, so the user can pick it; selector_changed recognises
// it by this text and goes back to the heading.
const QString DenialsPage::kSeparator = QString(13, QChar(0x2500));

DenialsPage::DenialsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("denialsPage"));
    // A QWidget subclass paints no style sheet background without this attribute. The object name
    // is set before the sheet because the sheet is built from it.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(Styles::dark_page(objectName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    auto* stats = new QHBoxLayout();
    stats->setSpacing(4);
    stats->addWidget(mini_stat(QStringLiteral("Pending"), "#708090"));
    stats->addWidget(mini_stat(QStringLiteral("Appeal"), "#708090"));
    stats->addWidget(mini_stat(QStringLiteral("Resolved"), "#708090"));
    stats->addWidget(mini_stat(QStringLiteral("Write Off"), "#95A5A6"));
    layout->addLayout(stats);

    auto* filters = new QHBoxLayout();
    filters->setSpacing(4);
    m_status = new QComboBox(this);
    m_status->setMaxVisibleItems(20);
    m_reason = new QComboBox(this);
    m_reason->setMaxVisibleItems(25);
    for (QComboBox* selector : {m_status, m_reason}) {
        selector->setStyleSheet(Styles::dark_panel_combo());
        filters->addWidget(selector);
    }
    filters->addStretch();
    layout->addLayout(filters);

    m_model = new DenialsTableModel(this);
    m_table = new BillingTableView(m_model, {65, 140, 75, 100, 55, 150, 70, 70}, "2px 1px", this);
    m_table->setWordWrap(false);
    m_table->fit_columns_to_width({1, 3, 5}); // patient, payer and reason give way to the amounts
    m_table->verticalHeader()->setDefaultSectionSize(28);
    m_table->horizontalHeader()->setStyleSheet(m_table->horizontalHeader()->styleSheet() +
                                               Styles::header_without_sort_arrows());
    layout->addWidget(m_table, 1);
    // Runs after the model and both selectors exist, because it ends in filter(). m_config is
    // still null here, so the built-in lists are used until set_sources is called.
    reload_choices();

    // The text passed here must equal the last item reload_choices adds to the same selector, or
    // picking that item would filter by it instead of requesting the setup.
    connect(m_status, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { selector_changed(m_status, QStringLiteral("ADD STATUS")); });
    connect(m_reason, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { selector_changed(m_reason, QStringLiteral("ADD REASON")); });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { change_status(index.row()); });
}

// Each call appends its value label to m_counts, so the order of the calls decides which index a
// card has.
QWidget* DenialsPage::mini_stat(const QString& title, const char* color)
{
    auto* stat = new QFrame(this);
    stat->setFixedHeight(50);
    auto* layout = new QVBoxLayout(stat);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QFrame(stat);
    top->setFixedHeight(3);
    top->setStyleSheet(Styles::mini_stat_top(color));
    layout->addWidget(top);
    auto* body = new QFrame(stat);
    body->setObjectName(QStringLiteral("miniStatBody"));
    body->setStyleSheet(Styles::mini_stat_body());
    auto* texts = new QVBoxLayout(body);
    texts->setContentsMargins(4, 2, 4, 2);
    texts->setSpacing(1);
    auto* value = new QLabel(QStringLiteral("0"), body);
    value->setStyleSheet(Styles::dark_text(color, 14, true));
    value->setAlignment(Qt::AlignCenter);
    texts->addWidget(value);
    auto* name = new QLabel(title, body);
    name->setStyleSheet(Styles::dark_text("#888888", 10));
    name->setAlignment(Qt::AlignCenter);
    texts->addWidget(name);
    layout->addWidget(body, 1);
    m_counts.append(value);
    return stat;
}

void DenialsPage::set_sources(Database* database, BillingConfig* config)
{
    m_database = database;
    m_config = config;
    reload_choices();
}

void DenialsPage::reload_choices()
{
    const auto fill = [this](QComboBox* selector, const QString& first, const char* type, const QString& add) {
        const QString chosen = selector->currentText();
        // Clearing and refilling would otherwise emit currentIndexChanged and run selector_changed
        // on a half-filled list. The single filter() call at the end of reload_choices covers both
        // selectors instead.
        const QSignalBlocker quiet(selector);
        selector->clear();
        selector->addItem(first);
        const std::vector<std::string> entries =
            m_config ? m_config->entries(type) : BillingConfig::built_in(type);
        for (const std::string& entry : entries)
            selector->addItem(QString::fromStdString(entry));
        selector->addItem(kSeparator);
        selector->addItem(add);
        const int again = selector->findText(chosen);
        // Keeps the earlier choice, found again by its text, if it is a real entry. With five
        // entries the count is 8: indexes 1 to 5 are kept, while the heading (0), the separator
        // (6), the add entry (7) and a text no longer listed (-1) all give 0.
        selector->setCurrentIndex(again > 0 && again < selector->count() - 2 ? again : 0);
    };
    fill(m_status, QStringLiteral("Status of Claim"), "status", QStringLiteral("ADD STATUS"));
    fill(m_reason, QStringLiteral("Reasons for Denial"), "carc", QStringLiteral("ADD REASON"));
    filter();
}

void DenialsPage::selector_changed(QComboBox* selector, const QString& add_entry)
{
    const QString text = selector->currentText();
    if (text == add_entry || text == kSeparator) {
        // This emits currentIndexChanged at once, so the method runs again for the heading before
        // the next line. The text was read beforehand, which is why the add entry can still be
        // told from the separator.
        selector->setCurrentIndex(0);
        if (text == add_entry)
            emit setup_requested();
    }
    filter();
}

void DenialsPage::filter()
{
    // Index 0 is the heading and gives an empty string, which the condition below treats as no
    // restriction.
    const QString status = m_status->currentIndex() > 0 ? status_meant_by(m_status->currentText()) : QString();
    // Only the part before the first space is compared with the denial's code: an entry "16 Some
    // text" filters by "16".
    const QString reason =
        m_reason->currentIndex() > 0 ? m_reason->currentText().section(QLatin1Char(' '), 0, 0) : QString();
    // Both texts are captured by value, so the condition does not depend on this call's locals. A
    // row must pass both tests to be kept.
    m_model->filter([status, reason](const DenialsTableModel::Row& row) {
        if (!status.isEmpty() && QString::fromStdString(row.denial.status) != status)
            return false;
        return reason.isEmpty() || QString::fromStdString(row.denial.code) == reason;
    });
}

void DenialsPage::show_overview(const BillingOverview& overview)
{
    std::vector<DenialsTableModel::Row> rows;
    int counts[4] = {0, 0, 0, 0};
    for (const auto& denial : overview.denials()) {
        const QString reason =
            m_config ? QString::fromStdString(m_config->reason_text(denial.code)) : QString();
        rows.push_back({denial, reason});
        // A status outside the four gives -1: the denial is still listed but raises no card's
        // count. The counts cover the whole overview, whatever the selectors say.
        const int which = kDenialStatuses.indexOf(QString::fromStdString(denial.status));
        if (which >= 0)
            ++counts[which];
    }
    for (int i = 0; i < 4; ++i)
        m_counts[i]->setText(QString::number(counts[i]));
    m_model->set_rows(std::move(rows));
}

void DenialsPage::change_status(int view_row)
{
    if (!m_database || view_row < 0 || view_row >= m_model->rowCount())
        return;
    // The row in the view is translated to the model's row before the denial is looked up.
    const auto& row = m_model->shown_row(m_table->model_row(view_row));
    // The four main statuses come first, then the configured ones not already listed: "Pending"
    // and "On Hold" in the configuration add only "On Hold".
    QStringList options = kDenialStatuses;
    if (m_config)
        for (const std::string& status : m_config->entries("status"))
            if (!options.contains(QString::fromStdString(status)))
                options << QString::fromStdString(status);
    const auto chosen = UserDialogs::instance().choose(
        this, QStringLiteral("Denial Status"),
        QStringLiteral("Status of the denial of claim %1:").arg(QString::fromStdString(row.denial.claim_number)),
        options);
    if (!chosen || *chosen < 0 || *chosen >= options.size())
        return;
    const QString status = options[*chosen];
    // The row was read at the last refresh: make sure the posting there is still this denial.
    const Json& postings = m_database->get_postings();
    const std::size_t at = row.denial.posting_index;
    // The range test has to come first, since the others index into the array. A missing field
    // reads as an empty string, so a posting without a type counts as changed.
    if (at >= postings.size() || postings[at].value("type", std::string()) != "denial" ||
        postings[at].value("denial_code", std::string()) != row.denial.code) {
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Failed to save the denial's status: postings.json changed since the "
                                             "page was shown. Press Refresh and try again."));
        // Emitted although nothing was saved, so that listeners can replace the outdated rows.
        emit postings_changed();
        return;
    }
    // Both fields go into one update so that they agree: "Appeal" sets will_appeal to true,
    // "Resolved" sets it to false.
    const WriteResult saved = m_database->update_posting(
        row.denial.posting_index,
        Json{{"status", status.toStdString()}, {"will_appeal", status.contains(QLatin1String("Appeal"))}});
    if (!saved.ok) {
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Failed to save the denial's status: ") +
                                  QString::fromStdString(saved.reason));
        return;
    }
    emit postings_changed();
}

QString DenialsPage::count_text(int index) const { return m_counts.value(index)->text(); }
