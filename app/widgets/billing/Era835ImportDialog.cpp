/*
 * Reads an X12 835 remittance file, shows its claim payments beside the claims they match, and
 * posts the matching ones once the user confirms. Choosing a file leads through _parse_era_file,
 * which stores the payments and transactions, to match(), which pairs them with the database's
 * claims. _process_era_import asks for confirmation, matches again and passes the result to
 * RemittancePoster. m_matches runs parallel to m_payments, so match() has to follow a change of
 * the payments before anything is posted. The import button stays disabled until a file with at
 * least one payment has been read.
 */
#include "widgets/billing/Era835ImportDialog.h"

#include "billing/ClaimIndex.h"
#include "billing/RemittanceMatcher.h"
#include "billing/RemittancePoster.h"
#include "store/Database.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/billing/RemittanceReviewModel.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"
#include "x12/Era835Reader.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include "widgets/billing/ImportDialogTop.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "$1,234.50", and "-$150.00" for a reversal's negative amounts.
QString dollars(Money amount) { return QString::fromStdString(amount.format_dollars()); }

// The distinct values of one member over the file's claim payments, in file order: a file of
// several transactions (ST...SE) names each payer, check and date, not only the first one's.
QString distinct(const std::vector<EraClaimPayment>& payments, std::string (*member)(const EraClaimPayment&))
{
    QStringList values;
    for (const EraClaimPayment& payment : payments) {
        // An empty value counts as a value like the others, so a payment without a check number
        // can leave an empty place in the joined text.
        const QString value = QString::fromStdString(member(payment));
        if (!values.contains(value))
            values << value;
    }
    // Keeps the summary short: three checks A, B, C are all named, while five give "A, B, C and 2
    // more".
    constexpr int kShown = 3;
    if (values.size() <= kShown)
        return values.join(QStringLiteral(", "));
    return QStringList(values.mid(0, kShown)).join(QStringLiteral(", ")) +
           QStringLiteral(" and %1 more").arg(values.size() - kShown);
}

// Free functions, because distinct() takes a plain function pointer to read one field of a
// payment.
std::string payer_of(const EraClaimPayment& p) { return p.payer; }
std::string check_of(const EraClaimPayment& p) { return p.check_number; }
std::string date_of(const EraClaimPayment& p) { return p.display_date(); }

} // namespace

Era835ImportDialog::Era835ImportDialog(Database* database, QWidget* parent)
    : QDialog(parent), m_database(database)
{
    setWindowTitle(QStringLiteral("Import ERA/835 File"));
    setFixedSize(700, 600);
    setStyleSheet(Styles::dark_dialog());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(15);

    const ImportDialogTop::Parts top = ImportDialogTop::add(
        layout, this, QStringLiteral("Import ERA/835 Remittance File"),
        QStringLiteral("Select an ANSI X12 835 file to import payment information. The system "
                       "will parse the file and display payments for review before posting."));
    m_path_field = top.path_field;
    auto* browse = top.browse_button;

    auto* group = new QGroupBox(QStringLiteral("Remittance Details"), this);
    group->setStyleSheet(Styles::dark_group_box());
    auto* details = new QVBoxLayout(group);
    m_summary = new QLabel(group);
    // The summary is HTML, so text taken from the file has to be escaped before it is put into
    // this label.
    m_summary->setTextFormat(Qt::RichText);
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(Styles::era_summary_label());
    details->addWidget(m_summary);
    m_model = new RemittanceReviewModel(this);
    // Narrower than the seven columns alone would be, so the "Match" column shows in the
    // dialog's width without a horizontal scroll bar.
    m_table = new BillingTableView(m_model, {80, 110, 65, 65, 65, 55, 90}, "4px", group);
    m_table->setWordWrap(false);
    m_table->setStyleSheet(Styles::dark_review_table());
    // Empties the header's own style sheet, which would take precedence over header rules in the
    // sheet just set on the table.
    m_table->horizontalHeader()->setStyleSheet(QString());
    m_table->setMinimumHeight(200);
    details->addWidget(m_table, 1);
    layout->addWidget(group, 1);

    // When this is off, the import only reviews the file: _process_era_import shows the totals and
    // closes without writing.
    m_auto_post = new QCheckBox(QStringLiteral("Auto-post payments to matching claims"), this);
    m_auto_post->setChecked(true);
    layout->addWidget(m_auto_post);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setStyleSheet(Styles::dark_cancel_button());
    buttons->addWidget(cancel);
    // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
    m_import = new QPushButton(QStringLiteral("Import && Post Payments"), this);
    m_import->setStyleSheet(Styles::dark_panel_button());
    // Enabled at the end of a successful _parse_era_file and disabled again by show_failure.
    m_import->setEnabled(false);
    buttons->addWidget(m_import);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &Era835ImportDialog::_browse_era_file);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_import, &QPushButton::clicked, this, &Era835ImportDialog::_process_era_import);
}

