// Prints through a real CUPS queue: a private daemon of the test's own (configuration, spool and
// socket in a temporary folder) with PDF queues. Each job's PDF is rasterised and the ink is
// looked for where the fields are, shifted by the offsets.

#include "widgets/form/PrintDialog.h"
#include "FormViewFixture.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"

#include "print/FieldCells.h"
#include "print/PrintFieldMap.h"
#include "print/PrinterOffsets.h"
#include "printing/TextLayerPrinter.h"
#include "records/ClaimPrintMark.h"
#include "store/Settings.h"
#include "widgets/browser/ClaimsTable.h"
#include "widgets/browser/DatabaseView.h"
#include "widgets/main/MainWindow.h"

#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

// Runs print jobs from the print dialog, the command line tool and the claims browser through a
// private CUPS daemon, and checks the PDFs that come out. initTestCase starts the daemon and
// points CUPS_SERVER at it, which has to happen before anything asks for printers. A printing test
// notes the state of the PDF folder, sends its job, waits for a new PDF with the job's name, turns
// a page into a 72 dpi image and counts dark pixels in the expected boxes. Boxes are in points,
// which at that resolution are also pixels. cleanupTestCase deletes the collected PDFs and stops
// the daemon.
struct FieldBox {
    QString id;
    QRectF rect; // points, offsets applied
};

// cups-pdf writes into the PDF folder of the job's user, as the password database has it.
QString pdf_folder()
{
    // Asked of the password database and not of HOME, because the command line tests give their
    // child process another HOME while the PDFs still land in the real user's folder.
    const passwd* user = getpwuid(getuid());
    return QString::fromLocal8Bit(user ? user->pw_dir : "/") + QStringLiteral("/PDF");
}

// The PDFs of the folder and when each was last written, taken before a job is sent.
using PdfFolderState = QMap<QString, QDateTime>;

// Keys are absolute paths, the same form wait_for_job_pdf looks up. A folder that does not exist
// yet lists as empty, so the first PDF written there counts as new.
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
    // Polls about every 200 ms until the timeout. Running out of time gives a null string, which
    // callers test with isEmpty().
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        // Newest first, so when several files start with the job's name the latest one is looked
        // at before the older ones.
        for (const QFileInfo& file : QDir(pdf_folder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time)) {
            if (!file.fileName().startsWith(job))
                continue;
            const auto known = before.constFind(file.absoluteFilePath());
            // A path absent from the earlier state is a new file. A path that was there counts
            // only with a later time than the one noted, so a PDF left by an earlier job is passed
            // over even if its name matches.
            const bool written_since = known == before.constEnd() || file.lastModified() > known.value();
            // A file just created may still be empty; it is skipped here and looked at again on
            // the next round.
            if (written_since && file.size() > 0) {
                QTest::qWait(500); // let cups-pdf finish the file
                return file.absoluteFilePath();
            }
        }
        QTest::qWait(200);
    }
    return QString();
}

QImage rasterise(const QString& pdf, const QString& prefix, int page = 1)
{
    QProcess tool;
    // First and last page are the same number, so a single page is drawn. -singlefile keeps the
    // page number out of the output name; without it the file would not be found under prefix +
    // ".png" below.
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                            QStringLiteral("-png"), QStringLiteral("-f"), QString::number(page),
                                            QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                                            pdf, prefix});
    // waitForFinished is also false when pdftoppm could not be started, so a missing tool ends
    // here too. The null image has size 0 x 0: measure then finds no ink and the callers' checks
    // fail.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The pages of a job's PDF; cups-pdf may still be writing a long job when the file appears, so
// the count is asked for again until the file reads whole (-1 when it never does).
int page_count(const QString& pdf)
{
    QElapsedTimer clock;
    clock.start();
    // The limit is looked at between tries, so a try already running is allowed to end.
    while (clock.elapsed() < 30000) {
        QProcess tool;
        tool.start(QStringLiteral("pdfinfo"), {pdf});
        // A file that is not complete yet can make pdfinfo fail or leave out the page line. Both
        // cases fall through to the wait and another try.
        if (tool.waitForFinished(60000) && tool.exitCode() == 0) {
            // Reads the count from a line such as "Pages:          3", where the captured group is
            // "3".
            const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                                      .match(QString::fromLocal8Bit(tool.readAllStandardOutput()));
            if (pages.hasMatch())
                return pages.captured(1).toInt();
        }
        QTest::qWait(300);
    }
    return -1;
}

