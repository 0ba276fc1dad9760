/*
 * Puts the store on a small tmpfs and fills it, so that saves and deletes in the form, the browser
 * and the main window meet a real "No space left on device". The tests share one order: mount,
 * store what is needed while there is room, fill the disk, then act. Afterwards they check the
 * error text and, as the case requires, that no saved signal went out and that the stored data is
 * unchanged. Where no tmpfs can be mounted they skip.
 */
#include "FormViewFixture.h"
#include "WidgetTestRegistry.h"
#include "core/SmallDisk.h"
#include "widgets/browser/DatabaseView.h"
#include "widgets/browser/PatientRowWidget.h"
#include "widgets/main/MainWindow.h"

#include <QTableWidget>

#include <QSignalSpy>

// Saves on a real full disk: the views tell the user why, and never announce a save.
class SaveFailureTest final : public QObject {
    Q_OBJECT

private slots:
    void formSavesOnAFullDiskSayWhy()
    {
#ifdef _WIN32
        QSKIP("needs a small tmpfs");
#else
        // One way to save, with the error it must show. The name in what appears just in the
        // failure message, to tell which case broke.
        struct Case {
            const char* what;
            std::function<void(PDFFormView&)> save;
            QString text;
        };
        const std::vector<Case> cases = {
            {"save as new", [](PDFFormView& v) { v._save_as_new(); }, "Failed to save claim: No space left on device"},
            {"update of the open claim", [](PDFFormView& v) { v._update_record(); },
             "Failed to save claim: No space left on device"},
            {"save as template", [](PDFFormView& v) { v._save_as_template(); },
             "Failed to save template: No space left on device"},
        };
        for (const Case& c : cases) {
            // A new disk for each case, since the one before was left full. The database, settings
            // and view are declared after it and so are destroyed before it.
            SmallDisk disk;
            if (!disk.mounted())
                QSKIP(qPrintable(QStringLiteral("a tmpfs cannot be mounted here: ") +
                                 QString::fromStdString(disk.why_not())));
            ScriptedDialogs dialogs;
            // Answers a prompt for a name. An action that asks for no text leaves it in the queue.
            dialogs.texts = {QStringLiteral("Template - Visit")};
            Database database(disk.path());
            Settings settings(disk.file_path(QStringLiteral("settings")));
            PDFFormView view(&database, &settings);
            // A patient is stored as a template, and the claim added next points to it through
            // templateId. Both are written before the disk is filled.
            const Json patient =
                database.add_template({{"name", "Doe, John"}, {"pdfPath", "CMS1500_form.pdf"}}).value;
            const Json open = database.add_record({{"name", "Visit"}, {"templateId", patient["id"]}}).value;
            view.load_form(patient, open);
            // The bytes are compared after the failed save, so a truncated or half-written file
            // would show up as well as a changed one.
            const QByteArray claims_before = store_file(disk, "claims.json");
            QSignalSpy saved(&view, &PDFFormView::record_saved);
            QVERIFY(disk.fill());

            c.save(view);
            // Checked first because last() must not be called on an empty list; a failing QVERIFY2
            // leaves the function here.
            QVERIFY2(!dialogs.shown.isEmpty(), c.what);
            QCOMPARE(dialogs.shown.last().title, QString("Error"));
            QCOMPARE(dialogs.shown.last().text, c.text);
            QCOMPARE(saved.count(), 0);
            QCOMPARE(store_file(disk, "claims.json"), claims_before);
        }
#endif
    }

    // "Update/Save Record" answers whether the claim was stored (the main window leaves the open
    // claim only then): on a full disk it answers no on each of its paths, the fallback for a
    // claim deleted meanwhile included.
    void updatesOnAFullDiskAnswerNotStored()
    {
#ifndef _WIN32
        // delete_open_claim removes the claim from the store after the view has loaded it, so the
        // view still holds a claim that the store no longer has. It goes together with open_claim.
        struct Case {
            const char* what;
            bool open_claim;
            bool delete_open_claim;
        };
        const std::vector<Case> cases = {
            {"the open claim", true, false},
            {"an open claim deleted meanwhile, kept as a new claim", true, true},
            {"no claim open, a numbered claim", false, false},
        };
        for (const Case& c : cases) {
            SmallDisk disk;
            if (!disk.mounted())
                QSKIP("a tmpfs cannot be mounted here");
            ScriptedDialogs dialogs;
            Database database(disk.path());
            Settings settings(disk.file_path(QStringLiteral("settings")));
            PDFFormView view(&database, &settings);
            const Json patient =
                database.add_template({{"name", "Doe, John"}, {"pdfPath", "CMS1500_form.pdf"}}).value;
            const Json open = database.add_record({{"name", "Visit"}, {"templateId", patient["id"]}}).value;
            // A null Json loads the patient with no claim open.
            view.load_form(patient, c.open_claim ? open : Json());
            // Deleted before the snapshot and the fill: the deletion has room to be written, and
            // claims_before already lacks the claim.
            if (c.delete_open_claim)
                QVERIFY(database.delete_record(open["id"]));
            const QByteArray claims_before = store_file(disk, "claims.json");
            QSignalSpy saved(&view, &PDFFormView::record_saved);
            QVERIFY(disk.fill());

            QVERIFY2(!view._update_record(), c.what);
            // Exactly one dialog, so the fallback for a deleted claim may not show a message or
            // question of its own before the error.
            QCOMPARE(dialogs.shown.size(), 1);
            QCOMPARE(dialogs.shown[0].title, QString("Error"));
            QCOMPARE(dialogs.shown[0].text, QString("Failed to save claim: No space left on device"));
            QCOMPARE(saved.count(), 0);
            QCOMPARE(store_file(disk, "claims.json"), claims_before);
        }
#endif
    }

