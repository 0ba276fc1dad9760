/*
 * Drives the billing widgets against a real database in a temporary folder, with scripted answers
 * in place of a user at the dialogs. Remittance files and hand-entered payments go in through
 * their dialogs, become postings in the store, and are then read back both from the store and as
 * the text the pages display. The amounts of the three seeded claims run through the tests, so
 * changing one of them changes the expected totals. Answers must be queued before the call that
 * asks for them.
 */
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"
#include "billing/BillingConfig.h"
#include "store/Database.h"
#include "widgets/billing/BillingConfigPage.h"
#include "widgets/billing/BillingPanel.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/billing/DashboardPage.h"
#include "widgets/billing/DenialsPage.h"
#include "widgets/billing/Era835ImportDialog.h"
#include "widgets/billing/PaymentsPage.h"
#include "widgets/billing/PostPaymentDialog.h"
#include "widgets/billing/ReceivablesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The macro must be a string literal supplied by the build, since it is joined to "/era/" at
// compile time.
QString fixture(const char* name) { return QStringLiteral(VERADESK_FIXTURES "/era/") + QLatin1String(name); }

// Builds a claim record as the store keeps it: the patient is linked through templateId, and the
// form's boxes are text, amounts and dates included. Service dates may have a two-digit or a
// four-digit year; the seeded claims use both.
Json claim(const char* id, const char* patient, const char* account, const char* last, const char* first,
           const char* dos, const char* total)
{
    return Json{{"id", id},
                {"templateId", patient},
                {"name", std::string(last) + ", " + first},
                {"data",
                 {{"box26_patient_account", account},
                  {"box2_patient_last_name", last},
                  {"box2_patient_first_name", first},
                  {"box24a_dos_from_1", dos},
                  {"box28_total_charge", total},
                  {"box11c_plan_name", "Northwind Health Plan"}}}};
}

// Counts back from today, so a claim's age in days stays the same whenever the test runs. The time
// is fixed at nine in the morning.
std::string days_ago(int days)
{
    return QDate::currentDate().addDays(-days).toString(Qt::ISODate).toStdString() + "T09:00:00";
}

// A data folder with the patients and claims the fixtures pay.
struct Store {
    // Declared before the database because members are destroyed in reverse order: the database
    // goes first, then the folder it was opened on.
    QTemporaryDir temp;
    std::unique_ptr<Database> db;
    Store()
    {
        db = std::make_unique<Database>(temp.path());
        db->add_template(Json{{"id", "template_1"}, {"name", "Halvorsen, Marit"}});
        db->add_template(Json{{"id", "template_2"}, {"name", "Okafor, Chidi"}});
        // The three charges add up to 500 + 750 + 1088 = 2338, the outstanding total the dashboard
        // shows before anything is posted.
        db->add_record(claim("c1001", "template_1", "ACCT-1001", "Halvorsen", "Marit", "02/10/26", "500.00"));
        // This claim has no account number, so a payment for it has to be matched by something
        // else.
        db->add_record(claim("c1002", "template_2", "", "Okafor", "Chidi", "02/12/2026", "750.00"));
        db->add_record(claim("c2001", "template_2", "ACCT-2001", "Vance", "Eloise", "01/15/26", "1088.00"));
        // A new claim is stamped now: age the claims afterwards.
        for (const auto& [id, days] : {std::pair<const char*, int>{"c1001", 10}, {"c1002", 45}, {"c2001", 130}})
            db->update_record(id, Json{{"createdAt", days_ago(days)}});
    }
    // Asks the database on each call, so a check made after an import sees what that import
    // stored.
    Json postings() { return db->get_postings(); }
};

// Searches backwards because a completion message follows the question, which is therefore not the
// last dialog shown. Gives an empty string if no import was ever confirmed, and the comparison
// then fails.
QString last_question(const ScriptedDialogs& dialogs)
{
    for (auto it = dialogs.shown.crbegin(); it != dialogs.shown.crend(); ++it)
        if (it->title == QLatin1String("Confirm Import"))
            return it->text;
    return QString();
}

// Reads the display text through the view's own model, so rows and shortened names are those of
// the table rather than the raw data.
QString cell(BillingTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

} // namespace

