/*
 * Runs DatabaseView on a real Database in a temporary folder and compares the patient list, the
 * claims table, the dialogs and the stored files with what is expected. A test usually fills the
 * store through Browser, calls open() to build and show the view, then clicks and reads widgets
 * found by object name. Clicks are followed by settle() or a QTRY_ check, because the view may
 * finish its work in the event loop. Where dialogs appear, ScriptedDialogs must hold the answers
 * and file paths before the action starts, and its `shown` list is read afterwards.
 */
#include "widgets/browser/DatabaseView.h"
#include "widgets/browser/NumericTableWidgetItem.h"
#include "widgets/browser/PatientRowWidget.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"

#include "store/Database.h"
#include "store/StoreTransfer.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A store in a temporary folder with the browser on it, shown offscreen.
struct Browser {
    // Members are destroyed in reverse order: the view, then the database, then the folder. The
    // view is built on a raw pointer to the database, so keep this order.
    QTemporaryDir temp;
    std::unique_ptr<Database> db;
    std::unique_ptr<DatabaseView> view;

    // Creates the store but no view. list(), row(), table() and the helpers built on them
    // dereference `view`, so open() has to come first.
    Browser()
    {
        db = std::make_unique<Database>(temp.path() + "/data");
    }
    DatabaseView& open()
    {
        view = std::make_unique<DatabaseView>(db.get());
        view->resize(1100, 700);
        view->show();
        settle();
        return *view;
    }
    // Runs the event loop three times, so that work a handler defers, and work deferred in turn by
    // that, gets its chance. It does not wait for timers with a real delay; tests that depend on
    // those use the QTRY_ macros.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QString add_patient(const QString& id, const QString& name)
    {
        db->add_template(Json{{"id", id.toStdString()}, {"name", name.toStdString()}});
        return id;
    }
    // Claims go into the list as given (the store would stamp them with the current time).
    QString add_claim(const QString& patient_id, Json claim)
    {
        // A claim that already names its patient under either key keeps it, and `patient_id` is
        // then ignored. That lets a test store a claim under `template_id` alone, or one whose
        // patient does not exist.
        if (!claim.contains("templateId") && !claim.contains("template_id"))
            claim["templateId"] = patient_id.toStdString();
        db->get_records();
        Json& claims = db->records();
        // The number comes from the size of the list, so the first claim becomes record_1 and the
        // second record_2. Tests may name these ids directly.
        if (!claim.contains("id"))
            claim["id"] = "record_" + std::to_string(claims.size() + 1);
        // Appending to the list that records() returns by reference, then saving, keeps the time
        // stamps exactly as the test wrote them, including absent or malformed ones.
        claims.push_back(claim);
        db->save_records();
        return QString::fromStdString(claim["id"].get<std::string>());
    }

    QWidget* list() const { return view->findChild<QWidget*>("patientList"); }
    // What the list shows, top to bottom: a patient's display name, or "[open] name" for the
    // open section.
    QStringList shown() const
    {
        QStringList names;
        QLayout* layout = list()->layout();
        // Walks the layout and not findChildren(), because the layout gives the order on screen. A
        // block of rows is flattened into its single names, and widgets of other kinds, such as a
        // notice, add nothing.
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* w = layout->itemAt(i)->widget();
            // Spacers and stretches are layout items without a widget.
            if (!w)
                continue;
            if (w->objectName() == "patientSection")
                names << "[open] " + w->findChild<QLabel*>("sectionName")->text();
            else if (w->objectName() == "patientRowBlock")
                for (int j = 0; j < w->layout()->count(); ++j)
                    names << qobject_cast<PatientRowWidget*>(w->layout()->itemAt(j)->widget())->display_name();
        }
        return names;
    }
    // Matches the whole display name, case included, and returns null when there is no such row.
    // The rows are searched again on each call, so a refresh in between does no harm.
    PatientRowWidget* row(const QString& name) const
    {
        for (auto* r : list()->findChildren<PatientRowWidget*>())
            if (r->display_name() == name)
                return r;
        return nullptr;
    }
    void click_row(const QString& name)
    {
        PatientRowWidget* r = row(name);
        // On failure QVERIFY2 marks the test as failed but returns from this helper alone; the
        // calling slot carries on.
        QVERIFY2(r, qPrintable("no row " + name));
        QTest::mouseClick(r, Qt::LeftButton);
        settle();
    }
    // Null when the open patient has no claims, since a note takes the table's place. Ask again
    // after a refresh instead of keeping the pointer.
    QTableWidget* table() const { return view->findChild<QTableWidget*>("claimsTable"); }
    // Returns -1 for an unknown header. Check for that before passing the result to
    // column_texts(), which dereferences the item of each cell.
    int column(const QString& header) const
    {
        for (int c = 0; c < table()->columnCount(); ++c)
            if (table()->horizontalHeaderItem(c)->text() == header)
                return c;
        return -1;
    }
    // Reads from the top row down, so after a sort the texts come in the sorted order.
    QStringList column_texts(int c) const
    {
        QStringList texts;
        for (int r = 0; r < table()->rowCount(); ++r)
            texts << table()->item(r, c)->text();
        return texts;
    }
    // Returns the raw bytes, so that comparing two calls shows whether the stored file changed at
    // all. A file that cannot be opened gives an empty array.
    QByteArray file(const char* name) const
    {
        QFile f(temp.path() + "/data/" + name);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

// Qt Test runs the slots in the order they are declared here, whatever the order of the
// definitions. Slots ending in `_data` are not tests themselves; they supply the rows for the slot
// they are named after.
class DatabaseViewTest : public QObject {
    Q_OBJECT
private slots:
    void an_empty_store_shows_only_the_notice_below_the_sort_bar();
    void patients_are_sorted_by_clean_name_and_the_open_one_shows_two_above();
    void sorting_z_to_a_reverses_the_list_and_keeps_the_open_patient();
    void rows_count_claims_under_either_patient_key();
    void opening_another_patient_closes_the_first_and_the_header_closes_it();
    void claim_cells_are_found_through_every_key_scheme_data();
    void claim_cells_are_found_through_every_key_scheme();
    void headers_are_capitalised_and_columns_sort_numerically();
    void rows_show_status_service_date_charge_and_marks_near_the_left();
    void row_order_holds_when_a_claim_changes_and_across_refreshes();
    void search_finds_patients_by_name_account_claim_and_date_of_service();
    void templates_come_first_with_a_badge_and_last_modified_is_formatted();
    void the_active_claim_row_is_pink_and_a_saved_claim_is_selected();
    void double_click_and_new_claim_emit_the_records();
    void deleting_asks_first_and_a_patient_takes_its_claims();
    void clean_display_name_data();
    void clean_display_name();
    void a_failed_import_changes_nothing();
    void export_delete_import_restores_ids_and_time_stamps();
    void claims_show_their_names_and_an_import_marks_its_first_patient();
    void the_selected_claim_row_draws_its_text_like_every_other_row();
    void export_and_backup_into_an_unwritable_folder_report_and_keep_the_store();
    void a_backup_starts_with_its_date_and_imports_like_an_export();
    void a_new_patient_is_stored_listed_highlighted_and_asks_for_its_first_claim();
    void a_new_patient_carries_the_form_fields_or_the_catalogue();
    void the_chooser_stays_open_after_a_failure_and_closes_after_success();
};

void DatabaseViewTest::an_empty_store_shows_only_the_notice_below_the_sort_bar()
{
    Browser b;
    DatabaseView& view = b.open();
    QVERIFY(view.findChild<QLabel*>("sortLabel"));
    QCOMPARE(view.findChild<QLabel*>("sortLabel")->text(), QString("Patient Name  ▲"));
    QWidget* notice = view.findChild<QWidget*>("emptyNotice");
    QVERIFY(notice);
    // The notice is made of several labels, so their texts are gathered first and the test does
    // not depend on which label holds which sentence.
    QStringList texts;
    for (auto* label : notice->findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains("No Patient Records Found"));
    QVERIFY(texts.contains("To create a New Record, navigate back to the  \"1  -  Create New Record\"  page."));
    // The notice must not be taken for a patient: shown() counts sections and row blocks and finds
    // neither here.
    QVERIFY(b.shown().isEmpty());
}

void DatabaseViewTest::patients_are_sorted_by_clean_name_and_the_open_one_shows_two_above()
{
    Browser b;
    // Stored out of order, mixed case, one with a "Page1" prefix that the name rule removes.
    const QStringList stored = {"juliet", "Alpha", "Kilo", "Page1[0]. Charlie", "bravo", "Delta",
                                "India", "Echo",  "foxtrot", "Golf", "Hotel", "Lima"};
    // The ids follow the order of storing, not that of the names, so the sorted result below can
    // only come from the names.
    for (int i = 0; i < stored.size(); ++i)
        b.add_patient(QString("template_%1").arg(i), stored[i]);
    b.open();
    const QStringList sorted = {"Alpha", "bravo", "Charlie", "Delta", "Echo", "foxtrot",
                                "Golf",  "Hotel", "India",   "juliet", "Kilo", "Lima"};
    QCOMPARE(b.shown(), sorted);

    // An open patient keeps at most two rows above it, and what lies further up leaves the list.
    // Alpha has none above and bravo has one. Juliet is at index 9, so the list begins at index 7
    // with Hotel.
    struct Case {
        QString open;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"Alpha", QStringList{"[open] Alpha"} + sorted.mid(1)},
        {"bravo", QStringList{"Alpha", "[open] bravo"} + sorted.mid(2)},
        {"juliet", QStringList{"Hotel", "India", "[open] juliet", "Kilo", "Lima"}},
    };
    for (const Case& c : cases) {
        // While a patient is open, rows more than two places above it are not listed and
        // click_row() could not find them. Closing it and refreshing brings the full list back
        // before the next case.
        b.view->set_expanded_template_id(QString());
        b.view->refresh();
        b.click_row(c.open);
        QCOMPARE(b.shown(), c.expected);
    }
}