// Deleting the ClaimIndex and RemittanceMatcher held by unique_ptr needs their complete types,
// which the headers included here provide.
Era835ImportDialog::~Era835ImportDialog() = default;

void Era835ImportDialog::_browse_era_file()
{
    const QString path = UserDialogs::instance().open_file_name(
        this, QStringLiteral("Select ERA/835 File"), QString(),
        QStringLiteral("EDI Files (*.835 *.edi *.txt);;All Files (*)"));
    // A cancelled selection leaves the file loaded before, its table and the button's state as
    // they were.
    if (path.isEmpty())
        return;
    m_path_field->setText(path);
    _parse_era_file(path);
}

// Escapes the text itself, so callers pass it plain. It leaves m_payments alone; a caller that
// must drop the previous file's payments clears them.
void Era835ImportDialog::show_failure(const QString& text)
{
    m_summary->setText(Styles::era_summary_warning_html(text.toHtmlEscaped()));
    m_import->setEnabled(false);
}

// Rebuilds the index, the matcher and the matches from the database's present contents, so a later
// call takes account of postings made since the last one. The index comes first because the
// matcher is built on it. Without a database both sources are empty arrays, and the file's
// payments are still handed to the table.
void Era835ImportDialog::match()
{
    m_index = std::make_unique<ClaimIndex>(m_database ? m_database->get_records() : Json::array());
    const Json none = Json::array();
    m_matcher = std::make_unique<RemittanceMatcher>(*m_index, m_database ? m_database->get_postings() : none);
    m_matches = m_matcher->match(m_payments);
    m_model->set_rows(m_payments, m_matches);
}

void Era835ImportDialog::_parse_era_file(const QString& path)
{
    const auto read = Era835Reader::read_file(path);
    if (!read.ok()) {
        // The table keeps what it showed; nothing can be imported from this file.
        show_failure(QStringLiteral("Error parsing file: ") + QString::fromStdString(read.error));
        // Drops the previous file's payments and transactions together, so that
        // _process_era_import cannot go on with them after a failed read.
        m_payments.clear();
        m_transactions.clear();
        return;
    }
    // Set only after a successful read, so the file name later given to the poster belongs to the
    // payments held here.
    m_path = path;
    m_payments = read.payments;
    m_transactions = read.transactions;
    // Runs before the test for an empty file, so that a readable file without payments also
    // replaces the rows of the previous one.
    match();
    if (m_payments.empty()) {
        show_failure(QLatin1String(Era835Reader::no_payments_message()));
        return;
    }
    // Negative amounts lower the totals: a payment of $200.00 and a reversal of -$150.00 show as
    // $50.00 paid.
    Money paid;
    Money adjusted;
    for (const auto& p : m_payments) {
        paid += p.paid;
        adjusted += p.adjustment_total;
    }
    m_summary->setText(QStringLiteral("<b>Payer:</b> %1 | <b>Check/EFT:</b> %2 | <b>Date:</b> %3<br>"
                                      "<b>Total Claims:</b> %4 | <b>Total Paid:</b> %5 | <b>Total Adjustments:</b> %6")
                           .arg(distinct(m_payments, payer_of).toHtmlEscaped(),
                                distinct(m_payments, check_of).toHtmlEscaped(),
                                distinct(m_payments, date_of).toHtmlEscaped())
                           .arg(m_payments.size())
                           .arg(dollars(paid), dollars(adjusted)) +
                       transactions_html());
    m_import->setEnabled(true);
}