    void blankFormOnAFullDiskCreatesNoPatient()
    {
#ifndef _WIN32
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("a tmpfs cannot be mounted here");
        ScriptedDialogs dialogs;
        // Nothing is loaded into the view, so the update has to create a patient first and asks
        // for the name. When storing the patient fails, it must stop before the claim.
        dialogs.texts = {QStringLiteral("Roe, Jane")};
        Database database(disk.path());
        Settings settings(disk.file_path(QStringLiteral("settings")));
        PDFFormView view(&database, &settings);
        QSignalSpy patients(&view, &PDFFormView::template_saved);
        QSignalSpy saved(&view, &PDFFormView::record_saved);
        QVERIFY(disk.fill());
        view._update_record();
        QCOMPARE(dialogs.shown.last().title, QString("Error"));
        QCOMPARE(dialogs.shown.last().text, QString("Failed to save patient: No space left on device"));
        QCOMPARE(patients.count(), 0);
        QCOMPARE(saved.count(), 0);
        // No claim was ever stored here, so the file must not exist at all; this takes the place
        // of the before and after comparison.
        QVERIFY(!QFileInfo::exists(disk.file_path(QStringLiteral("claims.json"))));
#endif
    }

    void browserDeletesOnAFullDiskSayWhyAndKeepTheRows()
    {
#ifndef _WIN32
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("a tmpfs cannot be mounted here");
        ScriptedDialogs dialogs;
        Database database(disk.path());
        const Json patient = database.add_template({{"name", "Adams, Amy"}}).value;
        database.add_record({{"name", "Visit"}, {"templateId", patient["id"]}});
        DatabaseView view(&database);
        view.resize(1100, 700);
        view.show();
        // Lets the shown view handle its pending events before the rows are searched and clicked.
        QCoreApplication::processEvents();
        PatientRowWidget* row = nullptr;
        for (auto* r : view.findChildren<PatientRowWidget*>())
            if (r->display_name() == QStringLiteral("Adams, Amy"))
                row = r;
        QVERIFY(row);
        // The click picks the patient; the claims table is looked up after the events this causes
        // have run.
        QTest::mouseClick(row, Qt::LeftButton);
        QCoreApplication::processEvents();
        auto* table = view.findChild<QTableWidget*>(QStringLiteral("claimsTable"));
        QVERIFY(table);
        QVERIFY(disk.fill());

        // One Yes for one confirmation. The answer is used up by the first question, so the
        // patient deletion below needs its own; an empty queue would say No and nothing would be
        // deleted.
        dialogs.questions = {true};
        qobject_cast<QPushButton*>(table->cellWidget(0, 1))->click();
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.shown.last().title, QString("Error"));
        QCOMPARE(dialogs.shown.last().text, QString("Failed to delete claim: No space left on device"));
        // The list the database hands out must still have the claim, not just the file on disk.
        QCOMPARE(database.get_records().size(), std::size_t(1));

        dialogs.questions = {true};
        view.findChild<QPushButton*>(QStringLiteral("deletePatientButton"))->click();
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.shown.last().text, QString("Failed to delete patient: No space left on device"));
        QCOMPARE(database.get_templates().size(), std::size_t(1));
        // Failing to delete the patient must not take the patient's claim away either.
        QCOMPARE(database.get_records().size(), std::size_t(1));
#endif
    }

    void closingOnAFullDiskSaysTheSettingsWereNotSaved()
    {
#ifndef _WIN32
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("a tmpfs cannot be mounted here");
        ScriptedDialogs dialogs;
        Database database(disk.file_path(QStringLiteral("data")));
        Settings settings(disk.file_path(QStringLiteral("settings")));
        // Saved once while there is room, so there is a known file to compare with after the
        // failed save.
        QVERIFY(settings.save());
        const QByteArray before = store_file(disk, "settings/settings.json");
        MainWindow window(&database, &settings);
        window.show();
        // Changed in memory without a save, so the value on closing differs from the file and a
        // write that got through would alter its bytes.
        settings.set("practice", "name", "Harbor Clinic");
        QVERIFY(disk.fill());
        // The failed save is reported but does not keep the window open: close() still returns
        // true.
        QVERIFY(window.close());
        QVERIFY(!dialogs.shown.isEmpty());
        QCOMPARE(dialogs.shown.last().title, QString("Error"));
        QCOMPARE(dialogs.shown.last().text, QString("Your settings could not be saved: No space left on device"));
        QCOMPARE(store_file(disk, "settings/settings.json"), before);
#endif
    }

private:
#ifndef _WIN32
    // Gives empty bytes for a file that cannot be opened, so a file missing both before and after
    // compares as unchanged.
    static QByteArray store_file(const SmallDisk& disk, const char* name)
    {
        QFile file(disk.file_path(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
#endif
};

REGISTER_WIDGET_TEST(SaveFailureTest)
#include "SaveFailureTest.moc"