// Grey runs from 0 for black to 255 for white. With the limit at 160 the pale rim that
// anti-aliasing leaves around a glyph counts as paper, and its darker pixels count as ink. The
// position must lie within the image.
bool is_dark(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 160;
}

// Ink per field rectangle (grown by one point for anti-aliasing), the ink outside all of them,
// and the ink's bounding box per field, for the log.
struct InkReport {
    QMap<QString, int> inside;
    // Fields without ink have no entry in either map. Reading them with value() gives 0 pixels and
    // a null rectangle, which the log shows as x 0..-1.
    QMap<QString, QRect> bounds;
    int outside = 0;
};

// Visits each pixel once and credits a dark one either to one box or to outside, so the counts add
// up to the page's dark pixels. A null image has no rows and gives an empty report.
InkReport measure(const QImage& page, const QList<FieldBox>& boxes)
{
    InkReport report;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!is_dark(page, x, y))
                continue;
            bool counted = false;
            for (const FieldBox& box : boxes) {
                // Tests the pixel's centre, not its corner. A box from x 100 to 120 grows to
                // 99..121, so pixels 99 (centre 99.5) to 120 (centre 120.5) belong to it and pixel
                // 121 does not.
                if (box.rect.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5))) {
                    ++report.inside[box.id];
                    // Uniting with a null rectangle gives the other one, so the first dark pixel
                    // starts the bounds and later ones stretch them.
                    report.bounds[box.id] |= QRect(x, y, 1, 1);
                    counted = true;
                    // The first matching box takes the pixel. Grown boxes of neighbours can
                    // overlap, and without this stop the shared ink would be counted twice.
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
        const QRect ink = report.bounds.value(box.id);
        qInfo("%s %s: field x %.1f y %.1f w %.1f h %.1f; ink %d px, x %d..%d, y %d..%d", what, qPrintable(box.id),
              box.rect.x(), box.rect.y(), box.rect.width(), box.rect.height(), report.inside.value(box.id),
              ink.left(), ink.right(), ink.top(), ink.bottom());
    }
    qInfo("%s: dark pixels outside the fields: %d", what, report.outside);
}

} // namespace

// Qt Test runs initTestCase before the other slots and cleanupTestCase after them. If initTestCase
// fails the tests are not run, but the cleanup still is, so it has to cope with a daemon that
// never started.
class PrintCupsTest final : public QObject {
    Q_OBJECT
private:
    // Holds the daemon's files and the page images. It is removed with this object, after
    // cleanupTestCase has waited for the daemon to end.
    QTemporaryDir m_dir;
    // 0 means no daemon is known. The cleanup must not signal in that case, because kill with
    // process id 0 goes to the caller's whole process group.
    qint64 m_pid = 0;
    QStringList m_outputs; // job PDFs this test made, removed at the end

    // The process id keeps runs apart in the shared PDF folder, for example
    // "veradesk-printtest-4711-dialog". wait_for_job_pdf looks for this text at the start of the
    // file name, so within a run each job needs its own ending.
    static QString job_name(const char* what)
    {
        return QStringLiteral("veradesk-printtest-%1-%2").arg(QCoreApplication::applicationPid()).arg(what);
    }

    // Notes the PDF for removal as soon as it is found, so it is deleted at the end even when a
    // later check of the same test fails.
    QString job_pdf(const PdfFolderState& before, const QString& job)
    {
        const QString path = wait_for_job_pdf(before, job);
        if (!path.isEmpty())
            m_outputs << path;
        return path;
    }