// Gives one line for each provider-level adjustment and one for each transaction whose amounts do
// not add up. Each line starts with its own break, so the result can be appended to the summary
// directly and is empty when there is nothing to report.
QString Era835ImportDialog::transactions_html() const
{
    QString html;
    for (const EraTransaction& t : m_transactions) {
        for (const EraProviderAdjustment& a : t.provider_adjustments)
            html += QStringLiteral("<br><b>Provider-level:</b> %1 %2%3 (check/EFT %4)")
                        .arg(QString::fromStdString(a.reason).toHtmlEscaped(), dollars(a.amount),
                             a.reference.empty() ? QString()
                                                 : QStringLiteral(", reference ") +
                                                       QString::fromStdString(a.reference).toHtmlEscaped(),
                             QString::fromStdString(t.trace).toHtmlEscaped());
        // The check's amount is held against its claims less the provider-level total: claims of
        // $1,000.00 less $100.00 agree with a check of $900.00 and add no line.
        if (!t.difference().is_zero())
            html += QStringLiteral("<br><b>Does not reconcile:</b> check/EFT %1 pays %2, its claims %3 less "
                                   "provider-level %4: difference %5")
                        .arg(QString::fromStdString(t.trace).toHtmlEscaped(), dollars(t.total), dollars(t.claims_paid),
                             dollars(t.provider_total()), dollars(t.difference()));
    }
    return html;
}

// Reports the same transactions as transactions_html, but as plain text without escaping, for the
// confirmation question. The result is empty when every transaction reconciles, which confirm_text
// uses to leave the paragraph out.
QString Era835ImportDialog::unreconciled_text() const
{
    QStringList lines;
    for (const EraTransaction& t : m_transactions)
        if (!t.difference().is_zero())
            lines << QStringLiteral("Check/EFT %1 does not reconcile: it pays %2, its claims %3 less provider-level %4 "
                                    "(difference %5).")
                         .arg(QString::fromStdString(t.trace), dollars(t.total), dollars(t.claims_paid),
                              dollars(t.provider_total()), dollars(t.difference()));
    return lines.join(QLatin1Char('\n'));
}

QString Era835ImportDialog::complete_text(const RemittanceImport& result) const
{
    // These counts are listed even when they are zero; the ones below appear only when there is
    // something to report.
    QStringList lines = {QString::fromStdString(result.outcome_line()) + QLatin1Char('.'), QString(),
                         QStringLiteral("\u2022 Payments processed: %1").arg(m_payments.size()),
                         QStringLiteral("\u2022 Posted: %1 (total paid %2)").arg(result.posted).arg(dollars(result.total_posted)),
                         QStringLiteral("\u2022 Not found: %1").arg(result.not_found),
                         QStringLiteral("\u2022 Already posted: %1").arg(result.already_posted)};
    if (result.ambiguous > 0)
        lines << QStringLiteral("\u2022 Ambiguous (posted to no claim): %1").arg(result.ambiguous);
    if (result.charge_differs > 0)
        lines << QStringLiteral("\u2022 Charge differs (not posted): %1").arg(result.charge_differs);
    if (result.partial > 0)
        lines << QStringLiteral("\u2022 Part of a claim (its service lines matched): %1").arg(result.partial);
    if (result.provider_level > 0)
        lines << QStringLiteral("\u2022 Provider-level adjustments: %1 (%2)")
                     .arg(result.provider_level)
                     .arg(dollars(result.provider_total));
    // The + binds tighter than <<, so the label and the check numbers form one line and the empty
    // string adds a blank line after it.
    lines << QStringLiteral("\u2022 Check/EFT: ") + distinct(m_payments, check_of) << QString();
    lines << (result.posted > 0 ? QStringLiteral("Payments have been posted to matching claims.")
                                : QStringLiteral("No payment was posted."));
    // The claims' statuses have a result of their own, apart from the postings. A failure here is
    // therefore added to the report of what was posted and does not replace it.
    if (!result.statuses.ok)
        lines << QString() << QStringLiteral("Failed to update the claims' statuses: ") +
                                  QString::fromStdString(result.statuses.reason);
    return lines.join(QLatin1Char('\n'));
}

