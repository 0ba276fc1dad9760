// Prints through a real CUPS queue: a private daemon of the test's own (configuration, spool and
// socket in a temporary folder) with PDF queues. Each job's PDF is rasterised and the ink is
// looked for where the fields are, shifted by the offsets.

#include "widgets/form/PrintDialog.h"
#include "FormViewFixture.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"

#include "print/PrintFieldMap.h"

#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QProcess>
#include <QSpinBox>
#include <QtTest>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

// Where one field's ink is expected on the printed page. At 72 dpi a point is a pixel, so the
// rectangle can be compared with pixel positions directly.
struct FieldBox {
    QString id;
    QRectF rect; // points, offsets applied
};

// cups-pdf writes into the PDF folder of the job's user, as the password database has it.
QString pdf_folder()
{
    // HOME plays no part here, so the changed HOME of the command line test does not move the
    // folder. A user without a password entry gives /PDF.
    const passwd* user = getpwuid(getuid());
    return QString::fromLocal8Bit(user ? user->pw_dir : "/") + QStringLiteral("/PDF");
}

// The PDFs of the folder and when each was last written, taken before a job is sent.
using PdfFolderState = QMap<QString, QDateTime>;

// Keyed by absolute path. A missing folder gives an empty map, and then a matching file counts as
// new.
PdfFolderState pdf_folder_state()
{
    PdfFolderState state;
    for (const QFileInfo& file : QDir(pdf_folder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        state.insert(file.absoluteFilePath(), file.lastModified());
    return state;
}

// The PDF cups-pdf wrote for a job sent after before was taken: a file named after the job
// (cups-pdf starts the name with the job's title and adds its own ending) that is new or was
// rewritten since. The folder is the user's, so other runs' jobs and earlier jobs land there too.
QString wait_for_job_pdf(const PdfFolderState& before, const QString& job, int timeout_ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        // The folder is listed again on each round, newest first, so the latest matching file
        // wins.
        for (const QFileInfo& file : QDir(pdf_folder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time)) {
            if (!file.fileName().startsWith(job))
                continue;
            const auto known = before.constFind(file.absoluteFilePath());
            // A path not in the snapshot is new; a known one must carry a later time than it had
            // then. The value is read only when the path was found.
            const bool written_since = known == before.constEnd() || file.lastModified() > known.value();
            // A file that exists but is still empty is passed over and looked at again on the next
            // round.
            if (written_since && file.size() > 0) {
                QTest::qWait(500); // let cups-pdf finish the file
                return file.absoluteFilePath();
            }
        }
        QTest::qWait(200);
    }
    // Empty on timeout, which the callers report as a missing PDF.
    return QString();
}

// Turns the first page into a grey image at 72 dpi, one pixel per point. With -singlefile the tool
// adds no page number, so the result is exactly the prefix plus .png.
QImage rasterise(const QString& pdf, const QString& prefix)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    // A tool that cannot start, takes over a minute or fails gives a null image, whose size is 0
    // by 0.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Grey runs from 0 for black to 255 for white, so 159 counts as ink and 160 does not, which leaves
// out the faint edges of letters. The position must lie inside the page.
bool is_dark(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 160;
}

// Ink per field rectangle (grown by one point for anti-aliasing), the ink outside all of them,
// and the ink's bounding box per field, for the log.
struct InkReport {
    // Fields without ink have no entry, so readers use value(), which gives 0 for them.
    QMap<QString, int> inside;
    QMap<QString, QRect> bounds;
    int outside = 0;
};

// Gives each dark pixel to the first box that contains it, or to outside. A pixel is never counted
// twice, even where two grown boxes overlap, but the order of boxes then decides which one gets
// it.
InkReport measure(const QImage& page, const QList<FieldBox>& boxes)
{
    InkReport report;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!is_dark(page, x, y))
                continue;
            bool counted = false;
            for (const FieldBox& box : boxes) {
                // Tests the pixel's centre. For a box starting at x 100 the grown edge is 99, so
                // pixel 99 with its centre at 99.5 is inside and pixel 98 is not.
                if (box.rect.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5))) {
                    ++report.inside[box.id];
                    // Starts from a null rectangle, which the union ignores, and grows to enclose
                    // the field's ink.
                    report.bounds[box.id] |= QRect(x, y, 1, 1);
                    counted = true;
                    break;
                }
            }
            if (!counted)
                ++report.outside;
        }
    }
    return report;
}