    // The child process inherits CUPS_SERVER, so the change goes to the private daemon. Called
    // before initTestCase has set that variable, it would address the user's usual CUPS server
    // instead.
    static bool run_lpadmin(const QStringList& arguments)
    {
        QProcess tool;
        // /usr/sbin is often not in an ordinary user's PATH, so the full path is tried before the
        // bare name.
        tool.start(QFileInfo::exists(QStringLiteral("/usr/sbin/lpadmin")) ? QStringLiteral("/usr/sbin/lpadmin")
                                                                          : QStringLiteral("lpadmin"),
                   arguments);
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_dir.isValid(), "no temporary folder for the private CUPS daemon");
        QProcess start;
        start.start(QStringLiteral("bash"), {QStringLiteral(VERADESK_FIXTURES "/../cups/private_cups.sh"),
                                             QStringLiteral("start"), m_dir.filePath(QStringLiteral("cups"))});
        // The exit code has a meaning only if the script finished, hence the order of the test
        // below. Both streams are read first so that a failure can show what the script reported.
        const bool finished = start.waitForFinished(60000);
        const QString out = QString::fromLocal8Bit(start.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(start.readAllStandardError()).trimmed();
        if (!finished || start.exitCode() != 0)
            QFAIL(qPrintable(QStringLiteral("the private CUPS daemon could not start: ") +
                             (err.isEmpty() ? QStringLiteral("the start script did not finish") : err)));
        QString socket;
        // The script reports one value per line: "PID 4711" gives 4711 after the first 4
        // characters, and "SOCKET " is cut off after 7. The process id goes straight into m_pid,
        // so the cleanup can stop the daemon even if the socket line is missing and the next check
        // fails.
        for (const QString& line : out.split('\n')) {
            if (line.startsWith(QStringLiteral("PID ")))
                m_pid = line.mid(4).toLongLong();
            if (line.startsWith(QStringLiteral("SOCKET ")))
                socket = line.mid(7);
        }
        QVERIFY2(m_pid > 0 && !socket.isEmpty(), qPrintable(QStringLiteral("unexpected start output: ") + out));
        // Before anything asks for printers: libcups keeps the server it first used.
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        // An empty dialog, with nothing to print and no settings, is enough to read the printer
        // list. findText gives -1 for a name that is not there.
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
            // Signal 0 delivers nothing and just asks whether the process exists. The wait ends
            // after 10 seconds at the latest, so a daemon that ignores SIGTERM cannot hang the
            // run.
            while (::kill(pid_t(m_pid), 0) == 0 && clock.elapsed() < 10000) {
                QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
                // A process that has ended but was not reaped still answers signal 0. Its stat
                // line then reads like "4711 (cupsd) Z 1 ...", with the state right after the
                // command name in parentheses.
                if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "))
                    break; // ended; only its reaping is left to its parent
                QTest::qWait(100);
            }
        }
    }

    void prints_the_text_layer_into_the_fields_shifted_by_the_offsets()
    {
        FormViewFixture f;
        f.view->load_form(PDFFormView::blank_patient());
        // Six text values, among them letters outside ASCII and an address with repeated and
        // trailing spaces. Together with the box ticked below they make the 7 fields the dialog
        // has to report.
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
        sex_f->setChecked(true);

        // In place before the click, so the message the print raises is recorded in shown and can
        // be compared.
        ScriptedDialogs dialogs;
        const QString job = job_name("dialog");
        // The values come from the form's widgets and their scene here; the Json stays empty. The
        // test with the removed printer goes the other way and passes just Json.
        PrintDialog dialog(nullptr, Json::object(), f.view->field_widgets(), f.view->scene(), f.settings.get(), job);
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        // The two directions differ in size and sign, so swapped axes or a wrong sign would put
        // the ink outside the expected boxes. A positive x moves right and a negative y moves up.
        const QPointF offset(12, -6);
        dialog.x_offset()->setValue(int(offset.x()));
        dialog.y_offset()->setValue(int(offset.y()));
        // Has to be taken before the click: a PDF finished before the snapshot would look like an
        // old file and the wait would run out.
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
        // The page must come out at full Letter size. If it were scaled to fit, the positions
        // compared below would no longer be points on the form.
        QCOMPARE(page.size(), QSize(612, 792));

        // Where the form put each filled input, in points, shifted by the offsets.
        QList<FieldBox> boxes;
        QStringList ids = typed.keys();
        ids << QStringLiteral("page1_0_3_patients_sex_f");
        for (const QString& id : ids) {
            QGraphicsProxyWidget* proxy = f.widget(id)->graphicsProxyWidget();
            QVERIFY(proxy);
            const QRectF scene(proxy->scenePos(), QSizeF(f.widget(id)->size()));
            // The scene has 2.5 units to the point. An input at scene x 250 lies at 100 points,
            // and with the offset of 12 its ink is expected from 112. The offset is already in
            // points, so it is added after the division.
            boxes.append({id, QRectF(scene.topLeft() / 2.5 + offset, scene.size() / 2.5)});
        }
        const InkReport report = measure(page, boxes);
        log_report("dialog job", boxes, report);
        int inside = 0;
        for (const FieldBox& box : boxes) {
            // A low bar of 8 pixels: it shows that something was printed in the field, not that
            // the text is right.
            QVERIFY2(report.inside.value(box.id) >= 8, qPrintable(box.id + QStringLiteral(" has no ink")));
            inside += report.inside.value(box.id);
        }
        // Allows stray ink of up to one per cent of the ink inside. The division is
        // whole-numbered: 950 pixels inside allow 9 outside, and fewer than 100 allow none.
        QVERIFY2(report.outside <= inside / 100, qPrintable(QStringLiteral("%1 dark pixels outside the fields").arg(report.outside)));
    }

    void offsets_are_kept_per_printer_and_an_unreadable_print_category_loses_nothing()
    {
        QTemporaryDir settings_dir;
        {
            QFile file(settings_dir.filePath(QStringLiteral("settings.json")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The print category is a string where an object is expected, next to a valid practice
            // category. Reading offsets has to fall back to 0, 0, and saving new ones must leave
            // the practice name in the file.
            file.write(R"({"practice": {"name": "Maple Clinic"}, "print": "not an object"})");
        }
        Settings settings(settings_dir.path());
        ScriptedDialogs dialogs;
        PrintDialog dialog(nullptr, Json::object(), {}, nullptr, &settings, QString());
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        QCOMPARE(dialog.offsets(), QPointF(0, 0));
        dialog.x_offset()->setValue(10);
        dialog.y_offset()->setValue(-5);
        // Saves for the printer chosen at this moment, so the printer has to be selected and its
        // offsets set before the click.
        QTest::mouseClick(dialog.save_settings_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Settings Saved"));
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf2"));
        QCOMPARE(dialog.offsets(), QPointF(0, 0)); // never saved for this printer
        // Large values with both signs. The spin boxes have to accept them, since a spin box
        // clamps to its range and the comparison with -300, 300 below would fail.
        dialog.x_offset()->setValue(-300);
        dialog.y_offset()->setValue(300);
        QTest::mouseClick(dialog.save_settings_button(), Qt::LeftButton);
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        QCOMPARE(dialog.offsets(), QPointF(10, -5));
        dialog.x_offset()->setValue(99); // changed, not saved: this dialog only

        // A second Settings object on the same folder sees what was written to disk, not what the
        // first one holds in memory. The unsaved 99 must therefore be gone and 10 come back.
        Settings reread(settings_dir.path());
        QCOMPARE(reread.get("practice", "name", ""), Json("Maple Clinic"));
        PrintDialog again(nullptr, Json::object(), {}, nullptr, &reread, QString());
        again.printer_list()->setCurrentText(QStringLiteral("vpdf2"));
        QCOMPARE(again.offsets(), QPointF(-300, 300));
        again.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        QCOMPARE(again.offsets(), QPointF(10, -5));
    }

    void a_printer_removed_after_the_dialog_opened_cannot_start_the_job()
    {
        // The queue has to exist before the dialog is built so that it can be chosen there. It is
        // a queue of its own because removing vpdf would break the other tests.
        QVERIFY(run_lpadmin({QStringLiteral("-p"), QStringLiteral("vgone"), QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("cups-pdf:/"), QStringLiteral("-m"),
                             QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd")}));
        ScriptedDialogs dialogs;
        const Json values = {{kBox2.toStdString(), "DOE, JANE"}};
        PrintDialog dialog(nullptr, values, {}, nullptr, nullptr, job_name("gone"));
        dialog.printer_list()->setCurrentText(QStringLiteral("vgone"));
        // setCurrentText leaves a non-editable list as it was when the text is missing. Without
        // this check the job could go to another printer and the test would fail for a misleading
        // reason.
        QCOMPARE(dialog.printer_list()->currentText(), QStringLiteral("vgone"));
        // Removed while the dialog still shows it, so the failure can come only when the job is
        // started. The dialog must then report the error and not close as accepted.
        QVERIFY(run_lpadmin({QStringLiteral("-x"), QStringLiteral("vgone")}));
        QTest::mouseClick(dialog.print_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Could not start print job."));
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    // veradesk-cli print sends a stored claim's layer at the form table's positions.
    void command_line_prints_a_stored_claim()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        // Used as the claim's name below. The PDF is later looked for under this text, so the tool
        // has to title the job after the claim.
        const QString job = job_name("cli");
        {
            // The store lives in its own block, so it is closed before the tool opens the same
            // folder from another process.
            Database store(data);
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
        // Starts from the current environment because it carries CUPS_SERVER; an empty one would
        // lose the way to the private daemon. HOME alone is replaced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path()); // its own settings: no saved offsets
        process.setProcessEnvironment(env);
        const PdfFolderState before_job = pdf_folder_state();
        process.start(cli, {QStringLiteral("print"), QStringLiteral("--data"), data, QStringLiteral("--printer"),
                            QStringLiteral("vpdf"), QStringLiteral("record_cli000000001")});
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == 0, qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        QVERIFY2(out.contains(QStringLiteral("sent 1 form (3 fields) to vpdf as one job (offsets X 0, Y 0 pts): "
                                             "record_cli000000001")),
                 qPrintable(out));

        const QString pdf = job_pdf(before_job, job);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF of job %1").arg(job)));
        qInfo("cli job PDF: %s", qPrintable(pdf));
        const QImage page = rasterise(pdf, m_dir.filePath(QStringLiteral("cli")));
        QList<FieldBox> boxes;
        for (const char* id : {"page1_0_2_patient_s_name_last_first_middle_initial", "page1_0_33a_npi", "page1_0_1_medicare"}) {
            // No form is on screen in this test, so the expected places come from the table of
            // positions. They are already in points and need no division, and with offsets of 0 no
            // shift either.
            const auto at = PrintFieldMap::fallback(id);
            QVERIFY(at);
            boxes.append({QString::fromLatin1(id), QRectF(at->x, at->y, at->width, at->height)});
        }
        const InkReport report = measure(page, boxes);
        log_report("cli job", boxes, report);
        for (const FieldBox& box : boxes)
            QVERIFY2(report.inside.value(box.id) >= 8, qPrintable(box.id + QStringLiteral(" has no ink")));
        // A fixed allowance of 5 pixels, where the dialog test uses a share of the ink inside.
        QVERIFY(report.outside <= 5);

        // The same claim sent to a queue that does not exist. The tool has to end with exit code 1
        // and name the reason on its error stream.
        QProcess missing;
        missing.setProcessEnvironment(env);
        missing.start(cli, {QStringLiteral("print"), QStringLiteral("--data"), data, QStringLiteral("--printer"),
                            QStringLiteral("no-such-queue"), QStringLiteral("record_cli000000001")});
        QVERIFY(missing.waitForFinished(60000));
        QCOMPARE(missing.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(missing.readAllStandardError()).contains(QStringLiteral("no printer named")));
    }

    // Every 24A date prints MM, DD and YY each in its own cell of the red form, whatever spelling
    // the claim holds (the squeezed print wrote "12 15 26" from the From cell's left edge: DD and
    // YY empty, the year on the MM|DD divider), as do the birth dates with their four-digit year.
    void printed_dates_sit_in_their_cells()
    {
        FormViewFixture f;
        f.view->load_form(PDFFormView::blank_patient());
        const QStringList spellings = {QStringLiteral("   12     15     26"), QStringLiteral("12/15/26"),
                                       QStringLiteral("12/15/2026"),         QStringLiteral("121526"),
                                       QStringLiteral("12152026"),           QStringLiteral("12 15 26")};
        QStringList dated;
        for (int line = 1; line <= 6; ++line) {
            for (const char* end : {"from", "to"}) {
                const QString id = QStringLiteral("page1_0_24a_%1_dates_of_service_%2_mm_dd_yy").arg(line).arg(end);
                QLineEdit* input = f.input(id);
                QVERIFY2(input, qPrintable(id));
                input->setText(spellings[line - 1]);
                dated << id;
            }
        }
        for (const char* id : {"page1_0_3_patients_birth_date_mm_dd_ccyy", "page1_0_11a_insureds_date_of_birth_mm_dd_ccyy"}) {
            f.input(QLatin1String(id))->setText(QStringLiteral("03/07/1985"));
            dated << QLatin1String(id);
        }
        // Not a date, but it has cells of its own and goes through the same checks: ink in each
        // cell and none beyond.
        f.input(QStringLiteral("page1_0_5_patients_phone_area_code"))->setText(QStringLiteral("(305)"));
        dated << QStringLiteral("page1_0_5_patients_phone_area_code");

        ScriptedDialogs dialogs;
        const QString job = job_name("cells");
        PrintDialog dialog(nullptr, Json::object(), f.view->field_widgets(), f.view->scene(), f.settings.get(), job);
        dialog.printer_list()->setCurrentText(QStringLiteral("vpdf"));
        const QPointF offset(5, -4);
        dialog.x_offset()->setValue(int(offset.x()));
        dialog.y_offset()->setValue(int(offset.y()));
        const PdfFolderState before_job = pdf_folder_state();
        QTest::mouseClick(dialog.print_button(), Qt::LeftButton);
        // value(0) gives an empty entry when no message was shown, so the comparison fails instead
        // of reading past the end of the list.
        QCOMPARE(dialogs.shown.value(0).title, QStringLiteral("Printed"));
        const QString pdf = job_pdf(before_job, job);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF of job %1").arg(job)));
        const QImage page = rasterise(pdf, m_dir.filePath(QStringLiteral("cells")));
        QCOMPARE(page.size(), QSize(612, 792));
        // Keeps a copy of the page to look at, since the image in the temporary folder goes away
        // with it.
        if (qEnvironmentVariableIsSet("PRINT_TEST_DUMP"))
            page.save(QStringLiteral("/tmp/print_test_cells.png"));

        QList<FieldBox> cells;
        for (const QString& id : dated) {
            // The cells of one field, in points without offsets. An id without cells would add no
            // boxes and so skip its checks, which is why an empty result fails the test.
            const std::vector<QRectF> rects = FieldCells::cells(id.toStdString());
            QVERIFY2(!rects.empty(), qPrintable(id));
            // The number makes each cell's id unique. InkReport keys by id, so cells sharing one
            // would add up their ink and an empty cell could hide behind a full one.
            for (size_t i = 0; i < rects.size(); ++i)
                cells.append({QStringLiteral("%1 cell %2").arg(id).arg(i + 1), rects[i].translated(offset)});
        }
        const InkReport report = measure(page, cells);
        log_report("cells job", cells, report);
        for (const FieldBox& cell : cells) {
            // Two digits at 8 points leave a few dozen dark pixels at 72 dpi; none is a cell left empty.
            QVERIFY2(report.inside.value(cell.id) >= 6, qPrintable(cell.id + QStringLiteral(" has no ink")));
            // Centred in the cell: clear of both its dividers.
            const QRect ink = report.bounds.value(cell.id);
            // Stricter than measure, which accepts ink one point beyond the cell. Where cells of
            // 30..50 and 50..70 adjoin, a dark pixel at 50 has its centre at 50.5 and is credited
            // to the first cell, if that is listed first. Its right edge is then 50, which is not
            // below 50, and the check fails.
            QVERIFY2(ink.left() > cell.rect.left() && ink.right() < cell.rect.right(),
                     qPrintable(QStringLiteral("%1: ink x %2..%3 touches the cell %4..%5")
                                    .arg(cell.id)
                                    .arg(ink.left())
                                    .arg(ink.right())
                                    .arg(cell.rect.left())
                                    .arg(cell.rect.right())));
        }
        QVERIFY2(report.outside == 0, qPrintable(QStringLiteral("%1 dark pixels outside the cells").arg(report.outside)));
    }

    // Several ids: one job, a form per claim in the order given, at the printer's saved offsets;
    // each claim records when it was printed.
    void command_line_prints_several_claims_as_one_job_in_order()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        // The process id goes into the claim ids because the job's PDF is named after one of them
        // and lands in the folder shared with other runs.
        const QString tag = QStringLiteral("b%1").arg(QCoreApplication::applicationPid());
        QStringList ids;
        {
            Database store(data);
            // Claim k fills service line k only, so a page tells which claim it is.
            for (int k = 1; k <= 3; ++k) {
                const QString id = QStringLiteral("record_%1_%2").arg(tag).arg(k);
                const std::string line = std::to_string(k);
                // Two fields per claim, a date and a code, which gives the 6 fields for 3 forms in
                // the tool's message.
                store.add_record(Json{{"id", id.toStdString()},
                                      {"name", id.toStdString()},
                                      {"templateId", "template_x"},
                                      {"data", {{"page1_0_24a_" + line + "_dates_of_service_from_mm_dd_yy", "03/0" + line + "/26"},
                                                {"page1_0_24d_" + line + "_procedures_services_or_supplies_cpt_hcpcs", "99213"}}}});
                ids << id;
            }
        }
        ids = QStringList{ids[2], ids[0], ids[1]}; // the order given, not the stored one
        QMap<QString, Json> changed_at;
        {
            // Read from a newly opened store before the tool runs, so the times are those on disk.
            // They are compared after printing to show that the mark leaves updatedAt alone.
            Database store(data);
            for (const QString& id : ids)
                changed_at[id] = (*store.get_record(id.toStdString())).value("updatedAt", Json());
        }
        {
            // Lies under the HOME given to the tool below, where it reads its settings. The
            // expected message with X 7, Y 3 shows that it found them.
            Settings settings(home.filePath(QStringLiteral(".quillery")));
            settings.set(PrinterOffsets::kCategory, PrinterOffsets::kMember,
                         PrinterOffsets::with(Json(), "vpdf", QPointF(7, 3)));
            QVERIFY(settings.save());
        }
        const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../veradesk-cli");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        process.setProcessEnvironment(env);
        const PdfFolderState before_job = pdf_folder_state();
        process.start(cli, QStringList{QStringLiteral("print"), QStringLiteral("--data"), data, QStringLiteral("--printer"),
                                       QStringLiteral("vpdf")} + ids);
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == 0, qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        QVERIFY2(out.contains(QStringLiteral("sent 3 forms (6 fields) to vpdf as one job (offsets X 7, Y 3 pts)")), qPrintable(out));

        // ids is already in the order given, so ids[0] is claim 3: the job takes the name of the
        // first form in it, not of the first one stored.
        const QString pdf = job_pdf(before_job, ids[0]);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF of job %1").arg(ids[0])));
        QCOMPARE(page_count(pdf), 3); // one job holding all three forms
        for (int p = 1; p <= 3; ++p) {
            const QImage page = rasterise(pdf, m_dir.filePath(QStringLiteral("batch%1").arg(p)), p);
            // The claim's number is the last digit of its id, which holds for up to 9 claims. Page
            // 1 has to show claim 3, page 2 claim 1 and page 3 claim 2.
            const int claim = ids[p - 1].right(1).toInt();
            for (int line = 1; line <= 3; ++line) {
                const auto at = PrintFieldMap::fallback(
                    QStringLiteral("page1_0_24d_%1_procedures_services_or_supplies_cpt_hcpcs").arg(line).toStdString());
                QVERIFY(at);
                // Moved by the saved offsets of 7 and 3. Each page is measured at all three lines:
                // the claim's own must have ink and the other two none, so a wrong order or two
                // claims on one page both fail.
                const QList<FieldBox> box = {{QStringLiteral("cpt"), QRectF(at->x, at->y, at->width, at->height).translated(7, 3)}};
                const int ink = measure(page, box).inside.value(QStringLiteral("cpt"));
                if (line == claim)
                    QVERIFY2(ink >= 8, qPrintable(QStringLiteral("page %1 lacks claim %2's line").arg(p).arg(claim)));
                else
                    QVERIFY2(ink == 0, qPrintable(QStringLiteral("page %1 shows line %2").arg(p).arg(line)));
            }
        }
        // Opened after the tool has ended, so it reads what that process wrote to the store.
        Database reread(data);
        for (const QString& id : ids) {
            const std::optional<Json> claim = reread.get_record(id.toStdString());
            QVERIFY(claim);
            QVERIFY2(ClaimPrintMark::is_printed(*claim), qPrintable(id));
            QCOMPARE((*claim)["updatedAt"], changed_at.value(id)); // printing is no edit of the claim
        }
    }

    // The browser's "Print Selected": the chosen claims, in the order chosen, as one job; the
    // rows then show the printed mark.
    void browser_prints_the_chosen_claims_as_one_job()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir home;
        Database store(home.filePath(QStringLiteral("data")));
        Settings settings(home.filePath(QStringLiteral("settings")));
        const Json patient = store.add_template(Json{{"name", "Doe, Jane"}, {"pdfPath", "CMS1500_form.pdf"}}).value;
        const QString tag = QStringLiteral("w%1").arg(QCoreApplication::applicationPid());
        QStringList ids;
        // The claims hang on the template through templateId and carry different creation days.
        // The selection check below relies on row 0 being the first claim and row 1 the second.
        for (int k = 1; k <= 2; ++k) {
            const QString id = QStringLiteral("record_%1_%2").arg(tag).arg(k);
            store.add_record(Json{{"id", id.toStdString()},
                                  {"name", id.toStdString()},
                                  {"templateId", patient["id"]},
                                  {"createdAt", "2026-03-0" + std::to_string(k) + "T10:00:00"},
                                  {"data", {{"page1_0_2_patient_s_name_last_first_middle_initial", "DOE, JANE"}}}});
            ids << id;
        }
        MainWindow window(&store, &settings, QStringLiteral("Veradesk"));
        DatabaseView* browser = window.database_view();
        // The template is expanded before the refresh, so that its claims are shown in the table
        // looked up next.
        browser->set_expanded_template_id(QString::fromStdString(patient["id"].get<std::string>()));
        browser->refresh();
        auto* table = browser->findChild<QTableWidget*>(QStringLiteral("claimsTable"));
        QVERIFY(table);
        // Chosen second row first, then the first (Ctrl+click).
        table->selectionModel()->select(table->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Select without Clear adds to the selection, as Ctrl+click does. With a clearing flag the
        // second row chosen first would be lost.
        table->selectionModel()->select(table->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(browser->chosen_claim_ids(), (QStringList{ids[1], ids[0]}));
        // The scripted answer is a position in the list of printers, not a name, so it is looked
        // up at run time. It has to be queued before printing starts, since the printer is asked
        // for during print_chosen_claims.
        const int vpdf = TextLayerPrinter::printer_names().indexOf(QStringLiteral("vpdf"));
        QVERIFY(vpdf >= 0);
        dialogs.choices.push_back(vpdf);
        const PdfFolderState before_job = pdf_folder_state();
        browser->print_chosen_claims();
        // Keeps the event loop running while it waits, so the message may also arrive after
        // print_chosen_claims has returned. The text is read only once it is there.
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Printed"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Sent 2 forms to vpdf as one job."));
        const QString pdf = job_pdf(before_job, ids[1]); // named after the first claim chosen
        QVERIFY2(!pdf.isEmpty(), "no PDF of the browser's job");
        QCOMPARE(page_count(pdf), 2);
        for (const QString& id : ids)
            QVERIFY(ClaimPrintMark::is_printed(*store.get_record(id.toStdString())));
        // Looked up again because the view may have replaced its table while showing the marks;
        // the earlier pointer must not be used after the job.
        table = browser->findChild<QTableWidget*>(QStringLiteral("claimsTable"));
        QVERIFY(table);
        for (int r = 0; r < table->rowCount(); ++r)
            QCOMPARE(table->item(r, ClaimsTable::kColMarks)->text(), QStringLiteral("P"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc code has to be included here,
// after the class.
REGISTER_WIDGET_TEST(PrintCupsTest)
#include "PrintCupsTest.moc"