void DatabaseViewTest::sorting_z_to_a_reverses_the_list_and_keeps_the_open_patient()
{
    Browser b;
    b.add_patient("template_a", "Adams");
    b.add_patient("template_b", "Baker");
    b.add_patient("template_c", "Clark");
    b.open();
    b.click_row("Baker");
    // The same label pointer is used after both clicks, so the sort bar has to outlive the
    // rebuilding of the list.
    auto* label = b.view->findChild<QLabel*>("sortLabel");
    QTest::mouseClick(label, Qt::LeftButton);
    Browser::settle();
    QCOMPARE(label->text(), QString("Patient Name  ▼"));
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    QCOMPARE(b.shown(), (QStringList{"Clark", "[open] Baker", "Adams"}));
    QTest::mouseClick(label, Qt::LeftButton);
    Browser::settle();
    QCOMPARE(label->text(), QString("Patient Name  ▲"));
    QCOMPARE(b.shown(), (QStringList{"Adams", "[open] Baker", "Clark"}));
}

void DatabaseViewTest::rows_count_claims_under_either_patient_key()
{
    Browser b;
    b.add_patient("template_one", "One");
    b.add_patient("template_none", "None");
    b.add_patient("template_three", "Three");
    b.add_claim("template_one", Json{{"name", "a"}});
    b.add_claim("template_three", Json{{"name", "a"}});
    b.add_claim("template_three", Json{{"name", "b"}});
    // This claim has `template_id` and no `templateId`, and must still count for Three: two claims
    // under the usual key and this one make 3.
    b.add_claim("", Json{{"template_id", "template_three"}, {"name", "imported"}});
    // A claim whose patient is not in the store must not be added to anyone's count.
    b.add_claim("", Json{{"templateId", "template_missing"}, {"name", "orphan"}});
    b.open();
    QCOMPARE(b.row("One")->count_text(), QString("  (1 claim)"));
    QCOMPARE(b.row("None")->count_text(), QString("  (0 claims)"));
    QCOMPARE(b.row("Three")->count_text(), QString("  (3 claims)"));

    b.click_row("Three");
    QVERIFY(b.table());
    QCOMPARE(b.table()->rowCount(), 3);
    b.click_row("None");
    // A patient without claims gets the note in place of an empty table, so the table from Three's
    // section must be gone by now.
    QVERIFY(!b.table());
    QVERIFY(b.view->findChild<QLabel*>("noClaimsNote"));
    QCOMPARE(b.view->findChild<QLabel*>("noClaimsNote")->text(), QString("No claims yet. Click 'New Claim' to add one."));
}

void DatabaseViewTest::opening_another_patient_closes_the_first_and_the_header_closes_it()
{
    Browser b;
    b.add_patient("template_a", "Adams");
    b.add_patient("template_b", "Baker");
    b.open();
    b.click_row("Adams");
    b.click_row("Baker");
    QCOMPARE(b.shown(), (QStringList{"Adams", "[open] Baker"}));
    QCOMPARE(b.view->expanded_template_id(), QString("template_b"));
    // Clicking the header of the open section closes it. The click goes to a fixed point in the
    // header, not to its centre, which is where mouseClick() would aim by default.
    QTest::mouseClick(b.view->findChild<QWidget*>("sectionHeader"), Qt::LeftButton, {}, QPoint(300, 16));
    Browser::settle();
    QCOMPARE(b.shown(), (QStringList{"Adams", "Baker"}));
    QVERIFY(b.view->expanded_template_id().isEmpty());
}

