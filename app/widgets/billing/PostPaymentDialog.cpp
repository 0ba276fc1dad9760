/*
 * Shows a form for one payment and, on Post Payment, checks it, hands it to ManualPayment and
 * tells the outcome. The payer and patient lists begin with a prompt entry, and the checks rely on
 * its being at index 0. The checks run one by one and stop at the first that fails, leaving the
 * form open with what was typed. After a write the dialog emits payment_posted, shows a message
 * and closes as accepted; Cancel closes it with nothing posted.
 */
#include "widgets/billing/PostPaymentDialog.h"

#include "common/Money.h"
#include "billing/BillingConfig.h"
#include "billing/ManualPayment.h"
#include "store/Database.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* line(const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(hint);
    return edit;
}

} // namespace

PostPaymentDialog::PostPaymentDialog(Database* database, BillingConfig* config, QWidget* parent)
    : QDialog(parent), m_database(database)
{
    setWindowTitle(QStringLiteral("Post Payment"));
    setFixedSize(500, 550);
    setStyleSheet(Styles::dark_form_inputs());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Post New Payment"), this);
    title->setStyleSheet(Styles::dark_text("white", 16, true));
    layout->addWidget(title);

    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    m_method = new QComboBox(this);
    m_method->addItems({"EFT", "Check", "Credit Card", "Cash", "Other"});
    m_check = line(QStringLiteral("Enter check or EFT number"), this);
    m_payer = new QComboBox(this);
    // post_payment takes index 0 to mean that no payer was chosen, so this entry must stay first.
    m_payer->addItem(QStringLiteral("Select Payer"));
    const std::vector<std::string> payers =
        config ? config->payer_names() : std::vector<std::string>{};
    for (const std::string& name : payers)
        m_payer->addItem(QString::fromStdString(name));
    m_payer->addItem(QStringLiteral("Patient (Self-Pay)"));
    m_patient = new QComboBox(this);
    m_patient->setEditable(true);
    // The box is editable, so names can be typed; without NoInsert, pressing Enter would add the
    // typed name as a new entry with no patient id.
    m_patient->setInsertPolicy(QComboBox::NoInsert);
    m_patient->addItem(QStringLiteral("Select Patient"));
    // Each patient's entry carries the id as its data, which is what gets posted; without a
    // database only the prompt entry is there.
    if (m_database)
        for (const Json& patient : m_database->get_templates())
            m_patient->addItem(QString::fromStdString(patient.value("name", std::string())),
                               QString::fromStdString(patient.value("id", std::string())));
    m_claim = line(QStringLiteral("Enter claim number (e.g., CLM-1001)"), this);
    m_billed = line(QStringLiteral("$0.00"), this);
    m_paid = line(QStringLiteral("$0.00"), this);
    m_adjustment = line(QStringLiteral("$0.00"), this);
    m_reason = new QComboBox(this);
    m_reason->addItems({"None", "CO-45 (Fee Schedule)", "CO-50 (Non-covered)", "PR-1 (Deductible)",
                        "PR-2 (Coinsurance)", "PR-3 (Copay)", "Other"});

    auto* grid = new QGridLayout();
    grid->setSpacing(10);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Payment Date:", m_date}, {"Payment Method:", m_method}, {"Check/EFT #:", m_check},
        {"Payer:", m_payer},       {"Patient:", m_patient},       {"Claim #:", m_claim},
        {"Billed Amount:", m_billed}, {"Paid Amount:", m_paid},   {"Adjustment:", m_adjustment},
        {"Adj. Reason:", m_reason}};
    // Label and field share a row because r goes up only in the second call: "Payment Date:" lands
    // in row 0, "Payment Method:" in row 1.
    int r = 0;
    for (const auto& [label, widget] : rows) {
        grid->addWidget(new QLabel(QLatin1String(label), this), r, 0);
        grid->addWidget(widget, r++, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Notes:"), this));
    m_notes = new QTextEdit(this);
    m_notes->setMaximumHeight(60);
    m_notes->setPlaceholderText(QStringLiteral("Enter any additional notes"));
    layout->addWidget(m_notes);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setStyleSheet(Styles::dark_cancel_button(11));
    auto* post = new QPushButton(QStringLiteral("Post Payment"), this);
    post->setStyleSheet(Styles::post_payment_button());
    buttons->addWidget(cancel);
    buttons->addWidget(post);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(post, &QPushButton::clicked, this, &PostPaymentDialog::post_payment);
}

// Shows the warning but cannot end post_payment, so a call there needs its own return after it.
bool PostPaymentDialog::refuse(const QString& text)
{
    UserDialogs::warning(this, QStringLiteral("Validation Error"), text);
    return false;
}

void PostPaymentDialog::post_payment()
{
    // Trimmed before the checks, so a field holding just spaces counts as empty.
    const QString claim = m_claim->text().trimmed();
    const QString paid = m_paid->text().trimmed();
    if (m_payer->currentIndex() == 0) {
        refuse(QStringLiteral("Please select a payer."));
        return;
    }
    // A name typed without picking it from the list leaves the first entry current.
    if (m_patient->currentIndex() <= 0 || m_patient->currentText() != m_patient->itemText(m_patient->currentIndex())) {
        refuse(QStringLiteral("Please select a patient."));
        return;
    }
    if (claim.isEmpty()) {
        refuse(QStringLiteral("Please enter a claim number."));
        return;
    }
    if (paid.isEmpty()) {
        refuse(QStringLiteral("Please enter the paid amount."));
        return;
    }
    // Billed and adjustment may stay empty; the paid amount was already found to be filled in. One
    // unreadable amount stops the whole posting.
    for (QLineEdit* amount : {m_paid, m_billed, m_adjustment})
        if (!amount->text().trimmed().isEmpty() && !Money::parse(amount->text().toStdString())) {
            refuse(QStringLiteral("Please enter a valid amount."));
            return;
        }
    // The dialog can be built without a database, and the post call below dereferences the
    // pointer.
    if (!m_database) {
        UserDialogs::critical(this, QStringLiteral("Error"), QStringLiteral("Failed to post the payment: no data folder is open."));
        return;
    }
    ManualPayment::Entry entry;
    // The form shows 03/07/2024 for 7 March, but the entry gets 2024-03-07.
    entry.date = m_date->date().toString(Qt::ISODate).toStdString();
    entry.method = m_method->currentText().toStdString();
    entry.check_number = m_check->text().trimmed().toStdString();
    entry.payer = m_payer->currentText().toStdString();
    // The id comes from the entry's data and not its text, so two patients with one name stay
    // apart.
    entry.patient_id = m_patient->currentData().toString().toStdString();
    entry.claim_number = claim.toStdString();
    entry.paid = paid.toStdString();
    entry.adjustment = m_adjustment->text().toStdString();
    entry.adjustment_reason = m_reason->currentText().toStdString();
    entry.notes = m_notes->toPlainText().toStdString();
    const ManualPayment::Result result = ManualPayment::post(*m_database, entry);
    // A refusal is shown like a failed check; a failed write is tested next and gets an error box.
    // Both leave the dialog open and skip the signal.
    if (!result.refusal.empty()) {
        refuse(QString::fromStdString(result.refusal));
        return;
    }
    if (!result.written.ok) {
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Failed to post the payment: ") + QString::fromStdString(result.written.reason));
        return;
    }
    // Emitted once the payment is written, even if the claim's status was not updated, and before
    // the message box waits for the user.
    emit payment_posted();
    QString text = QStringLiteral("Payment successfully posted!\n\nDate: %1\nPayer: %2\nPatient: %3\nClaim #: %4\nAmount: %5")
                       .arg(m_date->date().toString(QStringLiteral("MM/dd/yy")), m_payer->currentText(),
                            m_patient->currentText(), claim, paid);
    // The payment is already stored here, so a failed status update is only added to the message.
    // Keeping the form open would invite a second posting of the same payment.
    if (!result.statuses.ok)
        text += QStringLiteral("\n\nFailed to update the claim's status: ") + QString::fromStdString(result.statuses.reason);
    UserDialogs::info(this, QStringLiteral("Payment Posted"), text);
    accept();
}
