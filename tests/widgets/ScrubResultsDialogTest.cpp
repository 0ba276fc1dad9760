/*
 * Checks how scrub results reach the user. The first two tests build ScrubResultsDialog straight
 * from a ScrubResult and compare its labels in display order; the last clicks the main window's
 * button and sees the dialog through ModalWatcher. That dialog is modal and holds up the click
 * until closed, so the watcher has to be running beforehand and closes it from a timer.
 */
#include "rules/ClaimScrubber.h"
#include "widgets/form/ScrubResultsDialog.h"
#include "widgets/main/MainWindow.h"
#include "widgets/form/PDFFormView.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

QStringList texts(const QList<QLabel*>& labels)
{
    QStringList out;
    for (QLabel* label : labels)
        out << label->text();
    return out;
}

// Closes every modal dialog that opens, and counts them with what their banner said.
struct ModalWatcher {
    int seen = 0;
    QStringList verdicts;
    QStringList findings;
    QTimer timer;
    ModalWatcher()
    {
        // Polls every 20 ms; the timer keeps firing inside the dialog's own event loop, which lets
        // it act while the click is held up.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<ScrubResultsDialog*>(QApplication::activeModalWidget())) {
                ++seen;
                verdicts << dialog->verdict_label()->text();
                // Replaced each time, so it holds the last dialog's labels, whereas verdicts gains
                // one entry per dialog.
                findings = texts(dialog->finding_labels());
                // Ends the modal loop, so the waiting click returns.
                dialog->accept();
            }
        });
        timer.start();
    }
};

} // namespace

class ScrubResultsDialogTest final : public QObject {
    Q_OBJECT
private slots:
    // An empty JSON object leaves the required boxes unfilled. The labels form a flat list: a
    // section heading, then title, message and hint for an error, but title and message for a
    // warning. Hence indexes 1 to 3 are the first error, and warnings_at + 1 and + 2 the first
    // warning.
    void empty_form_shows_the_failed_banner_errors_and_warnings_but_no_passed_checks()
    {
        ScrubResultsDialog dialog(ClaimScrubber::validate(Json::object()));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Claim Scrubbing Results"));
        QCOMPARE(dialog.verdict_label()->text(), QStringLiteral(u"❌ CLAIM FAILED VALIDATION"));
        QCOMPARE(dialog.counts_label()->text(), QStringLiteral("Errors: 14 | Warnings: 5 | Passed: 0"));
        const QStringList shown = texts(dialog.finding_labels());
        QCOMPARE(shown.first(), QStringLiteral(u"🔴 ERRORS (Must Fix)"));
        QCOMPARE(shown.at(1), QStringLiteral(u"❌ Box 2 - Patient Name"));
        QCOMPARE(shown.at(2), QStringLiteral("Patient name is required for claim submission."));
        QCOMPARE(shown.at(3), QStringLiteral(u"💡 Enter patient's full name in Last, First Middle format."));
        const int warnings_at = shown.indexOf(QStringLiteral(u"🟡 WARNINGS (Review)"));
        QVERIFY(warnings_at > 0);
        QCOMPARE(shown.at(warnings_at + 1), QStringLiteral(u"⚠️ Box 1 - Insurance Type"));
        QCOMPARE(shown.at(warnings_at + 2), QStringLiteral("No insurance type selected. This may cause claim rejection."));
        QVERIFY(!shown.contains(QStringLiteral(u"🟢 PASSED CHECKS")));
        QCOMPARE(shown.filter(QStringLiteral(u"💡")).size(), 14); // one hint per error, none for warnings
        QVERIFY(dialog.minimumWidth() >= 600 && dialog.minimumHeight() >= 500);
    }

    void warnings_only_show_warnings_and_the_passed_summary()
    {
        ScrubResult result;
        result.warnings.push_back({"Box 28 - Total Charges", "Total charges field is empty.", ""});
        // Twelve passed checks are more than the summary names: it lists ten and counts the rest,
        // 12 - 10 = 2 more.
        for (int i = 1; i <= 12; ++i)
            result.passed.push_back("Check " + std::to_string(i));
        ScrubResultsDialog dialog(result);
        QCOMPARE(dialog.verdict_label()->text(), QStringLiteral(u"⚠️ CLAIM PASSED WITH WARNINGS"));
        const QStringList shown = texts(dialog.finding_labels());
        QVERIFY(!shown.contains(QStringLiteral(u"🔴 ERRORS (Must Fix)")));
        QVERIFY(shown.contains(QStringLiteral(u"🟡 WARNINGS (Review)")));
        QCOMPARE(shown.last(), QStringLiteral(u"✓ Check 1, Check 2, Check 3, Check 4, Check 5, Check 6, Check 7, Check 8, "
                                              u"Check 9, Check 10 ... and 2 more"));
    }

    // The main window's button scrubs what the form's inputs hold, once per click.
    void scrub_button_checks_the_typed_form_once_per_click()
    {
        QTemporaryDir dir;
        Database db(dir.filePath(QStringLiteral("data")));
        Settings settings(dir.filePath(QStringLiteral("settings")));
        MainWindow window(&db, &settings);
        for (const auto& [id, widget] : window.form_view()->field_widgets()) {
            // The id is matched by part, and the cast skips a widget that is not a line edit.
            if (id.contains(QStringLiteral("2_patient_s_name")))
                if (auto* input = qobject_cast<QLineEdit*>(widget))
                    input->setText(QStringLiteral("  DOE, JANE  "));
        }
        ModalWatcher watcher;
        QTest::mouseClick(window.scrub_button(), Qt::LeftButton);
        QCOMPARE(watcher.seen, 1);
        QCOMPARE(watcher.verdicts.first(), QStringLiteral(u"❌ CLAIM FAILED VALIDATION"));
        // The typed name removes the Box 2 error although spaces surround it, while the untouched
        // birth date is still reported, which shows that the form's inputs were read.
        QVERIFY(!watcher.findings.contains(QStringLiteral(u"❌ Box 2 - Patient Name")));
        QVERIFY(watcher.findings.contains(QStringLiteral(u"❌ Box 3 - Patient Date of Birth")));
    }
};

REGISTER_WIDGET_TEST(ScrubResultsDialogTest)
#include "ScrubResultsDialogTest.moc"