// Each row holds a claim's values as JSON text, the header of the column to read and the text its
// cell should show. Together the rows cover the key spellings under which one box may be stored,
// and the formatting of ticks and money.
void DatabaseViewTest::claim_cells_are_found_through_every_key_scheme_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("expected");
    QTest::newRow("catalogue id") << R"({"_2_patient_s_name": "DOE, JANE"})" << "2. Patient Name" << "DOE, JANE";
    QTest::newRow("page1_0_ + id") << R"({"page1_0_1a_insureds_id": "W1"})" << "1a. Insured Id" << "W1";
    QTest::newRow("form id from the alternatives")
        << R"({"page1_0_2_patient_s_name_last_first_middle_initial": "DOE, JOHN"})" << "2. Patient Name" << "DOE, JOHN";
    QTest::newRow("second alternative") << R"({"box_21_diagnosis_1": "E11.9"})" << "21A. Dx" << "E11.9";
    QTest::newRow("box_ key") << R"({"box_23_prior_auth": "PA1"})" << "23. Prior Auth" << "PA1";
    QTest::newRow("box key") << R"({"box23_prior_auth": "PA2"})" << "23. Prior Auth" << "PA2";
    // An empty string counts as not found. Both earlier keys are present but empty, so the search
    // must go on to the third one and show PA3.
    QTest::newRow("first non-empty wins")
        << R"({"_23_prior_auth": "", "page1_0_23_prior_auth": "", "page1_0_23_prior_authorization_number": "PA3"})"
        << "23. Prior Auth" << "PA3";
    QTest::newRow("bridge knows the form's check box") << R"({"page1_0_6_patient_relationship_to_insured_spouse": "X"})"
                                                       << "6. Spouse" << "X";
    // A JSON boolean is shown in the same way as a ticked box that was stored as text, with an X.
    QTest::newRow("boolean tick") << R"({"_1_medicare": true})" << "1. Medicare" << "X";
    // The dollar sign is put in front and nothing else is changed: 150 becomes $150, without
    // cents.
    QTest::newRow("money gets $") << R"({"page1_0_28_total_charges_dollars": "150"})" << "28. Total $" << "$150";
    // An amount that already has its sign must not get a second one.
    QTest::newRow("money keeps its $") << R"({"_29_paid_dollars": "$150.00"})" << "29. Paid $" << "$150.00";
    QTest::newRow("older box money key") << R"({"box_30_balance_due": "12.50"})" << "30. Balance $" << "$12.50";
    // The claim has a value, but for another box, so the cell in this column stays empty.
    QTest::newRow("nothing") << R"({"_23_prior_auth": "PA"})" << "19. Additional" << "";
}

void DatabaseViewTest::claim_cells_are_found_through_every_key_scheme()
{
    QFETCH(QString, data);
    QFETCH(QString, header);
    QFETCH(QString, expected);
    Browser b;
    b.add_patient("template_a", "Adams");
    b.add_claim("template_a", Json{{"name", "c"}, {"data", Json::parse(data.toStdString())}});
    // The same values under `fields` when `data` is empty, as older claims hold them.
    b.add_claim("template_a", Json{{"name", "d"}, {"data", Json::object()}, {"fields", Json::parse(data.toStdString())}});
    b.open();
    b.click_row("Adams");
    const int c = b.column(header);
    // Stops at an unknown header, because column_texts() would otherwise look up items in column
    // -1.
    QVERIFY2(c >= 0, qPrintable(header));
    // Two claims make two rows, one read from `data` and one from `fields`, and both must show the
    // same text.
    QCOMPARE(b.column_texts(c), (QStringList{expected, expected}));
}

