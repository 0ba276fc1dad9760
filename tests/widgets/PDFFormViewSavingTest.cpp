#include "FormViewFixture.h"
#include "WidgetTestRegistry.h"

#include <QSignalSpy>

namespace {

// Accepts every text prompt with its suggested text and records what was suggested.
class AcceptingDialogs final : public UserDialogs {
public:
    // The object puts itself in place for as long as it lives and takes itself out again at the
    // end. It must therefore live through the saves whose prompts it is to answer.
    AcceptingDialogs() { UserDialogs::install(this); }
    ~AcceptingDialogs() override { UserDialogs::install(nullptr); }
    QStringList suggested;
    QStringList titles;
    void message(QWidget*, Icon, const QString& title, const QString&) override { titles << title; }
    // Questions get a no, and the choosers below return an empty result, as if the user had
    // cancelled them.
    bool question(QWidget*, const QString&, const QString&, bool) override { return false; }
    std::optional<QString> text_input(QWidget*, const QString&, const QString&, const QString& initial) override
    {
        suggested << initial;
        return initial;
    }
    QString open_file_name(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString save_file_name(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString existing_directory(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<int> choose(QWidget*, const QString&, const QString&, const QStringList&) override { return {}; }
    std::optional<QString> pick_color(QWidget*, const QString&, const QString&) override { return {}; }
};

// Reads the JSON text in the first argument of a recorded signal. A negative index means the
// latest one, and the spy must hold at least one signal, or the position lies outside its list.
Json parse(const QSignalSpy& spy, int index = -1)
{
    const int at = index < 0 ? spy.count() - 1 : index;
    return Json::parse(spy.at(at).at(0).toString().toStdString());
}

// Clicks one of the form's tool-bar buttons as the clerk does.
void press(PDFFormView& view, const QString& text)
{
    // The button is found by its exact text, and the first hit is clicked. A text that no button
    // has fails the test instead of passing without a click.
    for (QPushButton* button : view.findChildren<QPushButton*>())
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable("no button " + text));
}

QStringList claim_names(Database& database)
{
    QStringList names;
    // A claim without a name counts as an empty string, so the list has one item per record, in
    // the order the database returns them.
    for (const Json& claim : database.get_records())
        names << QString::fromStdString(claim.value("name", ""));
    return names;
}

} // namespace

// The three saves of the claim form, their names, prompts and boxes.
class PDFFormViewSavingTest final : public QObject {
    Q_OBJECT

private slots:
    void newClaimIsNamedAfterBox2_data()
    {
        // With the plain name and its "(1)" taken, the next free one is "(2)". A number already at
        // the end of Box 2 is replaced and not stacked, blanks around the name are dropped, and a
        // Box 2 of blanks falls back to the patient's name.
        QTest::addColumn<QString>("box2");
        QTest::addColumn<QString>("saved_as");
        QTest::newRow("taken") << "Doe, John" << "Doe, John (2)";
        QTest::newRow("numbered and taken") << "Doe, John (1)" << "Doe, John (2)";
        QTest::newRow("free") << "Roe, Jane" << "Roe, Jane";
        QTest::newRow("blanks around") << "  Doe, John  " << "Doe, John (2)";
        QTest::newRow("empty: patient name") << "   " << "Doe, John (2)";
    }
    void newClaimIsNamedAfterBox2()
    {
        QFETCH(QString, box2);
        QFETCH(QString, saved_as);
        FormViewFixture f;
        ScriptedDialogs dialogs;
        const Json patient = f.add_patient("Doe, John");
        const Json other = f.add_patient("Doe, John");
        f.add_claim(patient, "Doe, John");
        // This claim belongs to another patient, yet its name counts as taken: names are compared
        // across patients.
        f.add_claim(other, "Doe, John (1)");
        QSignalSpy saved(f.view.get(), &PDFFormView::record_saved);
        f.view->load_form(patient);
        f.input(kBox2)->setText(box2);
        f.view->_save_as_new();

        QCOMPARE(saved.count(), 1);
        const Json claim = parse(saved);
        QCOMPARE(QString::fromStdString(claim["name"]), saved_as);
        QCOMPARE(claim["templateId"], patient["id"]);
        // The claim holds a value for each of the 225 fields, filled in or not.
        QCOMPARE(claim["data"].size(), size_t(225));
        QCOMPARE(claim_names(*f.database).count(saved_as), 1);
        // After the save the form works on the new claim, so a later update would go there.
        QCOMPARE(f.view->current_record()["id"], claim["id"]);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QString("Saved"));
        QCOMPARE(dialogs.shown[0].text, QString("Claim '%1' saved successfully!").arg(saved_as));
    }

