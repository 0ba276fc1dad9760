/*
 * Opens seven file choosers in turn and checks the path each one proposes, first with a Documents
 * folder in the home folder and then without. choosers() pairs the expected file name with a
 * function that brings the chooser up, and the test runs each function with its own
 * ScriptedDialogs and reads the folder recorded there. The home and current folders belong to the
 * whole process, so the test notes the old values and puts them back at the end.
 */
#include "widgets/browser/DatabaseView.h"
#include "widgets/edi/EDIExportDialog.h"
#include "widgets/form/PrintDialog.h"
#include "widgets/setup/FormSetupDialog.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"

#include "store/Database.h"
#include "store/Settings.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The application's working folder is its own executable folder, so a chooser that proposes a
// bare file name opens (and saves) beside the program. Every chooser starts in the user's
// Documents folder, or in the home folder when there is none.
class FileChooserFolderTest final : public QObject {
    Q_OBJECT

    struct Chooser {
        // Used only in the label that tells which chooser failed.
        const char* name;
        // Compared as a prefix, so "837P_" need not spell out the rest of the name.
        QString proposed_file; // empty: the chooser proposes the folder itself
        std::function<void(Database*, Settings*, ScriptedDialogs&)> open;
    };

    static QList<Chooser> choosers()
    {
        return {
            {"837P export", QStringLiteral("837P_"),
             [](Database*, Settings* settings, ScriptedDialogs& dialogs) {
                 // Without an answer the export would stop at the question about errors and never
                 // reach the chooser.
                 dialogs.choices = {0}; // "Export Anyway" past the empty claim's errors
                 EDIExportDialog dialog(nullptr, Json::object(), Json::object(), settings);
                 dialog._export();
             }},
            {"Save as PDF", QStringLiteral("Visit.pdf"),
             [](Database*, Settings* settings, ScriptedDialogs&) {
                 PrintDialog dialog(nullptr, Json::object(), {}, nullptr, settings, QStringLiteral("Visit"));
                 QTest::mouseClick(dialog.save_pdf_button(), Qt::LeftButton);
             }},
            {"database export", QStringLiteral("cms1500_database_export.json"),
             [](Database* database, Settings*, ScriptedDialogs&) { DatabaseView(database)._do_export(); }},
            {"database import", QString(), [](Database* database, Settings*, ScriptedDialogs&) { DatabaseView(database)._do_import(); }},
            {"backup", QStringLiteral("BACKUP FILES - "),
             [](Database* database, Settings*, ScriptedDialogs&) { DatabaseView(database)._backup_data(); }},
            {"code import", QString(),
             [](Database* database, Settings* settings, ScriptedDialogs&) {
                 FormSetupDialog dialog(database, settings);
                 // Index 0 is Practice Info, where import and export only show a message. Index 1
                 // is the CPT list, which the expected export name "custom_cpt_codes.json" depends
                 // on.
                 dialog.tabs()->setCurrentIndex(1);
                 dialog.import_codes();
             }},
            {"code export", QStringLiteral("custom_cpt_codes.json"),
             [](Database* database, Settings* settings, ScriptedDialogs&) {
                 FormSetupDialog dialog(database, settings);
                 dialog.tabs()->setCurrentIndex(1);
                 dialog.export_codes();
             }},
        };
    }

private slots:
    void every_chooser_starts_in_the_users_documents()
    {
        QTemporaryDir app_folder;
        const QString old_current = QDir::currentPath();
        QDir::setCurrent(app_folder.path()); // as the application runs: from its own folder
        const QByteArray old_home = qgetenv("HOME");
        for (const bool with_documents : {true, false}) {
            // A new home for each pass, so the second one has no Documents folder left over from
            // the first.
            QTemporaryDir home;
            if (with_documents)
                QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
            // On Unix, Qt takes the home folder from HOME, so this must be set before a chooser
            // works out its folder.
            qputenv("HOME", home.path().toUtf8());
            const QString folder = with_documents ? home.filePath(QStringLiteral("Documents")) : home.path();
            // The store lies outside the home folder, so a chooser that proposed the data folder
            // would fail the check.
            QTemporaryDir data;
            Database database(data.path());
            Settings settings(data.path());
            for (const Chooser& chooser : choosers()) {
                // A new recorder for each chooser keeps file_dirs free of earlier entries.
                ScriptedDialogs dialogs; // every chooser is cancelled
                chooser.open(&database, &settings, dialogs);
                const QString label = QStringLiteral("%1 (%2)").arg(chooser.name, with_documents ? "Documents" : "home");
                // Checked before first() is read, since a chooser that never opened leaves the
                // list empty.
                QVERIFY2(dialogs.file_dirs.size() == 1, qPrintable(label));
                const QString proposed = dialogs.file_dirs.first();
                // The proposal must be a full path such as "<home>/Documents/Visit.pdf"; a bare
                // "Visit.pdf" fails because it would resolve against the current folder.
                if (chooser.proposed_file.isEmpty())
                    QVERIFY2(proposed == folder, qPrintable(label + ": " + proposed));
                else
                    QVERIFY2(proposed.startsWith(folder + "/" + chooser.proposed_file), qPrintable(label + ": " + proposed));
            }
        }
        qputenv("HOME", old_home);
        QDir::setCurrent(old_current);
    }
};

REGISTER_WIDGET_TEST(FileChooserFolderTest)
#include "FileChooserFolderTest.moc"