void DatabaseViewTest::headers_are_capitalised_and_columns_sort_numerically()
{
    Browser b;
    b.add_patient("template_a", "Adams");
    // Chosen so that text order and number order differ. As text, 100.00 would come before 20 and
    // 20 before 3, while $1,200.00 has a sign and a comma that must not hide its value.
    const QStringList charges = {"100.00", "9.50", "$1,200.00", "20", "3", "4", "5", "6", "7", "8"};
    for (int i = 0; i < charges.size(); ++i)
        b.add_claim("template_a", Json{{"name", "c"},
                                       {"updatedAt", QString("2026-01-%1T10:00:00").arg(i + 10).toStdString()},
                                       {"data", Json{{"_24f_charges", charges[i].toStdString()}}}});
    // The claims have no creation time, so they appear in the order they were added, and running
    // number n belongs to charges[n - 1].
    b.open();
    b.click_row("Adams");
    QTableWidget* table = b.table();
    QCOMPARE(table->columnCount(), 126);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Last Modified"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QString("#"));
    // The first letter after the box number is a capital, and the rest of the title is lower case
    // even after a slash, as in Policy/group.
    QVERIFY(b.column("1a. Insured Id") >= 0);
    QVERIFY(b.column("24D. Cpt") >= 0);
    QVERIFY(b.column("9a. Policy/group") >= 0);
    QVERIFY(b.column("20. Lab ¢") >= 0);

    table->sortItems(3, Qt::AscendingOrder);
    // Compared as text, 10 would stand right after 1.
    QCOMPARE(b.column_texts(3), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    table->sortItems(3, Qt::DescendingOrder);
    QCOMPARE(b.column_texts(3).first(), QString("10"));

    const int f = b.column("24F. Charges");
    table->sortItems(f, Qt::AscendingOrder);
    // Sorting must not rewrite the texts: 9.50 keeps its trailing zero and $1,200.00 its sign and
    // comma. The row with 9.50 carries number 2, so the loop below looks it up as charges[1].
    QCOMPARE(b.column_texts(f), (QStringList{"3", "4", "5", "6", "7", "8", "9.50", "20", "100.00", "$1,200.00"}));
    // Rows move whole: the charge stays with its running number.
    for (int r = 0; r < table->rowCount(); ++r)
        QCOMPARE(table->item(r, f)->text(), charges[table->item(r, 3)->text().toInt() - 1]);
}

void DatabaseViewTest::rows_show_status_service_date_charge_and_marks_near_the_left()
{
    Browser b;
    b.add_patient("template_a", "Adams");
    // The date is stored with the wide gaps of the printed form and a two-digit year, and the
    // charge is split into dollars and cents. The cells must show 03/01/2026 and $1,250.00.
    b.add_claim("template_a", Json{{"name", "sent"},
                                   {"createdAt", "2026-03-01T09:00:00"},
                                   {"status", "Submitted"},
                                   {"printed_at", "2026-03-02T08:30:00"},
                                   {"data",
                                    {{"page1_0_24a_1_dates_of_service_from_mm_dd_yy", "   03     01     26"},
                                     {"page1_0_28_total_charges_dollars", "1250"},
                                     {"page1_0_28_total_charges_cents", "00"}}}});
    // The opposite case: no status, no print time and no charge. The status then reads "Not sent",
    // while the charge and the marks stay blank. The date 3/5/2026 is padded to 03/05/2026.
    b.add_claim("template_a", Json{{"name", "draft"}, {"createdAt", "2026-03-05T09:00:00"},
                                   {"data", {{"_24a_dos", "3/5/2026"}}}});
    b.open();
    b.click_row("Adams");
    // These positions matter beyond this test, since the texts are read below by column number,
    // with 4 as the claim's name.
    QCOMPARE(b.column("Status"), 5);
    QCOMPARE(b.column("Service"), 6);
    QCOMPARE(b.column("Charge"), 7);
    QCOMPARE(b.column("Marks"), 8);
    QCOMPARE(b.column_texts(4), (QStringList{"sent", "draft"}));
    QCOMPARE(b.column_texts(5), (QStringList{"Submitted", "Not sent"}));
    QCOMPARE(b.column_texts(6), (QStringList{"03/01/2026", "03/05/2026"}));
    QCOMPARE(b.column_texts(7), (QStringList{"$1,250.00", ""}));
    QCOMPARE(b.column_texts(8), (QStringList{"P S", ""}));
    // The mark itself is short, so the tooltip has to carry the details. 08:30 is written in
    // 12-hour form without its leading zero.
    QVERIFY(b.table()->item(0, 8)->toolTip().contains("Printed 03/02/2026 8:30 AM"));
}

void DatabaseViewTest::row_order_holds_when_a_claim_changes_and_across_refreshes()
{
    Browser b;
    b.add_patient("template_a", "Adams");
    for (int i = 1; i <= 3; ++i)
        b.add_claim("template_a", Json{{"id", "record_" + std::to_string(i)},
                                       {"name", "visit " + std::to_string(i)},
                                       {"createdAt", "2026-03-0" + std::to_string(i) + "T09:00:00"},
                                       {"updatedAt", "2026-03-0" + std::to_string(i) + "T09:00:00"}});
    b.open();
    b.click_row("Adams");
    const QStringList order{"visit 1", "visit 2", "visit 3"};
    QCOMPARE(b.column_texts(4), order);
    // Saving the first claim again (a later updatedAt) leaves it where it was.
    QVERIFY(b.db->update_record("record_1", Json{{"name", "visit 1"}}).written);
    // An order by last change would now give visit 2, visit 3, visit 1.
    b.view->refresh();
    QCOMPARE(b.column_texts(4), order);
    // The clerk's own sort of the table holds across refreshes, as on the next visit.
    b.table()->horizontalHeader()->setSortIndicator(b.column("Claim"), Qt::DescendingOrder); // as a header click does
    // Sorting by name in descending order reverses the three visits, so this cannot be confused
    // with the default order checked above.
    QCOMPARE(b.column_texts(4), (QStringList{"visit 3", "visit 2", "visit 1"}));
    b.view->refresh();
    QCOMPARE(b.column_texts(4), (QStringList{"visit 3", "visit 2", "visit 1"}));
}

void DatabaseViewTest::search_finds_patients_by_name_account_claim_and_date_of_service()
{
    Browser b;
    b.add_patient("template_a", "Adams, Ann");
    b.add_patient("template_b", "Baker, Bob");
    b.add_patient("template_c", "Cruz, Cy");
    b.add_claim("template_a", Json{{"id", "record_a1"}, {"name", "knee"},
                                   {"data", {{"page1_0_26_patient_s_account_no", "ACC-778"}}}});
    b.add_claim("template_a", Json{{"id", "record_a2"}, {"name", "flu"},
                                   {"data", {{"page1_0_24a_2_dates_of_service_from_mm_dd_yy", "   03     14     26"}}}});
    b.add_claim("template_b", Json{{"id", "record_b1"}, {"name", "check-up"},
                                   {"data", {{"page1_0_24a_1_dates_of_service_to_mm_dd_yy", "03/14/2026"}}}});
    b.open();
    QLineEdit* search = b.view->search_field();
    QVERIFY(search);
    QCOMPARE(b.shown(), (QStringList{"Adams, Ann", "Baker, Bob", "Cruz, Cy"}));

    struct Case {
        const char* query;
        QStringList shown;
        QStringList claims; // of the one patient found, opened for the clerk
    } cases[] = {
        {"baker", {"[open] Baker, Bob"}, {"check-up"}},
        {"acc-778", {"[open] Adams, Ann"}, {"knee"}},
        {"record_a2", {"[open] Adams, Ann"}, {"flu"}},
        {"3/14/26", {"Adams, Ann", "Baker, Bob"}, {}}, // any spelling of a date, any line, from or to
        {"03142026", {"Adams, Ann", "Baker, Bob"}, {}},
        {"nobody", {}, {}},
    };
    // A search that leaves one patient opens that patient, and a search that leaves two opens
    // neither. So acc-778 gives "[open] Adams, Ann", while the date shared by Adams and Baker
    // gives two closed rows.
    for (const Case& c : cases) {
        // Closes what the previous case opened, so that an open section in the result is the work
        // of this search.
        b.view->set_expanded_template_id(QString());
        search->setText(QString::fromLatin1(c.query));
        b.settle();
        QCOMPARE(b.shown(), c.shown);
        // The open section lists the claims that match. Adams has two, but acc-778 shows knee
        // alone and record_a2 shows flu alone. Baker is found by name and shows the one claim he
        // has.
        if (!c.claims.isEmpty())
            QCOMPARE(b.column_texts(4), c.claims);
    }
    // The loop ended with "nobody", so the notice for that search is still on screen and must
    // quote the text that was typed.
    QVERIFY(b.view->findChild<QLabel*>("noMatchNotice"));
    QVERIFY(b.view->findChild<QLabel*>("noMatchNotice")->text().contains("nobody"));
    search->clear();
    b.settle();
    // Emptying the field must bring back the full list of three, without the search having to be
    // run again.
    QCOMPARE(b.shown().size(), 3);
}

void DatabaseViewTest::templates_come_first_with_a_badge_and_last_modified_is_formatted()
{
    Browser b;
    b.add_patient("template_a", "Adams");
    b.add_claim("template_a", Json{{"name", "late"}, {"updatedAt", "2026-03-22T00:15:00"}});
    b.add_claim("template_a", Json{{"name", "tpl"}, {"is_template", true}, {"updatedAt", "2026-12-01T12:15:00"}});
    // An empty `updatedAt` counts as missing and the creation time is used: 21:02:09.5 becomes
    // 09:02 PM, with the seconds dropped. As the one claim with a creation time it also comes last
    // in the table.
    b.add_claim("template_a", Json{{"name", "early"}, {"updatedAt", ""}, {"createdAt", "2026-02-05T21:02:09.5"}});
    // Month 13 is not a date, so the cell falls back to the first ten characters, 2026-13-01. The
    // same rule turns "yesterday afternoon" into "yesterday ", with the space as its tenth
    // character.
    b.add_claim("template_a", Json{{"name", "odd"}, {"updatedAt", "2026-13-01T10:00"}});
    b.add_claim("template_a", Json{{"name", "bad"}, {"updatedAt", "yesterday afternoon"}});
    // A date without a time is formatted without the part in brackets. The claim after it has no
    // stamp at all and shows a dash.
    b.add_claim("template_a", Json{{"name", "day"}, {"updatedAt", "2026-04-09"}});
    b.add_claim("template_a", Json{{"name", "none"}});
    b.open();
    b.click_row("Adams");
    // Midnight and noon are the awkward hours of the 12-hour clock: 00:15 must read 12:15 AM and
    // 12:15 must read 12:15 PM.
    QTableWidget* table = b.table();
    QCOMPARE(table->rowCount(), 7);
    // Templates first, then the claims in the order they were created (these have no stamp but
    // "early"): a change to a claim never moves its row.
    QCOMPARE(b.column_texts(0), (QStringList{"DEC-01-2026  (12:15 PM)", "MAR-22-2026  (12:15 AM)", "2026-13-01",
                                             "yesterday ", "APR-09-2026", "—", "FEB-05-2026  (09:02 PM)"}));
    // The badge is a widget placed in column 2 of the template's row. The other rows must have no
    // widget there, which the loop below checks.
    QVERIFY(table->cellWidget(0, 2) && table->cellWidget(0, 2)->findChild<QLabel*>("templateBadge"));
    QCOMPARE(table->cellWidget(0, 2)->findChild<QLabel*>("templateBadge")->text(), QString("TEMPLATE"));
    for (int r = 1; r < table->rowCount(); ++r)
        QVERIFY(!table->cellWidget(r, 2));
    // The running numbers follow the order shown, so the template has number 1 although it was
    // added second.
    QCOMPARE(b.column_texts(3), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
}

void DatabaseViewTest::the_active_claim_row_is_pink_and_a_saved_claim_is_selected()
{
    Browser b;
    // Gives Patient A to Patient Z. The claims go to template_6, which is Patient G, so there are
    // rows both above and below the open section.
    for (int i = 0; i < 26; ++i)
        b.add_patient(QString("template_%1").arg(i), QString("Patient %1").arg(QChar('A' + i)));
    // Enough claims that the table is taller than the visible area.
    QString saved;
    for (int i = 0; i < 30; ++i)
        saved = b.add_claim("template_6", Json{{"name", "c"},
                                               {"updatedAt", QString("2026-01-01T10:%1:00").arg(i, 2, 10, QChar('0')).toStdString()},
                                               {"data", Json{{"_24f_charges", std::to_string(i)}}}});
    b.open();
    b.view->show_saved_claim("template_6", saved);
    // Opening the section and selecting the row may finish later in the event loop, so the check
    // is repeated until the table exists and has a selection.
    QTRY_VERIFY(b.table() && b.table()->selectionModel()->hasSelection());
    QTableWidget* table = b.table();
    // The saved claim was added last, and claims keep the order of their creation, so it is
    // expected in the last row.
    const int row = table->rowCount() - 1;
    // The item in the running number's column carries the claim's id in Qt::UserRole. That ties a
    // row to its claim even after sorting, when the row index no longer does.
    QCOMPARE(table->item(row, 3)->data(Qt::UserRole).toString(), saved);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), row);
    QCOMPARE(table->item(row, 0)->background().color(), QColor("#FFECF1"));
    QCOMPARE(table->item(row, 3)->background().color(), QColor("#FFECF1"));
    // The first column, the number column and one far to the right stand for the whole row, which
    // must be coloured across its full width.
    QCOMPARE(table->item(row, b.column("24F. Charges"))->background().color(), QColor("#FFECF1"));
    QCOMPARE(table->item(0, 0)->background().style(), Qt::NoBrush);

    // The table grows with its rows instead of scrolling them.
    QCOMPARE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The header, 30 rows of 26 px (780 px), the horizontal scroll bar and 4 px more. At any
    // smaller height the last rows would be out of reach, since the table's vertical scroll bar is
    // off.
    QCOMPARE(table->height(), table->horizontalHeader()->sizeHint().height() + 30 * 26 +
                                  table->horizontalScrollBar()->sizeHint().height() + 4);
    // After the deferred scrolls the table's bottom edge sits 4 px above the visible bottom.
    auto* scroll = b.view->findChild<QScrollArea*>("patientScroll");
    // Gives the table's lower edge in the list's coordinates. The scroll value plus the viewport
    // height is the lower edge of what can be seen, so the two can be compared directly.
    const auto bottom = [&] { return table->mapTo(b.list(), QPoint(0, table->height())).y(); };
    QTRY_COMPARE(bottom(), scroll->verticalScrollBar()->value() + scroll->viewport()->height() - 4);
}