void log_report(const char* what, const QList<FieldBox>& boxes, const InkReport& report)
{
    for (const FieldBox& box : boxes) {
        // A field without ink yields a null rectangle and is logged as x 0..-1, y 0..-1.
        const QRect ink = report.bounds.value(box.id);
        qInfo("%s %s: field x %.1f y %.1f w %.1f h %.1f; ink %d px, x %d..%d, y %d..%d", what, qPrintable(box.id),
              box.rect.x(), box.rect.y(), box.rect.width(), box.rect.height(), report.inside.value(box.id),
              ink.left(), ink.right(), ink.top(), ink.bottom());
    }
    qInfo("%s: dark pixels outside the fields: %d", what, report.outside);
}

} // namespace

// Runs its tests against one daemon, started in initTestCase and stopped in cleanupTestCase. The
// daemon is reached through the CUPS_SERVER variable, which the dialogs in this process and the
// tools started from it share.
class PrintCupsTest final : public QObject {
    Q_OBJECT
private:
    // Holds the daemon's folder and the rasterised pages, and is deleted with the test object,
    // after cleanupTestCase has stopped the daemon.
    QTemporaryDir m_dir;
    // Stays 0 until the start script reports a process, and cleanup sends a signal only to a
    // positive id, because kill with 0 would reach the whole process group of the test.
    qint64 m_pid = 0;
    QStringList m_outputs; // job PDFs this test made, removed at the end

    // The process id keeps runs side by side apart, as in veradesk-printtest-4321-dialog. PDFs are
    // matched by the start of their name, so no word passed as what may begin with another one.
    static QString job_name(const char* what)
    {
        return QStringLiteral("veradesk-printtest-%1-%2").arg(QCoreApplication::applicationPid()).arg(what);
    }

    // Notes the file for removal as soon as it is found, so it is cleaned up even when a later
    // check of the test fails.
    QString job_pdf(const PdfFolderState& before, const QString& job)
    {
        const QString path = wait_for_job_pdf(before, job);
        if (!path.isEmpty())
            m_outputs << path;
        return path;
    }

    // Changes the private daemon's queues, which requires CUPS_SERVER to be set already. /usr/sbin
    // is often not on a user's PATH, so the full path is tried first.
    static bool run_lpadmin(const QStringList& arguments)
    {
        QProcess tool;
        tool.start(QFileInfo::exists(QStringLiteral("/usr/sbin/lpadmin")) ? QStringLiteral("/usr/sbin/lpadmin")
                                                                          : QStringLiteral("lpadmin"),
                   arguments);
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    }

private slots:
    // Qt Test calls this before the other tests, and a failure here keeps them from running.
    void initTestCase()
    {
        QVERIFY2(m_dir.isValid(), "no temporary folder for the private CUPS daemon");
        QProcess start;
        start.start(QStringLiteral("bash"), {QStringLiteral(VERADESK_FIXTURES "/../cups/private_cups.sh"),
                                             QStringLiteral("start"), m_dir.filePath(QStringLiteral("cups"))});
        const bool finished = start.waitForFinished(60000);
        const QString out = QString::fromLocal8Bit(start.readAllStandardOutput());
        // Trimmed so that output of blanks alone counts as empty and the fallback message below is
        // used.
        const QString err = QString::fromLocal8Bit(start.readAllStandardError()).trimmed();
        if (!finished || start.exitCode() != 0)
            QFAIL(qPrintable(QStringLiteral("the private CUPS daemon could not start: ") +
                             (err.isEmpty() ? QStringLiteral("the start script did not finish") : err)));
        QString socket;
        // Picks two lines out of the script's output by their prefix: "PID 4321" gives 4321 after
        // four characters, and "SOCKET " is cut after seven.
        for (const QString& line : out.split('\n')) {
            if (line.startsWith(QStringLiteral("PID ")))
                m_pid = line.mid(4).toLongLong();
            if (line.startsWith(QStringLiteral("SOCKET ")))
                socket = line.mid(7);
        }
        // A PID that is not a number converts to 0 and is caught here as well.
        QVERIFY2(m_pid > 0 && !socket.isEmpty(), qPrintable(QStringLiteral("unexpected start output: ") + out));
        // Before anything asks for printers: libcups keeps the server it first used.
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        // Opens a dialog just to read its printer list; it lives until the end of the whole
        // expression, long enough for findText. The result is -1 when the queue is absent.
        QVERIFY2(PrintDialog(nullptr, Json::object(), {}, nullptr, nullptr, QString()).printer_list()->findText(
                     QStringLiteral("vpdf")) >= 0,
                 "the private daemon's queue vpdf is not among the printers");
    }