    void blankFormNeedsBox2()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        f.view->load_form(PDFFormView::blank_patient());
        // Blanks count as empty. A blank form has no patient name to fall back on, so the save
        // stops with a message and stores neither patient nor claim.
        f.input(kBox2)->setText("   ");
        f.view->_save_as_new();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QString("Patient Name Required"));
        QCOMPARE(dialogs.shown[0].text, QString("Please fill in the patient name in Box 2 before saving."));
        QVERIFY(f.database->get_templates().empty());
        QVERIFY(f.database->get_records().empty());
    }

    void blankFormSaveCreatesThePatient()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        QSignalSpy patients(f.view.get(), &PDFFormView::template_saved);
        QSignalSpy saved(f.view.get(), &PDFFormView::record_saved);
        // The claim is reported before its confirmation box.
        connect(f.view.get(), &PDFFormView::record_saved, this, [&dialogs] { QVERIFY(dialogs.shown.isEmpty()); });
        f.view->load_form(PDFFormView::blank_patient());
        f.view->set_startup_mode();
        f.input(kBox2)->setText("Roe, Jane");
        f.check_box("page1_0_3_patients_sex_f")->click();
        f.view->_save_as_new();

        // One save creates both records: first the patient, named after Box 2, then the claim that
        // points to it.
        QCOMPARE(patients.count(), 1);
        const Json patient = parse(patients);
        QCOMPARE(patient["name"].get<std::string>(), std::string("Roe, Jane"));
        QCOMPARE(patient["pdfPath"].get<std::string>(), std::string("CMS1500_form.pdf"));
        QVERIFY(f.database->get_template(patient["id"]));
        // The form must have taken over the new patient, or the next save would create another
        // one.
        QCOMPARE(f.view->current_template()["id"], patient["id"]);
        const Json claim = parse(saved);
        QCOMPARE(claim["name"].get<std::string>(), std::string("Roe, Jane"));
        QCOMPARE(claim["templateId"], patient["id"]);
        // Check boxes store text, never booleans.
        const Json stored = *f.database->get_record(claim["id"]);
        QCOMPARE(stored["data"]["page1_0_3_patients_sex_f"], Json("X"));
        QCOMPARE(stored["data"]["page1_0_3_patients_sex_m"], Json(""));
    }

    void saveAsNewLeavesTheOpenClaim()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        const Json patient = f.add_patient("Doe, John");
        // Box 2 is empty here, so the new claim takes its name from the open one, and as "Visit"
        // is taken it becomes "Visit (1)".
        const Json open = f.add_claim(patient, "Visit", {{kBox2.toStdString(), ""}});
        f.view->load_form(patient, open);
        f.view->_save_as_new();
        QCOMPARE(claim_names(*f.database), QStringList({"Visit", "Visit (1)"}));
        // The open claim must keep its data, as the new values belong to the copy alone.
        QCOMPARE((*f.database->get_record(open["id"]))["data"], open["data"]);
        QCOMPARE(f.view->current_record()["name"].get<std::string>(), std::string("Visit (1)"));
    }

    void updateWithoutOpenClaimCountsClaims()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        const Json patient = f.add_patient("Doe, John");
        // Three claims exist, so the next default name is built from 3 + 1 and reads "Claim 4". It
        // is not checked against existing names, which is why that name is expected twice.
        f.add_claim(patient, "Claim 4");
        f.add_claim(patient, "b");
        f.add_claim(patient, "c");
        f.view->load_form(patient);
        f.view->_update_record();
        QCOMPARE(claim_names(*f.database).count("Claim 4"), 2);
        QCOMPARE(dialogs.shown.last().title, QString("Saved"));
        QCOMPARE(dialogs.shown.last().text, QString("Claim saved successfully!"));
    }

    void updateRewritesTheOpenClaim()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        QSignalSpy saved(f.view.get(), &PDFFormView::record_saved);
        const Json patient = f.add_patient("Doe, John");
        // Stored without a templateId, with an extra field and with a data key that the form
        // doesn't know, to see what a rewrite keeps and what it adds.
        const Json open = f.database->add_record({{"name", "Visit"}, {"note", "kept"}, {"data", {{"old", "1"}}}}).value;
        f.view->load_form(patient, open);
        f.input("page1_0_5_patients_city")->setText("Miami");
        f.view->_update_record();
        const Json stored = *f.database->get_record(open["id"]);
        QCOMPARE(stored["data"]["page1_0_5_patients_city"], Json("Miami"));
        // A key of no box of the form survives the rewrite, after the form's own ids.
        QCOMPARE(stored["data"]["old"], Json("1"));
        // Sorted by name, "old" would stand before the "page1_" ids. It comes last because the
        // JSON object keeps the order in which keys were added.
        QCOMPARE(std::prev(stored["data"].end()).key(), std::string("old"));
        // The 225 ids of the form plus the foreign key make 226.
        QCOMPARE(stored["data"].size(), size_t(226));
        QCOMPARE(stored["note"], Json("kept"));
        QCOMPARE(parse(saved)["templateId"], patient["id"]); // filled in memory
        QCOMPARE(dialogs.shown.last().title, QString("Updated"));
        QCOMPARE(dialogs.shown.last().text, QString("Claim updated successfully!"));
        QCOMPARE(int(f.database->get_records().size()), 1);
    }

    void updateOfDeletedClaimSavesItAsNew()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        QSignalSpy saved(f.view.get(), &PDFFormView::record_saved);
        const Json patient = f.add_patient("Doe, John");
        const Json open = f.add_claim(patient, "Visit");
        f.view->load_form(patient, open);
        // Deleted behind the form's back: the form still holds the claim, but its id is gone from
        // the database.
        QVERIFY(f.database->delete_record(open["id"]));
        f.input("page1_0_5_patients_city")->setText("Miami");
        f.view->_update_record();

        const Json records = f.database->get_records();
        QCOMPARE(int(records.size()), 1);
        const Json& claim = records[0];
        // The claim comes back under a new id but keeps its name and patient, and the form moves
        // to that new id. The message has to say that the old claim was gone.
        QVERIFY(claim["id"] != open["id"]);
        QCOMPARE(claim["name"], Json("Visit"));
        QCOMPARE(claim["templateId"], patient["id"]);
        QCOMPARE(claim["data"]["page1_0_5_patients_city"], Json("Miami"));
        QCOMPARE(f.view->current_record()["id"], claim["id"]);
        QCOMPARE(parse(saved)["id"], claim["id"]);
        QCOMPARE(dialogs.shown.last().title, QString("Saved"));
        QVERIFY(dialogs.shown.last().text.contains("no longer exists"));
        QVERIFY(dialogs.shown.last().text.contains("'Visit'"));
    }

    void blankFormUpdateAsksForThePatient()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        f.view->load_form(PDFFormView::blank_patient());
        // One answer per save, in this order: cancelled, only blanks, and a name with blanks
        // around it. The first two must store nothing and show no message.
        dialogs.texts = {std::nullopt, QString("   "), QString("  Roe, Jane ")};
        f.view->_update_record(); // cancelled
        f.view->_update_record(); // blank answer
        QVERIFY(f.database->get_templates().empty());
        QVERIFY(f.database->get_records().empty());
        QVERIFY(dialogs.shown.isEmpty());
        f.view->_update_record();
        QCOMPARE(dialogs.asked_titles, QStringList({"Create Patient", "Create Patient", "Create Patient"}));
        // The blanks around the answer are removed before the patient is stored.
        QCOMPARE(f.database->get_templates()[0]["name"], Json("Roe, Jane"));
        const Json claim = f.database->get_records()[0];
        // No claims existed before, so the count gives 0 + 1.
        QCOMPARE(claim["name"], Json("Claim 1"));
        QCOMPARE(claim["templateId"], f.database->get_templates()[0]["id"]);
    }

    void templatesStackTheirPrefix()
    {
        FormViewFixture f;
        AcceptingDialogs dialogs;
        const Json patient = f.add_patient("Doe, John");
        f.view->load_form(patient, f.add_claim(patient, "Visit"));
        f.view->_save_as_template();
        f.view->_save_as_template();
        // The second suggestion builds on the first template, which shows that the form had moved
        // on to the template it just saved.
        QCOMPARE(dialogs.suggested, QStringList({"Template - Visit", "Template - Template - Visit"}));
        const Json records = f.database->get_records();
        QCOMPARE(int(records.size()), 3);
        QCOMPARE(records[2]["name"], Json("Template - Template - Visit"));
        QCOMPARE(records[2]["is_template"], Json(true));
        QCOMPARE(dialogs.titles, QStringList({"Saved", "Saved"}));

        // Takes over from the accepting dialogs. No answer is prepared, so the prompt counts as
        // cancelled and the number of records stays at 3.
        ScriptedDialogs cancelled;
        f.view->_save_as_template();
        QCOMPARE(int(f.database->get_records().size()), 3);
        QCOMPARE(cancelled.asked_titles, QStringList({"Save as Template"}));
    }

    // An imported claim whose values sit under the readers' keys opens with those values in its
    // boxes; saving it writes the form's ids, drops the keys the form now holds and keeps the
    // rest.
    void claimUnderReadersKeysOpensFilledAndSavesOnce()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        const Json patient = f.add_patient("Doe, Jane");
        // Five keys have a matching box and one, clearinghouse_ref, has none. The charge "150.00"
        // has to be split into 150 for the dollars box and 00 for the cents box, and the sex "F"
        // has to tick a check box.
        const Json open = f.add_claim(patient, "Imported",
                                      {{"_2_patient_s_name", "Doe, Jane"},
                                       {"_28_total_dollars", "150"},
                                       {"box24d_cpt_1", "99213"},
                                       {"box24f_charges_1", "150.00"},
                                       {"box3_patient_sex", "F"},
                                       {"clearinghouse_ref", "CH-77"}});
        f.view->load_form(patient, open);
        QCOMPARE(f.input(kBox2)->text(), QString("Doe, Jane"));
        QCOMPARE(f.input("page1_0_28_total_charges_dollars")->text(), QString("150"));
        QCOMPARE(f.input("page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs")->text(), QString("99213"));
        QCOMPARE(f.input("page1_0_24f_1_charges_dollars")->text(), QString("150"));
        QCOMPARE(f.input("page1_0_24f_1_charges_cents")->text(), QString("00"));
        QVERIFY(f.check_box("page1_0_3_patients_sex_f")->isChecked());
        // Moving values from the old keys into the boxes is part of opening and must not count as
        // an edit.
        QVERIFY(!f.view->has_unsaved_changes());

        press(*f.view, "Update/Save Record");
        const Json data = (*f.database->get_record(open["id"]))["data"];
        // 225 ids of the form plus clearinghouse_ref make 226, so the five keys with a matching
        // box must be gone.
        QCOMPARE(data.size(), size_t(226));
        QCOMPARE(data[kBox2.toStdString()], Json("Doe, Jane"));
        QCOMPARE(data["page1_0_28_total_charges_dollars"], Json("150"));
        QCOMPARE(data["page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs"], Json("99213"));
        QCOMPARE(data["page1_0_3_patients_sex_f"], Json("X"));
        QCOMPARE(data["clearinghouse_ref"], Json("CH-77"));
        for (const char* dropped :
             {"_2_patient_s_name", "_28_total_dollars", "box24d_cpt_1", "box24f_charges_1", "box3_patient_sex"})
            QVERIFY2(!data.contains(dropped), dropped);
        QCOMPARE(dialogs.shown.last().title, QString("Updated"));

        // Opened again, the claim shows the same values from the form's own ids.
        f.view->load_form(patient, *f.database->get_record(open["id"]));
        QCOMPARE(f.input("page1_0_24f_1_charges_dollars")->text(), QString("150"));
        // The form reports just its own ids, so the foreign key is taken out before the two are
        // compared.
        Json form_part = data;
        form_part.erase("clearinghouse_ref");
        QVERIFY(f.view->_get_form_data() == form_part);
    }

    // A claim is never filed under a patient deleted while it was open: each save asks to
    // recreate the patient from Box 2, and files the claim there or stores nothing.
    void claimOfADeletedPatient_data()
    {
        // Each of the three save buttons is tried with both answers, giving six rows.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("recreate");
        QTest::newRow("update, recreate") << "Update/Save Record" << true;
        QTest::newRow("update, cancel") << "Update/Save Record" << false;
        QTest::newRow("new, recreate") << "Save as New Record" << true;
        QTest::newRow("new, cancel") << "Save as New Record" << false;
        QTest::newRow("template, recreate") << "Save as Template" << true;
        QTest::newRow("template, cancel") << "Save as Template" << false;
    }
    void claimOfADeletedPatient()
    {
        QFETCH(QString, button);
        QFETCH(bool, recreate);
        FormViewFixture f;
        ScriptedDialogs dialogs;
        QSignalSpy created(f.view.get(), &PDFFormView::template_saved);
        const Json patient = f.add_patient("Doe, John");
        // Box 2 is filled because the patient is recreated under the name found there.
        const Json open = f.add_claim(patient, "Visit", {{kBox2.toStdString(), "Doe, John"}});
        f.view->load_form(patient, open);
        f.input("page1_0_5_patients_city")->setText("Miami");
        f.database->delete_template(patient["id"]); // the browser deletes the patient and its claims
        // Choice 0 recreates the patient. With no choice queued the question counts as cancelled.
        if (recreate)
            dialogs.choices.push_back(0);
        // Meant for the template rows, whose save also asks for a name.
        dialogs.texts.push_back(QString("Template - Visit"));
        press(*f.view, button);

        QCOMPARE(dialogs.asked_titles.first(), QString("Patient Not Found"));
        // Holds for both answers: no stored claim may point to the id of the deleted patient.
        for (const Json& claim : f.database->get_records())
            QVERIFY(claim["templateId"] != patient["id"]);
        // The old claim went with its patient, so after a cancel both tables must be empty and no
        // new patient may be reported.
        if (!recreate) {
            QVERIFY(f.database->get_records().empty());
            QVERIFY(f.database->get_templates().empty());
            QCOMPARE(created.count(), 0);
            return;
        }
        QCOMPARE(created.count(), 1);
        const Json patients = f.database->get_templates();
        QCOMPARE(int(patients.size()), 1);
        QCOMPARE(patients[0]["name"], Json("Doe, John"));
        const Json claims = f.database->get_records();
        // Even the update has to add a claim here, as the open one no longer exists. The edit made
        // before the deletion must be in it.
        QCOMPARE(int(claims.size()), 1);
        QCOMPARE(claims[0]["templateId"], patients[0]["id"]);
        QCOMPARE(claims[0]["data"]["page1_0_5_patients_city"], Json("Miami"));
        // Asked by the new patient's id, the database must find the claim, so the link works for
        // lookups as well.
        QCOMPARE(int(f.database->get_records(patients[0]["id"]).size()), 1);
    }
};

REGISTER_WIDGET_TEST(PDFFormViewSavingTest)
#include "PDFFormViewSavingTest.moc"