void DatabaseViewTest::double_click_and_new_claim_emit_the_records()
{
    Browser b;
    b.add_patient("template_a", "Adams, Ann");
    const QString id = b.add_claim("template_a", Json{{"name", "c"}, {"data", Json{{"zeta", "1"}, {"alpha", "2"}}}});
    b.open();
    b.click_row("Adams, Ann");
    QSignalSpy selected(b.view.get(), &DatabaseView::record_selected);
    QSignalSpy requested(b.view.get(), &DatabaseView::new_record_requested);
    QTableWidget* table = b.table();
    // visualItemRect() answers in viewport coordinates, so the mouse events have to be sent to the
    // viewport and not to the table.
    const QRect cell = table->visualItemRect(table->item(0, 5));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The single click before the double click must not emit anything, so the total is one. The
    // check waits because the signal may arrive after the mouse event has returned.
    QTRY_COMPARE(selected.count(), 1);
    // Requests carry ids: the main window reads the records from the store.
    QCOMPARE(selected.at(0).at(0).toString(), id);

    b.view->findChild<QPushButton*>("newClaimButton")->click();
    QTRY_COMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).toString(), QString("template_a"));
}

void DatabaseViewTest::deleting_asks_first_and_a_patient_takes_its_claims()
{
    ScriptedDialogs dialogs;
    Browser b;
    b.add_patient("template_a", "Adams");
    b.add_patient("template_b", "Baker");
    for (const char* name : {"Page1. one", "two", "three"})
        b.add_claim("template_a", Json{{"name", name}});
    b.add_claim("template_b", Json{{"name", "kept"}});
    b.open();
    b.click_row("Adams");

    // A claim: No keeps it, Yes deletes it.
    auto trash_of_row = [&](int r) { return qobject_cast<QPushButton*>(b.table()->cellWidget(r, 1)); };
    // Holds the answers to the coming questions, where false means No. It is filled again before
    // each question that the test provokes.
    dialogs.questions = {false};
    trash_of_row(0)->click();
    Browser::settle();
    QCOMPARE(dialogs.shown.last().title, QString("Confirm Delete"));
    // The claim is stored as "Page1. one", so the question must use the cleaned name that the
    // clerk sees.
    QCOMPARE(dialogs.shown.last().text, QString("Delete claim 'one'?"));
    QCOMPARE(b.table()->rowCount(), 3);

    // The patient: the question counts its claims; Yes removes them all and closes the section.
    dialogs.questions = {true};
    b.view->findChild<QPushButton*>("deletePatientButton")->click();
    Browser::settle();
    QCOMPARE(dialogs.shown.last().text, QString("Delete patient 'Adams'?\n\nThis will also delete 3 claim(s)."));
    QCOMPARE(b.shown(), QStringList{"Baker"});
    QVERIFY(b.view->expanded_template_id().isEmpty());
    // The claims of Adams must be gone from the store and not just from the screen. The one left
    // is Baker's.
    QCOMPARE(b.db->get_records().size(), std::size_t(1));

    dialogs.questions = {true};
    b.click_row("Baker");
    trash_of_row(0)->click();
    Browser::settle();
    // Deleting the last claim keeps the patient and leaves the section open, now with the note
    // instead of a table.
    QCOMPARE(b.db->get_records().size(), std::size_t(0));
    QVERIFY(b.view->findChild<QLabel*>("noClaimsNote"));
}

void DatabaseViewTest::clean_display_name_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // An empty name and a name with nothing left after cleaning both become "Untitled", so a row
    // is never blank.
    QTest::newRow("empty") << "" << "Untitled";
    QTest::newRow("plain") << "Doe, Jane A" << "Doe, Jane A";
    // The prefix may be written with an index, a space, a colon or underscores, and in upper or
    // lower case. "Pageant, Amy" below must stay whole, because no number follows "Page".
    QTest::newRow("page prefix with index") << "Page1[0]. Smith, John" << "Smith, John";
    QTest::newRow("page prefix lower case") << "page 2: Roe" << "Roe";
    QTest::newRow("page prefix underscores") << "PAGE3__Lee" << "Lee";
    // A dot directly before a digit is dropped and the digits stay: ".5" becomes "5" and "Room.12"
    // becomes "Room12".
    QTest::newRow("dots before digits") << "Unit .5 Room.12" << "Unit 5 Room12";
    QTest::newRow("trimmed dots and spaces") << " ..Doe, J.. " << "Doe, J";
    QTest::newRow("nothing left") << "Page1[0]." << "Untitled";
    QTest::newRow("a word that merely begins with page") << "Pageant, Amy" << "Pageant, Amy";
}