// Each test slot builds its own Store, so postings and deleted claims do not carry over and the
// slots do not depend on their order.
class BillingMoneyTest final : public QObject {
    Q_OBJECT
private slots:
    // Imports the same file twice, then a reversal of one of its payments. The number of stored
    // postings goes 2, 2, 3: a repeat adds nothing, while taking money back is a posting of its
    // own.
    void import_shows_each_match_and_posts_once()
    {
        Store store;
        ScriptedDialogs dialogs;
        Era835ImportDialog dialog(store.db.get());
        // Parsing fills the table and the summary and enables the button; nothing is stored until
        // the import is processed and confirmed.
        dialog._parse_era_file(fixture("managed_care.835"));
        QVERIFY(dialog.import_button()->isEnabled());
        QVERIFY(dialog.summary()->text().contains(QStringLiteral("<b>Check/EFT:</b> EFT20260301A")));
        QVERIFY(dialog.summary()->text().contains(QStringLiteral("<b>Total Paid:</b> $870.00")));
        // Column 7 tells what each payment was matched to, here the patient's name as stored.
        // Column 1 has the name as the file spells it, shortened to fit.
        QCOMPARE(cell(dialog.table(), 0, 7), QStringLiteral("Halvorsen, Marit"));
        QCOMPARE(cell(dialog.table(), 1, 7), QStringLiteral("Okafor, Chidi"));
        QCOMPARE(cell(dialog.table(), 0, 1), QStringLiteral("HALVORSEN, \u2026"));

        dialogs.questions = {true};
        dialog._process_era_import();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(store.postings().size(), std::size_t(2));
        QCOMPARE(last_question(dialogs), QStringLiteral("Ready to import 2 payment(s) totaling $870.00.\n\n"
                                                        "Do you want to proceed?"));
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Import Complete"));
        QVERIFY(dialogs.shown.last().text.contains(QStringLiteral("\u2022 Posted: 2 (total paid $870.00)")));
        QVERIFY(dialogs.shown.last().text.contains(QStringLiteral("Payments have been posted to matching claims.")));

        Era835ImportDialog again(store.db.get());
        again._parse_era_file(fixture("managed_care.835"));
        // The repeat is recognized as soon as the file is parsed, before the user is asked
        // anything.
        QCOMPARE(cell(again.table(), 0, 7), QStringLiteral("Already posted"));
        dialogs.questions = {true};
        again._process_era_import();
        QCOMPARE(store.postings().size(), std::size_t(2));
        // The question must not promise the file's $870.00 again when nothing will be posted.
        QCOMPARE(last_question(dialogs),
                 QStringLiteral("Ready to import 0 payment(s) totaling $0.00.\n\n2 of the file's 2 claim payment(s) "
                                "will not be posted (see the Match column).\n\nDo you want to proceed?"));
        QVERIFY(dialogs.shown.last().text.contains(QStringLiteral("\u2022 Already posted: 2")));
        QVERIFY(dialogs.shown.last().text.contains(QStringLiteral("No payment was posted.")));

        // The payer takes the first claim's money back: every total reads as money going out.
        QTemporaryDir temp;
        const QString reversal = temp.filePath(QStringLiteral("reversal_only.835"));
        {
            // The inner block closes the file, and so flushes it, before the dialog reads it.
            QFile file(reversal);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Everything is negative and still balances: -320 paid, -80 patient share and -100
            // adjustment make the -500 charge. BPR02 is 0, so the -$320.00 total checked below has
            // to come from the claim payment.
            file.write("ST*835*1~BPR*H*0*C*NON************20260401~TRN*1*EFT0600*1~DTM*405*20260401~"
                       "N1*PR*NORTHWIND HEALTH PLAN~CLP*ACCT-1001*22*-500.00*-320.00*-80.00*12*PCN900001~"
                       "CAS*CO*45*-100.00~NM1*QC*1*HALVORSEN*MARIT****MI*NW100200~SE*8*1~");
        }
        Era835ImportDialog reverse(store.db.get());
        reverse._parse_era_file(reversal);
        QCOMPARE(cell(reverse.table(), 0, 7), QStringLiteral("Reversal"));
        QVERIFY(reverse.summary()->text().contains(QStringLiteral("<b>Total Paid:</b> -$320.00")));
        dialogs.questions = {true};
        reverse._process_era_import();
        // A reversal counts as one payment to import, with its sign kept in the total.
        QVERIFY(last_question(dialogs).startsWith(QStringLiteral("Ready to import 1 payment(s) totaling -$320.00.")));
        QVERIFY(dialogs.shown.last().text.contains(QStringLiteral("\u2022 Posted: 1 (total paid -$320.00)")));
        // Reversing ACCT-1001 is not mistaken for the payment already posted to that claim: it is
        // added as a third posting.
        QCOMPARE(store.postings().size(), std::size_t(3));

        // Two checks from two payers in one file: the summary names both, not the first alone.
        Era835ImportDialog two(store.db.get());
        two._parse_era_file(fixture("two_transactions.835"));
        QVERIFY2(two.summary()->text().contains(QStringLiteral(
                     "<b>Payer:</b> FIRST PAYER, SECOND PAYER | <b>Check/EFT:</b> CHK-A-100, CHK-B-200 | <b>Date:</b> ")),
                 qPrintable(two.summary()->text()));
    }

