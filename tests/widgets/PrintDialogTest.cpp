#include "widgets/form/PrintDialog.h"
#include "FormViewFixture.h"
#include "ScriptedDialogs.h"
#include "core/PdfText.h"
#include "WidgetTestRegistry.h"

#include "print/TextLayer.h"
#include "widgets/common/UserFolders.h"
#include "widgets/main/MainWindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

const QString kDosFrom = QStringLiteral("page1_0_24a_1_dates_of_service_from_mm_dd_yy");

// Counts pixels with a grey value of 0 to 127. The area is cut to the image first, so one that
// lies wholly outside gives 0, the same answer as a blank area; tests that expect 0 need a
// separate check that ink exists somewhere.
int dark_pixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

// Turns a rectangle in page points into whole pixels, rounding outwards so that partly covered
// edge pixels count. At 0.75, (22, 128, 199 by 14) becomes (16.5, 96, 149.25 by 10.5) and then
// pixels 16 to 165 across and 96 to 106 down.
QRect scaled(QRectF points, double scale)
{
    return QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect();
}

// The first page of a PDF as a grey picture at the given resolution (pdftoppm).
QImage rasterise(const QString& pdf, int dpi, const QString& prefix)
{
    QProcess tool;
    // With -singlefile the tool writes exactly prefix.png, without a page number in the name,
    // which is the path loaded below.
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    // A tool that is not installed, runs over a minute or reports an error gives a null image,
    // which the caller notices as a wrong picture size.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QImage();
    return QImage(prefix + ".png").convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared, so a helper added under that
// label would be run as one too. The tests build their own objects and share nothing but the
// environment set in initTestCase.
class PrintDialogTest final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this by name once before the other slots, so the variable is in place before a
    // dialog looks for printers. The empty printer list and the failing print job below depend on
    // it.
    void initTestCase()
    {
        // No printers: a CUPS server that is not there.
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/veradesk-print-test/cups.sock"));
    }

    // The form view's "Print" button opens the dialog for the claim on screen.
    void print_button_opens_the_dialog_for_the_form()
    {
        // Declared first so that it is destroyed last: the window, settings and database are gone
        // before their directory is removed.
        QTemporaryDir dir;
        Database db(dir.filePath(QStringLiteral("data")));
        Settings settings(dir.filePath(QStringLiteral("settings")));
        MainWindow window(&db, &settings);
        QStringList seen;
        QTimer watcher;
        // The dialog is modal, so the mouse click below does not return until it closes. The timer
        // keeps firing inside the dialog's own event loop, notes the name and rejects the dialog,
        // which lets the click finish.
        connect(&watcher, &QTimer::timeout, [&seen] {
            if (auto* dialog = qobject_cast<PrintDialog*>(QApplication::activeModalWidget())) {
                seen << dialog->name_field()->text();
                dialog->reject();
            }
        });
        watcher.start(20);
        QTest::mouseClick(window.form_view()->print_button(), Qt::LeftButton);
        // Comparing the whole list also proves that the dialog was seen exactly once.
        QCOMPARE(seen, QStringList{QStringLiteral("CMS1500_Claim")});
    }

    void layout_texts_and_start_values()
    {
        FormViewFixture f;
        f.view->load_form(PDFFormView::blank_patient());
        // The dialog gets raw pointers to the fixture's widgets, scene and settings, so the
        // fixture is declared first and outlives it.
        PrintDialog dialog(nullptr, f.view->_get_form_data(), f.view->field_widgets(), f.view->scene(),
                           f.settings.get(), QString());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Print / Save CMS-1500"));
        QCOMPARE(dialog.name_field()->text(), QStringLiteral("CMS1500_Claim"));
        QCOMPARE(dialog.printer_list()->count(), 0);
        for (QSpinBox* box : {dialog.x_offset(), dialog.y_offset()}) {
            QCOMPARE(box->minimum(), -300);
            QCOMPARE(box->maximum(), 300);
            QCOMPARE(box->value(), 0);
            QCOMPARE(box->suffix(), QStringLiteral(" pts"));
        }
        QStringList groups;
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
            groups << group->title();
        // The comparison includes the order, which is the order in which findChildren walks the
        // dialog's children.
        QCOMPARE(groups, (QStringList{QStringLiteral("Text-Only Print  (pre-printed forms)"), QStringLiteral("Save as PDF")}));
        QCOMPARE(dialog.print_button()->text(), QStringLiteral(u"🖨  Print Text Only"));
        QCOMPARE(dialog.save_settings_button()->text(), QStringLiteral(u"💾  Save Settings"));
        QCOMPARE(dialog.save_pdf_button()->text(), QStringLiteral(u"💾  Save as PDF"));
        QVERIFY(!dialog.preview()->pixmap(Qt::ReturnByValue).isNull());
    }

    void no_printer_is_a_job_that_cannot_start_and_the_dialog_stays_open()
    {
        FormViewFixture f;
        f.view->load_form(PDFFormView::blank_patient());
        f.input(kBox2)->setText(QStringLiteral("DOE, JANE"));
        ScriptedDialogs dialogs;
        PrintDialog dialog(nullptr, Json::object(), f.view->field_widgets(), f.view->scene(), f.settings.get(),
                           QStringLiteral("Visit"));
        QTest::mouseClick(dialog.print_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Could not start print job."));
        // The dialog is never shown here, so its result is the sign to look at: it starts as
        // Rejected and turns to Accepted when accept() is called.
        QVERIFY(dialog.result() != QDialog::Accepted);

        QTest::mouseClick(dialog.save_settings_button(), Qt::LeftButton);
        // The list keeps growing over the test, so the second message is at index 1. Saving
        // settings without a printer is reported as an error too.
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].title, QStringLiteral("Error"));
    }

    // The preview is the printed layer over the form page, and moves with the offsets.
    void preview_follows_the_offsets()
    {
        const Json values = {{kBox2.toStdString(), "DOE, JANE"}};
        PrintDialog dialog(nullptr, values, {}, nullptr, nullptr, QString());
        const double s = PrintDialog::kPreviewScale;
        const QRectF name(22, 128, 199, 14);
        const int ink_before = dark_pixels(dialog.preview_image(), scaled(name, s));
        // Makes sure there is ink to follow; otherwise the comparisons after the move could pass
        // as 0 against 0.
        QVERIFY2(ink_before > 10, qPrintable(QString::number(ink_before)));
        dialog.x_offset()->setValue(100);
        // 100 points are 75 pixels and -48 points are -36, so the text lands on the same pixel
        // grid and its dark count can be compared exactly. The box moves from 128–142 down the
        // page to 80–94, clear of its old place.
        dialog.y_offset()->setValue(-48); // whole preview pixels at 0.75 per point
        QCOMPARE(dark_pixels(dialog.preview_image(), scaled(name, s)), 0);
        QCOMPARE(dark_pixels(dialog.preview_image(), scaled(name.translated(100, -48), s)), ink_before);
        // The baseline starts 1 point right of the box's left edge and 2 points above its bottom,
        // here (123, 92).
        QCOMPARE(dialog.text_layer().items().at(0).baseline, QPointF(22 + 100 + 1, 128 - 48 + 14 - 2));
    }

    void save_as_pdf_writes_the_form_with_the_values_as_text_and_opens_it()
    {
        FormViewFixture f;
        f.view->load_form(PDFFormView::blank_patient());
        // Accented Latin and Chinese letters together check that both survive as text that can be
        // extracted again, not merely as shapes.
        f.input(kBox2)->setText(QStringLiteral(u"NUÑEZ, JOSÉ 中文"));
        f.input(QStringLiteral("page1_0_24a_1_dates_of_service_from_mm_dd_yy"))->setText(QStringLiteral("12/15/2026"));
        f.input(QStringLiteral("page1_0_24f_1_charges_dollars"))->setText(QStringLiteral("150"));
        ScriptedDialogs dialogs;
        const QString path = f.data_dir.filePath(QStringLiteral("out.pdf"));
        // The answer the next file prompt will give. It decides where the PDF goes, whatever name
        // the dialog proposes.
        dialogs.files.push_back(path);
        QStringList opened;
        PrintDialog dialog(nullptr, Json::object(), f.view->field_widgets(), f.view->scene(), f.settings.get(),
                           QStringLiteral("Claim"));
        dialog.set_blank_form(f.view->form_pdf_path());
        dialog.set_file_opener([&opened](const QString& file) {
            opened << file;
            return true;
        });
        // Stray spaces and an upper-case ending are deliberate: the proposed name is expected to
        // be trimmed and to end in a single .pdf, giving "Visit March.pdf".
        dialog.name_field()->setText(QStringLiteral("  Visit March.PDF "));
        QTest::mouseClick(dialog.save_pdf_button(), Qt::LeftButton);
        QCOMPARE(dialogs.save_prompts.size(), 1);
        QCOMPARE(dialogs.save_prompts[0].caption, QStringLiteral("Save PDF"));
        QCOMPARE(dialogs.save_prompts[0].proposed, UserFolders::in_documents(QStringLiteral("Visit March.pdf")));
        QCOMPARE(dialogs.save_prompts[0].filter, QStringLiteral("PDF Files (*.pdf)"));
        QCOMPARE(opened, QStringList{path});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialogs.shown.isEmpty());

        // The PDF shows what the screen shows: compare both at 72 dpi.
        const QImage pdf = rasterise(path, 72, f.data_dir.filePath(QStringLiteral("page")));
        // At 72 dpi one pixel is one point, so a Letter page is 612 by 792. This also stops the
        // test if the page could not be rasterised, before the pixel loops and the division by the
        // block count.
        QCOMPARE(pdf.size(), QSize(612, 792));
        QImage scene(pdf.size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it needs a white ground before the scene is
        // painted over it.
        scene.fill(Qt::white);
        QPainter painter(&scene);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        f.view->scene()->render(&painter, QRectF(scene.rect()), f.view->scene()->sceneRect(), Qt::KeepAspectRatio);
        // Painting has to be finished before the image is read and converted.
        painter.end();
        const QImage expected = scene.convertToFormat(QImage::Format_Grayscale8);
        // Compared block by block (12 by 12 pixels), so thin lines sampled a pixel apart still agree.
        const int block = 12;
        // Blocks of 12 divide the page evenly, 51 across and 66 down, so all 3366 are compared and
        // no edge is left out.
        qint64 difference = 0;
        int blocks = 0;
        for (int by = 0; by + block <= pdf.height(); by += block) {
            for (int bx = 0; bx + block <= pdf.width(); bx += block) {
                int a = 0;
                int b = 0;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x) {
                        a += qGray(pdf.pixel(x, y));
                        b += qGray(expected.pixel(x, y));
                    }
                // The greys are summed before subtracting, so a line shifted by a pixel within its
                // block cancels out. The integer division drops small remainders: a summed
                // difference of 143 over 144 pixels counts as 0.
                difference += qAbs(a - b) / (block * block);
                ++blocks;
            }
        }
        const double mean = double(difference) / blocks;
        // Setting this variable, even to nothing, keeps both pictures for inspection. They are
        // written before the check below so that they exist when it fails.
        if (qEnvironmentVariableIsSet("PRINT_TEST_DUMP")) {
            pdf.save(QStringLiteral("/tmp/print_test_pdf.png"));
            expected.save(QStringLiteral("/tmp/print_test_scene.png"));
        }
        qInfo("Save as PDF against the scene: mean grey difference %.2f per 12-pixel block", mean);
        // The saved form is vectors, which the reader draws crisper than the screen's picture of
        // the page; a value out of place or a missing form differs by far more.
        QVERIFY2(mean < 6, qPrintable(QStringLiteral("mean grey difference %1").arg(mean)));
        // The typed name is on the page (form red lines render grey, typed text dark).
        QVERIFY(dark_pixels(pdf, scaled(QRectF(22, 128, 199, 14), 1)) > 0);

        // A document, not a picture: the values are text a reader finds, the form's own titles
        // too, one Letter page, small, and readable by its owner only (patient data).
        const QString text = pdf_text::text(path);
        QVERIFY2(text.contains(QStringLiteral(u"NUÑEZ, JOSÉ 中文")), qPrintable(text));
        // The date was typed as 12/15/2026; the form prints the year with two digits.
        QVERIFY2(text.contains(QStringLiteral("12 15 26")), qPrintable(text)); // each part in its cell
        QVERIFY(text.contains(QStringLiteral("150")));
        QVERIFY(text.contains(QStringLiteral("HEALTH INSURANCE CLAIM FORM")));
        const QString info = pdf_text::info(path);
        // The newline in the pattern keeps a count such as 10 or 12 from passing as 1.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("612 x 792 pts (letter)")), qPrintable(info));
        QVERIFY2(QFileInfo(path).size() < 300 * 1024, qPrintable(QString::number(QFileInfo(path).size())));
        // Masks out all but the group and other read bits, and expects neither to be set.
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    // With no desktop viewer the PDF is still written: the message says where, never that the save failed.
    void save_as_pdf_without_a_viewer_says_where_the_file_is()
    {
        FormViewFixture f;
        f.view->load_form(PDFFormView::blank_patient());
        ScriptedDialogs dialogs;
        const QString path = f.data_dir.filePath(QStringLiteral("no viewer.pdf"));
        dialogs.files.push_back(path);
        PrintDialog dialog(nullptr, Json::object(), f.view->field_widgets(), f.view->scene(), f.settings.get(),
                           QStringLiteral("Claim"));
        dialog.set_blank_form(f.view->form_pdf_path());
        // Returning false plays a desktop that cannot open the file. The save itself still counts,
        // so the dialog is expected to be accepted.
        dialog.set_file_opener([](const QString&) { return false; });
        QTest::mouseClick(dialog.save_pdf_button(), Qt::LeftButton);
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("PDF Saved"));
        QVERIFY(dialogs.shown[0].text.contains(path));
        QVERIFY(!dialogs.shown[0].text.contains(QStringLiteral("Could not save")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void save_as_pdf_cancelled_or_without_a_scene()
    {
        ScriptedDialogs dialogs;
        PrintDialog dialog(nullptr, Json::object(), {}, nullptr, nullptr, QString());
        dialog.set_file_opener([](const QString&) { return true; });
        // No path has been queued for the prompt, which the dialog takes as a cancel: nothing is
        // shown and it can be used again for the second click.
        QTest::mouseClick(dialog.save_pdf_button(), Qt::LeftButton); // cancelled
        QCOMPARE(dialogs.save_prompts.size(), 1);
        QCOMPARE(dialogs.save_prompts[0].proposed, UserFolders::in_documents(QStringLiteral("CMS1500_Claim.pdf")));
        QVERIFY(dialogs.shown.isEmpty());

        QTemporaryDir dir;
        // Now a path is chosen, but the dialog was given neither a scene nor a blank form, so the
        // save has to fail.
        dialogs.files.push_back(dir.filePath(QStringLiteral("x.pdf")));
        QTest::mouseClick(dialog.save_pdf_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Error"));
        // Only the fixed opening is compared; the reason after the line break is left free.
        QVERIFY(dialogs.shown[0].text.startsWith(QStringLiteral("Could not save PDF:\n")));
        QVERIFY(dialog.result() != QDialog::Accepted);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output included below has to be
// compiled in this same unit, after the class.
REGISTER_WIDGET_TEST(PrintDialogTest)
#include "PrintDialogTest.moc"