void DatabaseViewTest::clean_display_name()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(DatabaseView::_clean_display_name(name), expected);
}

void DatabaseViewTest::a_failed_import_changes_nothing()
{
    ScriptedDialogs dialogs;
    Browser b;
    b.add_patient("template_a", "Adams");
    b.add_claim("template_a", Json{{"name", "c"}});
    b.open();
    // Both the files and the lists in memory are copied beforehand. An import that fails after
    // changing the lists would leave the files equal, so checking the files alone is not enough.
    const QByteArray patients_before = b.file("patients.json");
    const QByteArray claims_before = b.file("claims.json");
    const Json memory_patients = b.db->templates();
    const Json memory_claims = b.db->records();

    // The files go wrong at ever later points: no JSON, the wrong top level, a wrong type for
    // either list, and finally a valid patient followed by an entry without an id. The last two
    // show that the whole file is checked before the first entry is added.
    const QList<QByteArray> bad_files = {
        "not json at all",
        "[1, 2]",
        R"({"templates": {"id": "template_x"}})",
        R"({"templates": [], "records": 5})",
        R"({"templates": [{"id": "template_new", "name": "New"}, {"name": "no id"}], "records": []})",
        R"({"templates": [{"id": "template_new"}], "records": [{"templateId": "template_new"}]})",
    };
    for (const QByteArray& text : bad_files) {
        const QString path = b.temp.path() + "/bad.json";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        dialogs.shown.clear();
        dialogs.files = {path};
        dialogs.questions = {true};
        QVERIFY(!b.view->_do_import());
        // Questions are recorded in `shown` as well, so a single entry, the error, means that a
        // bad file is refused before the merge question is asked.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QString("Error"));
        QVERIFY2(dialogs.shown[0].text.startsWith("Failed to import: "), qPrintable(dialogs.shown[0].text));
        QCOMPARE(b.file("patients.json"), patients_before);
        QCOMPARE(b.file("claims.json"), claims_before);
        QCOMPARE(b.db->templates(), memory_patients);
        QCOMPARE(b.db->records(), memory_claims);
    }

    // A good file with the merge question answered No changes nothing either.
    const QString good = b.temp.path() + "/good.json";
    QFile f(good);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"templates": [{"id": "template_new", "name": "New"}], "records": []})");
    f.close();
    dialogs.files = {good};
    dialogs.questions = {false};
    // Answering No makes the import return false, just as a failure does, but without an error
    // being the cause.
    QVERIFY(!b.view->_do_import());
    QCOMPARE(b.file("patients.json"), patients_before);
    QCOMPARE(b.shown(), QStringList{"Adams"});
}

void DatabaseViewTest::export_delete_import_restores_ids_and_time_stamps()
{
    ScriptedDialogs dialogs;
    Browser b;
    // The accented letters check that names survive the way out to the file and back.
    b.add_patient("template_a", "Ådams, Zoë");
    b.add_patient("template_b", "Baker");
    b.add_claim("template_a", Json{{"name", "one"}});
    b.add_claim("template_a", Json{{"name", "two"}});
    b.add_claim("template_b", Json{{"name", "three"}});
    b.open();
    // Copies of the complete records, time stamps included. They are compared after the import,
    // which must not stamp the restored entries again.
    const Json patients_before = b.db->get_templates();
    const Json claims_before = b.db->get_records();

    const QString path = b.temp.path() + "/export.json";
    dialogs.files = {path};
    QVERIFY(b.view->_do_export());
    QCOMPARE(dialogs.shown.last().title, QString("Success"));
    QCOMPARE(dialogs.shown.last().text, "Database exported to:\n" + path);

    dialogs.questions = {true};
    b.click_row("Ådams, Zoë");
    b.view->findChild<QPushButton*>("deletePatientButton")->click();
    Browser::settle();
    QCOMPARE(b.shown(), QStringList{"Baker"});

    dialogs.files = {path};
    dialogs.questions = {true};
    QVERIFY(b.view->_do_import());
    // Three items are Adams and the two claims deleted along with her. Baker and his claim are in
    // the file too, but they are still in the store and so are not counted.
    QCOMPARE(dialogs.shown.last().text, QString("Imported 3 items."));
    // Names compare by code point in lower case, as stored names always have.
    QCOMPARE(b.shown(), (QStringList{"Baker", "Ådams, Zoë"}));
    QCOMPARE(b.row("Ådams, Zoë")->count_text(), QString("  (2 claims)"));

    // Restored entries may stand in another place in the list, so the comparison ignores the
    // order. Equal sizes together with each item of `a` being found in `b` are enough here,
    // because the ids differ.
    auto same_set = [](const Json& a, const Json& b) {
        if (a.size() != b.size())
            return false;
        for (const Json& item : a)
            if (std::find(b.begin(), b.end(), item) == b.end())
                return false;
        return true;
    };
    QVERIFY(same_set(b.db->get_templates(), patients_before));
    QVERIFY(same_set(b.db->get_records(), claims_before));

    dialogs.files = {path};
    dialogs.questions = {true};
    // Importing the same file again finds all its ids in the store. That is still a success with 0
    // items, not an error, and nothing is doubled.
    QVERIFY(b.view->_do_import());
    QCOMPARE(dialogs.shown.last().text, QString("Imported 0 items."));
}

void DatabaseViewTest::export_and_backup_into_an_unwritable_folder_report_and_keep_the_store()
{
    ScriptedDialogs dialogs;
    Browser b;
    b.add_patient("template_a", "Adams");
    b.open();
    const QByteArray before = b.file("patients.json");
    // A plain file where the folder should be: nothing can be written below it.
    const QString blocker = b.temp.path() + "/blocker";
    // A file in place of a folder blocks writing for whatever user runs the test, whereas folder
    // permissions would not stop an administrator.
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    dialogs.files = {blocker + "/export.json"};
    QVERIFY(!b.view->_do_export());
    QCOMPARE(dialogs.shown.last().icon, UserDialogs::Icon::Critical);
    QCOMPARE(dialogs.shown.last().title, QString("Error"));
    QVERIFY(dialogs.shown.last().text.startsWith("Failed to export: "));

    dialogs.files = {blocker + "/backup.json"};
    QVERIFY(!b.view->_backup_data());
    // The backup has its own title and wording, so the clerk can tell which of the two actions
    // failed.
    QCOMPARE(dialogs.shown.last().title, QString("Backup Error"));
    QVERIFY(dialogs.shown.last().text.startsWith("Failed to create backup: "));
    QCOMPARE(b.file("patients.json"), before);
}