    // Tells three outcomes apart: a file without claim payments gives an empty table, a file with
    // an unreadable amount gives an error and leaves the table alone, and a readable file posts
    // nothing while automatic posting is off.
    void import_refuses_what_it_cannot_read_and_posts_nothing_when_told_not_to()
    {
        Store store;
        ScriptedDialogs dialogs;
        QTemporaryDir temp;
        const QString letter = temp.filePath(QStringLiteral("letter.txt"));
        const QString bad = temp.filePath(QStringLiteral("bad.835"));
        {
            // Both files are closed at the end of this block, so their contents are on disk before
            // the first parse.
            QFile f(letter);
            f.open(QIODevice::WriteOnly);
            f.write("Dear billing office, nothing to see here.");
            QFile g(bad);
            g.open(QIODevice::WriteOnly);
            // CLP03 holds "abc" where the charge belongs, and the error must name that element.
            g.write("ST*835*1~TRN*1*X*1~CLP*ACCT-1001*1*abc*10~SE*3*1~");
        }
        Era835ImportDialog dialog(store.db.get());
        dialog._parse_era_file(letter);
        QCOMPARE(dialog.summary()->text().contains(QStringLiteral("No claim payments found in this file.")), true);
        QVERIFY(!dialog.import_button()->isEnabled());
        QCOMPARE(dialog.table()->model()->rowCount(), 0);

        dialog._parse_era_file(fixture("crlf_denial.835"));
        QCOMPARE(dialog.table()->model()->rowCount(), 2);
        QCOMPARE(cell(dialog.table(), 0, 7), QStringLiteral("Denied"));
        // A payment without a matching claim still gets its row, so the user can see what will be
        // left out.
        QCOMPARE(cell(dialog.table(), 1, 7), QStringLiteral("Not found"));
        dialog._parse_era_file(bad);
        QVERIFY(dialog.summary()->text().contains(QStringLiteral("Error parsing file: The charge (CLP03) of claim")));
        // The rows that remain belong to the file read before, so the button has to be off or they
        // could be imported under the failed file.
        QVERIFY(!dialog.import_button()->isEnabled());
        QCOMPARE(dialog.table()->model()->rowCount(), 2); // keeps what it showed

        // Reading a good file again replaces the error state before the import is tried.
        dialog._parse_era_file(fixture("crlf_denial.835"));
        // The confirmation is still answered with yes, so it is this setting alone that keeps the
        // store empty.
        dialog.auto_post()->setChecked(false);
        dialogs.questions = {true};
        dialog._process_era_import();
        QVERIFY(store.postings().empty());
        QVERIFY(dialogs.shown.last().text.contains(
            QStringLiteral("Nothing was posted: \"Auto-post payments to matching claims\" is off.")));
    }