QString Era835ImportDialog::confirm_text()
{
    // With auto-post off nothing will be written, so the question names all the payments in the
    // file and needs no fresh match.
    if (!m_auto_post->isChecked()) {
        Money paid;
        for (const auto& p : m_payments)
            paid += p.paid;
        return QStringLiteral("Ready to import %1 payment(s) totaling %2.\n\nDo you want to proceed?")
            .arg(m_payments.size())
            .arg(dollars(paid));
    }
    // The question names what posting will write, not the file's totals: rows that are not
    // found, posted before, ambiguous or billed differently are left alone.
    if (m_database)
        match();
    int posting = 0;
    Money paid;
    // Pairs each payment with its match by index and stops at the shorter list. If payments of
    // $100.00, $50.00 and $25.00 are read and the second does not post, the question names 2
    // payments totaling $125.00 and says that 1 of 3 will not be posted.
    for (std::size_t i = 0; i < m_payments.size() && i < m_matches.size(); ++i)
        if (m_matches[i].posts()) {
            ++posting;
            paid += m_payments[i].paid;
        }
    QString text = QStringLiteral("Ready to import %1 payment(s) totaling %2.").arg(posting).arg(dollars(paid));
    // A transaction that does not reconcile is only mentioned in the question; the user can still
    // go ahead.
    const QString unreconciled = unreconciled_text();
    if (!unreconciled.isEmpty())
        text += QStringLiteral("\n\n") + unreconciled;
    const int skipped = int(m_payments.size()) - posting;
    if (skipped > 0)
        text += QStringLiteral("\n\n%1 of the file's %2 claim payment(s) will not be posted (see the Match column).")
                    .arg(skipped)
                    .arg(m_payments.size());
    return text + QStringLiteral("\n\nDo you want to proceed?");
}

void Era835ImportDialog::_process_era_import()
{
    if (m_payments.empty()) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("No payments to import."));
        return;
    }
    Money paid;
    for (const auto& p : m_payments)
        paid += p.paid;
    // With auto-post on and a database open, building the question also runs match(), so the
    // table's Match column is up to date before the user answers.
    if (!UserDialogs::ask(this, QStringLiteral("Confirm Import"), confirm_text()))
        return;
    // The review ends here, before the test for a database, so it also works with no data folder
    // open. It closes the dialog without emitting payments_posted.
    if (!m_auto_post->isChecked()) {
        UserDialogs::info(this, QStringLiteral("Import Complete"),
                          QStringLiteral("ERA/835 file reviewed.\n\n\u2022 Payments processed: %1\n\u2022 Total paid: "
                                         "%2\n\u2022 Check/EFT: %3\n\nNothing was posted: \"Auto-post payments to "
                                         "matching claims\" is off.")
                              .arg(m_payments.size())
                              .arg(dollars(paid), distinct(m_payments, check_of)));
        accept();
        return;
    }
    if (!m_database) {
        UserDialogs::critical(this, QStringLiteral("Import Error"), QStringLiteral("Failed to post payments: no data folder is open."));
        return;
    }
    match(); // against the postings as they are now, so nothing is posted twice
    // The reader's result was local to _parse_era_file, so one is put together again from the
    // members that were kept. Its payments must be the same list that match() has just used,
    // because m_matches refers to them by position.
    Era835Reader::Result read;
    read.payments = m_payments;
    read.transactions = m_transactions;
    // The index, the matcher and the matches all come from the match() call above and have to be
    // passed as one set. Only the file's name goes along, without its folder.
    const RemittanceImport result = RemittancePoster::post(*m_database, *m_index, *m_matcher, read, m_matches,
                                                           QFileInfo(m_path).fileName().toStdString());
    // Leaves the dialog open with the payments still loaded, so the user can try again, and emits
    // no signal.
    if (!result.postings.ok) {
        UserDialogs::critical(this, QStringLiteral("Import Error"),
                              QStringLiteral("Failed to post payments: %1\n\nNothing was posted.")
                                  .arg(QString::fromStdString(result.postings.reason)));
        return;
    }
    // Statuses may have healed even when nothing was posted: the pages follow either way.
    emit payments_posted();
    // The postings have succeeded in both branches. A failed status update only turns the message
    // into a warning, and complete_text adds the reason.
    if (result.statuses.ok)
        UserDialogs::info(this, QStringLiteral("Import Complete"), complete_text(result));
    else
        UserDialogs::warning(this, QStringLiteral("Import Complete"), complete_text(result));
    // Closes the dialog as accepted even after that warning, since the payments themselves were
    // handled.
    accept();
}