void DatabaseViewTest::a_backup_starts_with_its_date_and_imports_like_an_export()
{
    ScriptedDialogs dialogs;
    Browser b;
    b.add_patient("template_a", "Adams");
    b.add_claim("template_a", Json{{"name", "one"}});
    b.add_claim("template_a", Json{{"name", "two"}});
    b.open();
    const QString path = b.temp.path() + "/BACKUP FILES - test.json";
    dialogs.files = {path};
    QVERIFY(b.view->_backup_data());
    QCOMPARE(dialogs.shown.last().title, QString("Backup Complete"));
    // The summary counts each kind of entry and uses the singular for one: "1 patient" beside "2
    // claims". Kinds with no entries are listed as 0 and not left out.
    QCOMPARE(dialogs.shown.last().text,
             "Database backup saved successfully!\n\nFile: BACKUP FILES - test.json\nLocation: " + b.temp.path() +
                 "\n\nBacked up: 1 patient, 2 claims, 0 postings, 0 custom codes");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Looks at the raw text, since the date should be the first thing seen when the file is opened
    // by hand. On failure the first 60 characters are printed.
    QVERIFY2(text.startsWith("{\n  \"backup_date\": \""), text.left(60).constData());
    const Json root = Json::parse(text.toStdString());
    QCOMPARE(QString::fromStdString(root.begin().key()), QString("backup_date"));

    // Imported into an empty store it brings everything, and the date is stored nowhere.
    Browser other;
    other.open();
    dialogs.files = {path};
    dialogs.questions = {true};
    QVERIFY(other.view->_do_import());
    // One patient and two claims. The date is not counted as an item.
    QCOMPARE(dialogs.shown.last().text, QString("Imported 3 items."));
    QVERIFY(!other.file("patients.json").contains("backup_date"));
    QVERIFY(!other.file("claims.json").contains("backup_date"));
}

void DatabaseViewTest::a_new_patient_is_stored_listed_highlighted_and_asks_for_its_first_claim()
{
    Browser b;
    b.add_patient("template_z", "Zulu");
    b.open();
    // A name of spaces alone is refused: the result is a null value and the store keeps its one
    // patient.
    QVERIFY(b.view->create_patient_named("   ").is_null());
    QCOMPARE(b.db->get_templates().size(), std::size_t(1));

    QSignalSpy created(b.view.get(), &DatabaseView::patient_created);
    QSignalSpy requested(b.view.get(), &DatabaseView::new_record_requested);
    // Answer the modal dialog: type a name and press Enter.
    QTimer::singleShot(0, [] {
        // The timer was started before the modal dialog blocks, so this runs inside the dialog's
        // own event loop. A failing QVERIFY here leaves the lambda, not the test.
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* field = dialog->findChild<QLineEdit*>("patientNameField");
        QVERIFY(field);
        QTest::keyClicks(field, "  Doe, Jane A  ");
        QTest::keyClick(field, Qt::Key_Return);
    });
    QVERIFY(b.view->create_new_patient());
    QCOMPARE(created.count(), 1);
    QCOMPARE(requested.count(), 1);
    // The signal carries the new patient's id, and the record is read from the store by it, which
    // also proves that it was stored before the claim was requested.
    const Json patient = *b.db->get_template(requested.at(0).at(0).toString().toStdString());
    QCOMPARE(QString::fromStdString(patient["name"]), QString("Doe, Jane A"));
    QCOMPARE(QString::fromStdString(patient["pdfPath"]), QString("CMS1500_form.pdf"));
    QCOMPARE(patient["pageCount"].get<int>(), 2);
    QVERIFY(patient["fields"].is_array() && !patient["fields"].empty());
    QVERIFY(QString::fromStdString(patient["id"]).startsWith("template_"));
    // On creation both stamps must be the same, so that a new patient does not look as if it had
    // been edited.
    QCOMPARE(patient["createdAt"], patient["updatedAt"]);

    const Json stored = b.db->get_templates();
    QCOMPARE(stored.size(), std::size_t(2));
    // The store appends the new patient at the end, while the list, checked next, sorts it to the
    // front by name.
    QCOMPARE(stored[1], patient);
    QCOMPARE(b.shown(), (QStringList{"Doe, Jane A", "Zulu"}));
    QCOMPARE(b.row("Doe, Jane A")->count_text(), QString("  (0 claims)"));
    QVERIFY(b.row("Doe, Jane A")->is_flashing());
    QVERIFY(!b.row("Zulu")->is_flashing());
    // The highlight is temporary. The row is looked up again at each attempt, so the check does
    // not hold on to an old widget.
    QTRY_VERIFY_WITH_TIMEOUT(!b.row("Doe, Jane A")->is_flashing(), 5000);

    // Cancelled, nothing is stored.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QVERIFY(!b.view->create_new_patient());
    QCOMPARE(b.db->get_templates().size(), std::size_t(2));
}

void DatabaseViewTest::a_new_patient_carries_the_form_fields_or_the_catalogue()
{
    Browser b;
    b.open();
    // The fields are copied out of the temporary result, so they stay valid after this statement.
    const Json fields = b.view->create_patient_named("Doe, Jane")["fields"];
    QVERIFY(fields.size() > 200);
    const Json& first = fields[0];
    QCOMPARE(QString::fromStdString(first["id"]), QString("page1_0_1_medicare"));
    QCOMPARE(QString::fromStdString(first["name"]), QString("Page1[0]. 1 MEDICARE"));
    QCOMPARE(QString::fromStdString(first["type"]), QString("checkbox"));
    // The page index counts from 0, while the "Page1" in the name counts from 1.
    QCOMPARE(first["page"].get<int>(), 0);
    QVERIFY(first.contains("raw_name") && first.contains("x") && first.contains("height"));

    // A form file that cannot be read as a PDF: the patient gets the catalogue's field list.
    QFile pdf(b.db->pdf_dir() + "/CMS1500_form.pdf");
    // Replaces the form in the store's own PDF folder, so the next patient is created from an
    // unreadable file.
    QVERIFY(pdf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pdf.write("not a pdf");
    pdf.close();
    const Json fallback = b.view->create_patient_named("Roe, Richard")["fields"];
    // The same view gave more than 200 fields a moment ago, so the form must be read again for
    // each new patient. The shorter list of 114 entries shows that the catalogue was used.
    QCOMPARE(fallback.size(), std::size_t(114));
    QCOMPARE(QString::fromStdString(fallback[0]["id"]), QString("_header_carrier_name"));
}

void DatabaseViewTest::the_chooser_stays_open_after_a_failure_and_closes_after_success()
{
    ScriptedDialogs dialogs;
    Browser b;
    b.add_patient("template_a", "Adams");
    b.open();
    const QString bad = b.temp.path() + "/bad.json";
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{");
    f.close();
    const QString out = b.temp.path() + "/out.json";
    // The paths are used up in order: the import gets the unfinished file and the export gets the
    // new one.
    dialogs.files = {bad, out};

    // The results are collected in variables and checked after the dialog has closed. They start
    // as failures, so the test does not pass if the lambda returns early.
    bool stayed_open = false;
    bool closed_after_export = false;
    bool buttons_fit = false;
    int chooser_height = 0;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        title = chooser->windowTitle();
        chooser_height = chooser->height();
        QPushButton* import_button = nullptr;
        QPushButton* export_button = nullptr;
        for (auto* button : chooser->findChildren<QPushButton*>()) {
            if (button->text() == "Import Database")
                import_button = button;
            if (button->text() == "Export Database")
                export_button = button;
        }
        // Without both buttons the script cannot go on. Closing the chooser lets the blocked call
        // below return, where the checks then fail instead of the test hanging.
        if (!import_button || !export_button) {
            chooser->reject();
            return;
        }
        // Both 150 px buttons must be seen whole, not cut off at the dialog's right edge.
        buttons_fit = chooser->rect().contains(import_button->geometry()) &&
            chooser->rect().contains(export_button->geometry()) && import_button->width() >= 150 &&
            export_button->width() >= 150;
        import_button->click();
        // click() returns after the import has run and reported its error, so the state can be
        // read at once. The chooser must still be open, because the export button is used next.
        stayed_open = chooser->isVisible();
        export_button->click();
        closed_after_export = !chooser->isVisible();
        // Closes a chooser that is still open, since the call that opened it would not return
        // otherwise.
        if (chooser->isVisible())
            chooser->reject();
    });
    b.view->_show_import_export_dialog();
    QCOMPARE(title, QString("Import/Export Database"));
    QCOMPARE(chooser_height, 150);
    QVERIFY(buttons_fit);
    QVERIFY(stayed_open);
    QVERIFY(closed_after_export);
    // The import error and the export message, in that order. A merge question would have made a
    // third entry.
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(dialogs.shown[0].text.startsWith("Failed to import: "));
    QCOMPARE(dialogs.shown[1].title, QString("Success"));
    QVERIFY(QFileInfo::exists(out));
}