    // Fills in one entry at a time and posts after each, so the warnings also fix the order of the
    // checks: payer, patient, claim number, amount, and last whether the claim exists.
    void post_payment_checks_the_entries_and_records_the_payment()
    {
        Store store;
        ScriptedDialogs dialogs;
        BillingConfig config(store.db->data_dir());
        PostPaymentDialog dialog(store.db.get(), &config);
        // Choices start at index 1; a selector left untouched counts as nothing selected, as the
        // first warnings show.
        QCOMPARE(dialog.payer()->itemText(1), QStringLiteral("Medicare"));
        QCOMPARE(dialog.patient()->itemText(1), QStringLiteral("Halvorsen, Marit"));

        // Returns an empty string while no dialog has been shown, because last() must not be
        // called on an empty list.
        const auto last_warning = [&dialogs] { return dialogs.shown.isEmpty() ? QString() : dialogs.shown.last().text; };
        dialog.post_payment();
        QCOMPARE(last_warning(), QStringLiteral("Please select a payer."));
        dialog.payer()->setCurrentIndex(1);
        // Free text in the patient box is not a selection; the patient has to be picked from the
        // list.
        dialog.patient()->setEditText(QStringLiteral("Typed Name"));
        dialog.post_payment();
        QCOMPARE(last_warning(), QStringLiteral("Please select a patient."));
        dialog.patient()->setCurrentIndex(1);
        // Blanks alone count as a missing claim number.
        dialog.claim_number()->setText(QStringLiteral("   "));
        dialog.post_payment();
        QCOMPARE(last_warning(), QStringLiteral("Please enter a claim number."));
        dialog.claim_number()->setText(QStringLiteral("ACCT-1001"));
        dialog.post_payment();
        QCOMPARE(last_warning(), QStringLiteral("Please enter the paid amount."));
        dialog.paid()->setText(QStringLiteral("abc"));
        dialog.post_payment();
        QCOMPARE(last_warning(), QStringLiteral("Please enter a valid amount."));
        // The dollar sign and the thousands comma are accepted: the next refusal is about the
        // claim, not the amount.
        dialog.paid()->setText(QStringLiteral("$1,250.00"));
        dialog.claim_number()->setText(QStringLiteral("CLM-9999"));
        dialog.post_payment();
        QVERIFY(last_warning().startsWith(QStringLiteral("No claim CLM-9999 was found")));
        // None of the refused attempts may leave a posting behind.
        QVERIFY(store.postings().empty());

        dialog.claim_number()->setText(QStringLiteral("acct-1001")); // the 837P's CLM01 is upper case
        dialog.paid()->setText(QStringLiteral("$300.00"));
        dialog.adjustment()->setText(QStringLiteral("50"));
        dialog.adjustment_reason()->setCurrentIndex(1);
        dialog.check_number()->setText(QStringLiteral("CHK-77"));
        dialog.post_payment();
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Payment Posted"));
        QVERIFY(dialogs.shown.last().text.startsWith(QStringLiteral("Payment successfully posted!\n\nDate: ")));
        const Json postings = store.postings();
        // One entry gives two postings, the payment first and the adjustment second, both from a
        // single press.
        QCOMPARE(postings.size(), std::size_t(2));
        QCOMPARE(postings[0]["claim_id"], Json("c1001"));
        QCOMPARE(postings[0]["amount"], Json(300.0));
        QCOMPARE(postings[0]["source"], Json("Medicare"));
        QCOMPARE(postings[0]["trace_number"], Json("CHK-77"));
        QCOMPARE(postings[1]["type"], Json("adjustment"));
        QCOMPARE(postings[1]["amount"], Json(50.0));
        QCOMPARE(postings[1]["adj_type"], Json("CO-45 (Fee Schedule)"));
        // 500 - 300 - 50 leaves 150 open, so the claim is not yet fully paid.
        QCOMPARE((*store.db->get_record("c1001"))["status"], Json("Partially Paid"));
    }