    void cleanupTestCase()
    {
        for (const QString& path : m_outputs)
            QFile::remove(path);
        if (m_pid > 0) {
            ::kill(pid_t(m_pid), SIGTERM);
            QElapsedTimer clock;
            clock.start();
            // Signal 0 delivers nothing and only tells whether the process still exists. The wait
            // ends after 10 seconds at the latest.
            while (::kill(pid_t(m_pid), 0) == 0 && clock.elapsed() < 10000) {
                // An ended process that its parent has not collected still answers signal 0. Its
                // state, the letter after the name in parentheses, is then Z, and without this
                // look the loop would run its full 10 seconds.
                QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
                if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "))
                    break; // ended; only its reaping is left to its parent
                QTest::qWait(100);
            }
        }
    }

    // Fills seven fields, prints through the dialog and looks for the ink where the view has its
    // inputs.
    void prints_the_text_layer_into_the_fields_shifted_by_the_offsets()
    {
        FormViewFixture f;
        f.view->load_form(PDFFormView::blank_patient());
        // Covers accented capitals, repeated and trailing spaces, and fields from different parts
        // of the page.
        const QMap<QString, QString> typed = {
            {kBox2, QStringLiteral(u"NUÑEZ, JOSÉ A")},
            {QStringLiteral("page1_0_1a_insureds_id"), QStringLiteral("XOF123456789")},
            {QStringLiteral("page1_0_5_patients_address_no_street"), QStringLiteral("1234   MAPLE AVE ")},
            {QStringLiteral("page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs"), QStringLiteral("99213")},
            {QStringLiteral("page1_0_24a_1_dates_of_service_from_mm_dd_yy"), QStringLiteral("03 01 26")},
            {QStringLiteral("page1_0_33a_npi"), QStringLiteral("1234567893")},
        };
        for (auto it = typed.begin(); it != typed.end(); ++it) {
            QLineEdit* input = f.input(it.key());
            QVERIFY2(input, qPrintable(it.key()));
            input->setText(it.value());
        }
        QPushButton* sex_f = f.check_box(QStringLiteral("page1_0_3_patients_sex_f"));
        QVERIFY(sex_f);
        // The seventh field: six typed texts and this mark make up the count in the message below.
        sex_f->setChecked(true);

        // Has to exist before the button is clicked, since the message shown by the dialog is read
        // from it afterwards.
        ScriptedDialogs dialogs;
        const QString job = job_name("dialog");
        PrintDialog dialog(nullptr, Json::object(), f.view->field_widgets(), f.view->scene(), f.settings.get(), job);
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        // In points, with y growing downwards: 12 to the right and 6 up.
        const QPointF offset(12, -6);
        dialog.x_offset()->setValue(int(offset.x()));
        dialog.y_offset()->setValue(int(offset.y()));
        // Taken before the click, so that the new PDF cannot already be in the snapshot and be
        // mistaken for an old one.
        const PdfFolderState before_job = pdf_folder_state();
        QTest::mouseClick(dialog.print_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Printed"));
        QVERIFY2(dialogs.shown[0].text.startsWith(QStringLiteral("Sent 7 fields to printer as a single text layer.")),
                 qPrintable(dialogs.shown[0].text));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        const QString pdf = job_pdf(before_job, job);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF of job %1 in %2").arg(job, pdf_folder())));
        qInfo("dialog job PDF: %s", qPrintable(pdf));
        const QImage page = rasterise(pdf, m_dir.filePath(QStringLiteral("dialog")));
        // Letter size at one pixel per point. A failed conversion ends here too, because a null
        // image has another size.
        QCOMPARE(page.size(), QSize(612, 792));

        // Where the form put each filled input, in points, shifted by the offsets.
        QList<FieldBox> boxes;
        QStringList ids = typed.keys();
        ids << QStringLiteral("page1_0_3_patients_sex_f");
        for (const QString& id : ids) {
            QGraphicsProxyWidget* proxy = f.widget(id)->graphicsProxyWidget();
            QVERIFY(proxy);
            const QRectF scene(proxy->scenePos(), QSizeF(f.widget(id)->size()));
            // Scene pixels are divided by 2.5 before the offset in points is added. The service
            // date at 37, 1345 with 170 by 29 pixels becomes 26.8, 532 with 68 by 11.6 points.
            boxes.append({id, QRectF(scene.topLeft() / 2.5 + offset, scene.size() / 2.5)});
        }
        const InkReport report = measure(page, boxes);
        log_report("dialog job", boxes, report);
        int inside = 0;
        for (const FieldBox& box : boxes) {
            // Eight dark pixels are enough to show that something was printed in the field; the
            // text itself is not read.
            QVERIFY2(report.inside.value(box.id) >= 8, qPrintable(box.id + QStringLiteral(" has no ink")));
            inside += report.inside.value(box.id);
        }
        // Integer division allows one stray pixel per full hundred inside: 950 pixels of ink
        // permit 9 outside.
        QVERIFY2(report.outside <= inside / 100, qPrintable(QStringLiteral("%1 dark pixels outside the fields").arg(report.outside)));
    }

    void offsets_are_kept_per_printer_and_an_unreadable_print_category_loses_nothing()
    {
        QTemporaryDir settings_dir;
        {
            // The inner scope closes the file, so its content is on disk before Settings reads the
            // folder.
            QFile file(settings_dir.filePath(QStringLiteral("settings.json")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The print category is a string where an object belongs. Saving offsets has to work
            // all the same and must leave the practice category as it was.
            file.write(R"({"practice": {"name": "Maple Clinic"}, "print": "not an object"})");
        }
        Settings settings(settings_dir.path());
        ScriptedDialogs dialogs;
        PrintDialog dialog(nullptr, Json::object(), {}, nullptr, &settings, QString());
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        // The unreadable category counts as nothing saved, so both offsets start at 0.
        QCOMPARE(dialog.offsets(), QPointF(0, 0));
        dialog.x_offset()->setValue(10);
        dialog.y_offset()->setValue(-5);
        QTest::mouseClick(dialog.save_settings_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Settings Saved"));
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf2"));
        QCOMPARE(dialog.offsets(), QPointF(0, 0)); // never saved for this printer
        // Saved under the second printer, which must not touch the 10 and -5 of the first.
        dialog.x_offset()->setValue(-300);
        dialog.y_offset()->setValue(300);
        QTest::mouseClick(dialog.save_settings_button(), Qt::LeftButton);
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        // Choosing a printer replaces the values in the spin boxes with those saved for it.
        QCOMPARE(dialog.offsets(), QPointF(10, -5));
        dialog.x_offset()->setValue(99); // changed, not saved: this dialog only

        // A second Settings on the same folder sees what reached the disk, not what the first
        // object holds in memory.
        Settings reread(settings_dir.path());
        QCOMPARE(reread.get("practice", "name", ""), Json("Maple Clinic"));
        PrintDialog again(nullptr, Json::object(), {}, nullptr, &reread, QString());
        again.printer_list()->setCurrentText(QStringLiteral("vpdf2"));
        QCOMPARE(again.offsets(), QPointF(-300, 300));
        again.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        // The 99 was never saved, so the stored 10 is back.
        QCOMPARE(again.offsets(), QPointF(10, -5));
    }

    void a_printer_removed_after_the_dialog_opened_cannot_start_the_job()
    {
        // Adds a queue for this test alone, before the dialog is built, so that the dialog can
        // list it.
        QVERIFY(run_lpadmin({QStringLiteral("-p"), QStringLiteral("vgone"), QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("cups-pdf:/"), QStringLiteral("-m"),
                             QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd")}));
        ScriptedDialogs dialogs;
        const Json values = {{kBox2.toStdString(), "DOE, JANE"}};
        PrintDialog dialog(nullptr, values, {}, nullptr, nullptr, job_name("gone"));
        dialog.printer_list()->setCurrentText(QStringLiteral("vgone"));
        // A combo box that is not editable ignores a text it does not have, so this makes sure the
        // queue was really listed and chosen.
        QCOMPARE(dialog.printer_list()->currentText(), QStringLiteral("vgone"));
        // Removed while the dialog still shows it, which leaves the dialog with a name the daemon
        // no longer knows.
        QVERIFY(run_lpadmin({QStringLiteral("-x"), QStringLiteral("vgone")}));
        QTest::mouseClick(dialog.print_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Could not start print job."));
        // A job that did not start must not close the dialog as accepted.
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    // veradesk-cli print sends a stored claim's layer at the form table's positions.
    void command_line_prints_a_stored_claim()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        const QString job = job_name("cli");
        {
            // The store goes out of scope before the command line program opens the same folder.
            Database store(data);
            // The claim's name becomes the title of the print job, which is how the PDF is found
            // later.
            store.add_record(Json{{"id", "record_cli000000001"},
                                  {"name", job.toStdString()},
                                  {"templateId", "template_x"},
                                  {"data",
                                   {{kBox2.toStdString(), "DOE, JANE"},
                                    {"page1_0_33a_npi", "1234567893"},
                                    {"page1_0_1_medicare", "X"}}}});
        }
        const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../veradesk-cli");
        QProcess process;
        // The copy includes CUPS_SERVER from initTestCase, so the program prints to the private
        // daemon too.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path()); // its own settings: no saved offsets
        process.setProcessEnvironment(env);
        const PdfFolderState before_job = pdf_folder_state();
        process.start(cli, {QStringLiteral("print"), QStringLiteral("--data"), data, QStringLiteral("--printer"),
                            QStringLiteral("vpdf"), QStringLiteral("record_cli000000001")});
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == 0, qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        // The X of the check box counts as a field, which makes three.
        QVERIFY2(out.contains(QStringLiteral("record_cli000000001: sent 3 fields to vpdf (offsets X 0, Y 0 pts)")),
                 qPrintable(out));

        const QString pdf = job_pdf(before_job, job);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF of job %1").arg(job)));
        qInfo("cli job PDF: %s", qPrintable(pdf));
        const QImage page = rasterise(pdf, m_dir.filePath(QStringLiteral("cli")));
        QList<FieldBox> boxes;
        for (const char* id : {"page1_0_2_patient_s_name_last_first_middle_initial", "page1_0_33a_npi", "page1_0_1_medicare"}) {
            // These positions are already in points, and the offsets are 0, so neither scaling nor
            // shifting is needed here.
            const auto at = PrintFieldMap::fallback(id);
            QVERIFY(at);
            boxes.append({QString::fromLatin1(id), QRectF(at->x, at->y, at->width, at->height)});
        }
        const InkReport report = measure(page, boxes);
        log_report("cli job", boxes, report);
        for (const FieldBox& box : boxes)
            QVERIFY2(report.inside.value(box.id) >= 8, qPrintable(box.id + QStringLiteral(" has no ink")));
        // A fixed limit of five stray pixels, not a share of the ink as in the dialog test.
        QVERIFY(report.outside <= 5);

        // The same claim sent to a queue that does not exist must end with exit code 1 and say so
        // on the error output.
        QProcess missing;
        missing.setProcessEnvironment(env);
        missing.start(cli, {QStringLiteral("print"), QStringLiteral("--data"), data, QStringLiteral("--printer"),
                            QStringLiteral("no-such-queue"), QStringLiteral("record_cli000000001")});
        QVERIFY(missing.waitForFinished(60000));
        QCOMPARE(missing.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(missing.readAllStandardError()).contains(QStringLiteral("no printer named")));
    }
};

REGISTER_WIDGET_TEST(PrintCupsTest)
#include "PrintCupsTest.moc"