// The moc file needs the class definition above it, but not the bodies of the slots, so the slots
// defined further down work like the others.
REGISTER_WIDGET_TEST(DatabaseViewTest)
#include "DatabaseViewTest.moc"

// Claims of one patient are told apart by their names; after an import the list shows the first
// added patient and marks it; the file choosers propose the user's Documents folder.
void DatabaseViewTest::claims_show_their_names_and_an_import_marks_its_first_patient()
{
    ScriptedDialogs dialogs;
    Browser b;
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath("Documents"));
    const QByteArray old_home = qgetenv("HOME");
    // Must be set before the choosers are opened, because the paths they propose are compared with
    // the Documents folder below this directory.
    qputenv("HOME", home.path().toUtf8());
    b.add_patient("template_t", "Thompson, Robert J");
    b.add_claim("template_t", Json{{"name", "Thompson, Robert J (1)"}, {"updatedAt", "2026-01-01T10:00:00"}});
    b.add_claim("template_t", Json{{"name", "Claim 4"}, {"updatedAt", "2026-01-02T10:00:00"}});
    for (int i = 0; i < 30; ++i)
        b.add_patient(QString("template_%1").arg(i), QString("Patient %1").arg(i, 2, 10, QChar('0')));
    b.open();
    b.click_row("Thompson, Robert J");
    // The claim names must be whole: the column is checked below to be at least as wide as the
    // longer one drawn in the table's font.
    const int name_column = b.column("Claim");
    QCOMPARE(name_column, 4);
    QCOMPARE(b.column_texts(name_column), (QStringList{"Thompson, Robert J (1)", "Claim 4"}));
    QHeaderView* header = b.table()->horizontalHeader();
    // The header text in its font, its margins, and the sort arrow beside it.
    QVERIFY(header->sectionSize(3) >= QFontMetrics(QFont("Segoe UI", 10, QFont::Bold)).horizontalAdvance("#") + 14 + 16);
    QVERIFY(header->sectionSize(name_column) >=
            QFontMetrics(b.table()->font()).horizontalAdvance("Thompson, Robert J (1)"));

    const QString path = home.path() + "/Documents/more.json";
    const Json added = Json::array({Json{{"id", "template_x"}, {"name", "Young, Amy"}},
                                    Json{{"id", "template_y"}, {"name", "Zeller, Bo"}}});
    // The file holds a patient the store has already (skipped), then the two new ones.
    const Json patients = Json::array({b.db->get_templates()[0], added[0], added[1]});
    QVERIFY(StoreTransfer::write(path, patients, Json::array(), std::string(), nullptr));
    dialogs.files = {path};
    dialogs.questions = {true};
    QVERIFY(b.view->_do_import());
    // The file holds three patients, but the first is already in the store and is skipped, leaving
    // two.
    QCOMPARE(dialogs.shown.last().text, QString("Imported 2 items."));
    PatientRowWidget* young = b.row("Young, Amy");
    QVERIFY(young);
    QVERIFY(young->is_flashing());
    // Just the first patient added is marked, not each new one.
    QVERIFY(!b.row("Zeller, Bo")->is_flashing());
    auto* scroll = b.view->findChild<QScrollArea*>();
    // The row counts as seen when its visible part is as high as the row itself. The 30 other
    // patients push it below the first screen, so the view has to scroll, possibly after the
    // import has returned.
    QTRY_VERIFY(young->visibleRegion().boundingRect().height() == young->height());
    QVERIFY(scroll->verticalScrollBar()->value() > 0);

    // An empty path stands for a cancelled chooser. The action returns false, and the path it had
    // proposed can still be read from `file_dirs`.
    dialogs.files = {QString()};
    QVERIFY(!b.view->_do_export());
    QCOMPARE(dialogs.file_dirs.last(), home.path() + "/Documents/cms1500_database_export.json");
    dialogs.files = {QString()};
    QVERIFY(!b.view->_backup_data());
    QVERIFY(dialogs.file_dirs.last().startsWith(home.path() + "/Documents/BACKUP FILES - "));
    qputenv("HOME", old_home);
}

// The just-saved claim's row is selected: its text sits where it sits in every other row.
void DatabaseViewTest::the_selected_claim_row_draws_its_text_like_every_other_row()
{
    Browser b;
    b.add_patient("template_a", "Adams");
    b.add_claim("template_a", Json{{"name", "Adams (1)"}, {"updatedAt", "2026-03-22T21:02:00"}});
    b.add_claim("template_a", Json{{"name", "Adams (2)"}, {"updatedAt", "2026-03-22T21:02:00"}});
    b.open();
    // record_2 is the id that add_claim() gave the second claim, which stands in row 1. Row 0
    // stays unselected for comparison.
    b.view->show_saved_claim("template_a", "record_2");
    QTRY_VERIFY(b.table() && b.table()->selectionModel()->isRowSelected(1, QModelIndex()));
    QTableWidget* table = b.table();
    // The viewport is grabbed and not the whole table, so that the cell rectangles, which are in
    // viewport coordinates, fit the image.
    const QImage image = table->viewport()->grab().toImage();
    // Where the dark ink of a cell begins, measured from the cell's left edge.
    auto ink_left = [&](int row, int column) {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        // Goes through the cell column by column from the left and returns at the first dark
        // pixel, so the result is the distance of the text from the cell's edge. A cell without
        // dark pixels gives -1.
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (image.pixelColor(x, y).lightness() < 120)
                    return x - cell.left();
        return -1;
    };
    // Equal texts begin with the same letter shape, so a difference in the ink can only come from
    // how the selected row is drawn.
    QCOMPARE(table->item(0, 0)->text(), table->item(1, 0)->text());
    // Rules out that the next comparison passes because no ink was found in either row and both
    // gave -1.
    QVERIFY(ink_left(0, 0) >= 0);
    QCOMPARE(ink_left(1, 0), ink_left(0, 0));
    // The two names differ in their number, but both begin with "Adams", so their left edges can
    // be compared as well.
    QCOMPARE(ink_left(1, b.column("Claim")), ink_left(0, b.column("Claim")));
}