    // Follows two imports through the dashboard, receivables, payments and denials pages, then
    // changes the denial's status and checks that the filters and counts agree with the stored
    // value.
    void pages_show_the_stored_money_and_follow_each_posting()
    {
        Store store;
        ScriptedDialogs dialogs;
        BillingPanel panel;
        panel.set_database(store.db.get());
        QCOMPARE(panel.dashboard_page()->card_value(0), QStringLiteral("$2,338.00"));
        // Card 2 counts the claims and card 3 is the share of them denied, so one denial among
        // three later reads 33.3%.
        QCOMPARE(panel.dashboard_page()->card_value(2), QStringLiteral("3"));
        QCOMPARE(panel.dashboard_page()->card_value(3), QStringLiteral("0.0%"));

        Era835ImportDialog dialog(store.db.get());
        // The dialog announces its postings through this signal and the panel rereads its pages,
        // so the checks below call no refresh themselves.
        QObject::connect(&dialog, &Era835ImportDialog::payments_posted, &panel, &BillingPanel::refresh_pages);
        // The denial is imported first, which makes it posting 0 in the status checks further
        // down. Swapping the two imports would break those.
        dialog._parse_era_file(fixture("crlf_denial.835"));
        dialogs.questions = {true};
        dialog._process_era_import();
        dialog._parse_era_file(fixture("managed_care.835"));
        dialogs.questions = {true};
        dialog._process_era_import();

        // Open: c1001 500 - 320 - 100 = 80, c1002 750 - 550 - 50 = 150, c2001 1088 (denied).
        QCOMPARE(panel.dashboard_page()->card_value(0), QStringLiteral("$1,318.00"));
        QCOMPARE(panel.dashboard_page()->card_value(3), QStringLiteral("33.3%"));
        // Aged by their dates of service (February and January 2026), not by when they were typed.
        QCOMPARE(panel.dashboard_page()->aging_amount(0), QStringLiteral("$0.00"));
        QCOMPARE(panel.dashboard_page()->aging_amount(4), QStringLiteral("$1,318.00"));
        // The whole outstanding amount lies in this one bucket, so its share is 100 percent, drawn
        // at 1.2 pixels per percent: 120 pixels.
        QCOMPARE(panel.dashboard_page()->aging_bar_width(4), int(100 * 1.2));
        QCOMPARE(panel.receivables_page()->total_text(), QStringLiteral("Total Outstanding: $1,318.00"));
        QCOMPARE(cell(panel.receivables_page()->table(), 0, 0), QStringLiteral("Northwind\u2026"));

        PaymentsPage* payments = panel.payments_page();
        // Posted on the payment's effective date (BPR16 20260228), not the file's (DTM*405).
        payments->from_date()->setDate(QDate(2026, 2, 28));
        // Both ends of the range count: the payments are dated February 28, the very day the range
        // starts.
        payments->to_date()->setDate(QDate(2026, 3, 31));
        QCOMPARE(payments->table()->model()->rowCount(), 2);
        QCOMPARE(cell(payments->table(), 0, 0), QStringLiteral("02/28/2026"));
        QCOMPARE(cell(payments->table(), 0, 6), QStringLiteral("$320.00"));
        // The range now ends the day before the payments' date, so both rows disappear.
        payments->to_date()->setDate(QDate(2026, 2, 27));
        QCOMPARE(payments->table()->model()->rowCount(), 0);

        DenialsPage* denials = panel.denials_page();
        QCOMPARE(denials->count_text(0), QStringLiteral("1"));
        QCOMPARE(cell(denials->table(), 0, 4), QStringLiteral("CO-50"));
        QCOMPARE(cell(denials->table(), 0, 5), QStringLiteral("Non-covered\u2026"));
        // The choice is a zero-based position in the list of statuses offered, so 1 picks the
        // second.
        dialogs.choices = {1}; // Appeal
        denials->change_status(0);
        QCOMPARE(store.postings()[0]["status"], Json("Appeal"));
        QCOMPARE(denials->count_text(1), QStringLiteral("1"));
        // The filter's wording differs from the stored status: "In Appeal" has to show a denial
        // stored as "Appeal".
        denials->status_selector()->setCurrentText(QStringLiteral("In Appeal"));
        QCOMPARE(denials->table()->model()->rowCount(), 1);
        denials->status_selector()->setCurrentText(QStringLiteral("Resolved"));
        QCOMPARE(denials->table()->model()->rowCount(), 0);
        // A configured status is a status of its own: it keeps exactly the denials set to it.
        dialogs.choices = {7}; // Pending, Appeal, Resolved, Write Off, Pending Review, In Appeal, Appeal - Level 1, 2
        // Back to the first entry, which shows the denial whatever its status. The "Resolved"
        // filter had emptied the table, and change_status takes the number of a shown row.
        denials->status_selector()->setCurrentIndex(0);
        denials->change_status(0);
        QCOMPARE(store.postings()[0]["status"], Json("Appeal - Level 2"));
        denials->status_selector()->setCurrentText(QStringLiteral("Appeal - Level 2"));
        QCOMPARE(denials->table()->model()->rowCount(), 1);
        denials->status_selector()->setCurrentText(QStringLiteral("Appeal - Level 1"));
        QCOMPARE(denials->table()->model()->rowCount(), 0);
        // The status filter is lifted so that the reason filter alone decides which rows remain.
        denials->status_selector()->setCurrentIndex(0);
        denials->reason_selector()->setCurrentText(QStringLiteral("CO-97 - Service Bundled"));
        QCOMPARE(denials->table()->model()->rowCount(), 0);
        denials->reason_selector()->setCurrentText(QStringLiteral("CO-50 - Non-covered Service"));
        QCOMPARE(denials->table()->model()->rowCount(), 1);
    }

    // A claim saved or deleted elsewhere (the form, the browser) reaches the shown pages
    // without a press of Refresh; a collapsed panel reads nothing until it is opened.
    void shown_pages_follow_claims_saved_and_deleted_elsewhere()
    {
        Store store;
        BillingPanel panel;
        panel.set_database(store.db.get());
        panel.resize(500, 700);
        // The panel must really be visible, as it follows outside changes only while its pages are
        // shown.
        panel.show();
        QCOMPARE(panel.dashboard_page()->card_value(0), QStringLiteral("$2,338.00"));
        QCOMPARE(panel.dashboard_page()->card_value(2), QStringLiteral("3"));

        QVERIFY(store.db->delete_record("c1001"));
        // The change arrives some time after the delete, so this keeps the event loop running
        // until the count is right, for at most five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(panel.dashboard_page()->card_value(2), QStringLiteral("2"), 5000);
        // Without c1001's 500 the outstanding total must have moved too, not just the count.
        QVERIFY(panel.dashboard_page()->card_value(0) != QStringLiteral("$2,338.00"));

        panel._toggle_collapse();
        const QString before = panel.dashboard_page()->card_value(2);
        QVERIFY(store.db->delete_record("c1002"));
        // Calls the check directly instead of waiting for it, so an unchanged count means the
        // collapsed panel declined to read.
        panel.refresh_if_claims_changed();
        QCOMPARE(panel.dashboard_page()->card_value(2), before);
        // Opening the panel catches up with the delete it missed: of three claims, c2001 is left.
        panel._toggle_collapse();
        QTRY_COMPARE_WITH_TIMEOUT(panel.dashboard_page()->card_value(2), QStringLiteral("1"), 5000);
    }

    // Adds a status in one panel and looks for it in a second one on the same store. Refused
    // deletions and empty edits must leave the lists as they were.
    void configuration_lists_are_kept_and_feed_the_denial_selectors()
    {
        Store store;
        ScriptedDialogs dialogs;
        {
            // The first panel is destroyed at the end of this block, so whatever the second one
            // shows was read from what was stored.
            BillingPanel panel;
            panel.set_database(store.db.get());
            DenialsPage* denials = panel.denials_page();
            // The last item is an action rather than a status: choosing it opens the Setup page
            // and puts the selector back to its first entry, so it never acts as a filter.
            const int add = denials->status_selector()->count() - 1;
            QCOMPARE(denials->status_selector()->itemText(add), QStringLiteral("ADD STATUS"));
            denials->status_selector()->setCurrentIndex(add);
            QCOMPARE(panel.current_page(), int(BillingPanel::Setup));
            QCOMPARE(denials->status_selector()->currentIndex(), 0);

            dialogs.texts = {QStringLiteral("Sent to Collections")};
            panel.setup_page()->add_entry(QStringLiteral("status"));
            QCOMPARE(dialogs.shown.last().text, QStringLiteral("Added: Sent to Collections"));
            // findText gives -1 when the text is missing, and index 0 is the entry without a
            // filter, so a real status lies above 0.
            QVERIFY(denials->status_selector()->findText(QStringLiteral("Sent to Collections")) > 0);
            // Answering no to the confirmation keeps the entry.
            dialogs.questions = {false};
            panel.setup_page()->delete_entry(QStringLiteral("pos"), 0);
            QCOMPARE(panel.setup_page()->shown_entries(QStringLiteral("pos")).first(), QStringLiteral("11 - Office"));
            // An empty answer leaves the entry unchanged instead of blanking it.
            dialogs.texts = {QString()};
            panel.setup_page()->edit_entry(QStringLiteral("pos"), 0);
            QCOMPARE(panel.setup_page()->shown_entries(QStringLiteral("pos")).first(), QStringLiteral("11 - Office"));
        }
        BillingPanel restarted;
        restarted.set_database(store.db.get());
        QCOMPARE(restarted.setup_page()->shown_entries(QStringLiteral("status")).last(),
                 QStringLiteral("Sent to Collections"));
        QVERIFY(restarted.denials_page()->status_selector()->findText(QStringLiteral("Sent to Collections")) > 0);
    }
};

// The include after this line is needed because a class with Q_OBJECT is defined in a .cpp file:
// its generated code has to be compiled here, where the class is visible.
REGISTER_WIDGET_TEST(BillingMoneyTest)
#include "BillingMoneyTest.moc"
