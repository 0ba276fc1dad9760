/*
 * Reads PDF files through MuPDF and checks what comes out: widgets as field definitions and pages
 * as images. The bundled blank form must agree with the form ids and the field map, and a form
 * freshly built by the generator must agree with the bundled one. A small fixture pins down
 * rounding and page order, and unreadable input must give an empty result with an error text.
 * Paths come from compile-time macros, so the assets, fixtures and built tool must be in place
 * before a run.
 */
#include "form/FieldId.h"
#include "form/FormFieldExtractor.h"
#include "form/MupdfDocument.h"
#include "form/PdfFieldMap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString blank_form_path()
{
    // The macro must be a string literal, since the compiler joins it to the file name.
    return QStringLiteral(VERADESK_ASSETS "/CMS1500_form.pdf");
}

QString fixture(const char* name)
{
    return QString(VERADESK_FIXTURES) + "/form/" + name;
}

TEST(FormPdf, WidgetsAreTheFormIdsWithTheTableGeometry)
{
    std::string error;
    const std::vector<FieldDefinition> fields = FormFieldExtractor::extract(blank_form_path(), &error);
    // The count is settled first because the loop uses the same index for both lists.
    ASSERT_EQ(fields.size(), 225u) << error;
    const std::vector<std::string>& ids = FieldId::form_ids();
    int check_boxes = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDefinition& field = fields[i];
        SCOPED_TRACE(field.raw_name);
        EXPECT_EQ(field.id, ids[i]);
        EXPECT_EQ(field.raw_name.rfind("topmostSubform[0].Page1[0].", 0), 0u);
        EXPECT_EQ(field.page, 0);
        const PdfFieldPosition* expected = PdfFieldMap::find(field.id);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(field.type, expected->type);
        EXPECT_EQ(field.x, expected->x);
        EXPECT_EQ(field.y, expected->y);
        EXPECT_EQ(field.width, expected->width);
        EXPECT_EQ(field.height, expected->height);
        // The extractor leaves the display name unset, unlike the catalogue, where each entry has
        // one.
        EXPECT_FALSE(field.name.has_value());
        check_boxes += field.type == "checkbox";
    }
    // Two more than in the catalogue, which lists only part of the 225 widgets.
    EXPECT_EQ(check_boxes, 37);
}

TEST(FormPdf, RendersTheLetterPageAtTheCanvasScaleWithSilentWidgets)
{
    std::string error;
    const auto document = MupdfDocument::open(blank_form_path(), &error);
    ASSERT_TRUE(document) << error;
    ASSERT_EQ(document->page_count(), 1);
    const QImage page = document->render_page(0, 2.5f, &error);
    ASSERT_FALSE(page.isNull()) << error;
    // A Letter page is 612 by 792 points, and 2.5 times that is 1530 by 1980.
    EXPECT_EQ(page.width(), 1530);
    EXPECT_EQ(page.height(), 1980);
    EXPECT_EQ(page.format(), QImage::Format_RGB888);

    // Mostly white paper with red ink, as the drop-out form is printed.
    int red = 0, white = 0;
    for (int y = 0; y < page.height(); y += 3) {
        for (int x = 0; x < page.width(); x += 3) {
            const QRgb pixel = page.pixel(x, y);
            red += qRed(pixel) > 180 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
            white += qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
        }
    }
    const int samples = (1530 / 3 + 1) * (1980 / 3);
    // With samples at 511 * 660 = 337260, more than 236082 pixels must be pure white and more than
    // 1686 red.
    EXPECT_GT(white, samples * 7 / 10);
    EXPECT_GT(red, samples / 200);

    // The widgets' own appearances add nothing to the printed page.
    const QImage with_widgets = document->render_page(0, 2.5f, &error, true);
    ASSERT_FALSE(with_widgets.isNull()) << error;
    EXPECT_TRUE(with_widgets == page);
}

TEST(FormPdf, GeneratorRebuildsTheCommittedForm)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString out = folder.filePath("form.pdf");
    QProcess generator;
    generator.start(QString(VERADESK_BINARY_DIR) + "/tools/make_form_pdf", {out});
    // This is also false when the tool could not be started, so a tool that was not built fails
    // here.
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    std::string error;
    const auto rebuilt = FormFieldExtractor::extract(out, &error);
    ASSERT_EQ(rebuilt.size(), 225u) << error;
    const auto committed = FormFieldExtractor::extract(blank_form_path(), &error);
    ASSERT_EQ(committed.size(), rebuilt.size());
    for (size_t i = 0; i < rebuilt.size(); ++i)
        EXPECT_EQ(rebuilt[i].to_json(), committed[i].to_json()) << "widget " << i;

    const auto rebuilt_document = MupdfDocument::open(out, &error);
    const auto committed_document = MupdfDocument::open(blank_form_path(), &error);
    ASSERT_TRUE(rebuilt_document && committed_document);
    // The page is compared as pixels and not the files as bytes, so a change in the printed page
    // shows even when the widgets agree.
    EXPECT_TRUE(rebuilt_document->render_page(0, 1) == committed_document->render_page(0, 1))
        << "the committed form is out of date: regenerate it with make_form_pdf";
}

TEST(FormPdf, HalfPointsRoundToEvenAndPagesKeepTheirOrder)
{
    std::string error;
    const auto fields = FormFieldExtractor::extract(fixture("half_points.pdf"), &error);
    ASSERT_EQ(fields.size(), 3u) << error;

    EXPECT_EQ(fields[0].raw_name, "form[0].Half_Down----1-_A[0]");
    EXPECT_EQ(fields[0].id, "half_down");
    EXPECT_EQ(fields[0].type, "text_field");
    // Ties go to the even neighbour, so 10.5 becomes 10 while 11.5 becomes 12.
    EXPECT_EQ(fields[0].x, 10);      // 10.5
    EXPECT_EQ(fields[0].y, 80);      // 80.5 from the top
    // The width is rounded by itself and not taken from rounded edges: the right edge lies at 21,
    // and 21 - 10 would give 11.
    EXPECT_EQ(fields[0].width, 10);  // 10.5
    EXPECT_EQ(fields[0].height, 12); // 11.5

    EXPECT_EQ(fields[1].id, "half_up");
    EXPECT_EQ(fields[1].type, "checkbox");
    EXPECT_EQ(fields[1].x, 12);      // 11.5
    EXPECT_EQ(fields[1].y, 180);     // 179.5
    EXPECT_EQ(fields[1].width, 12);  // 11.5
    EXPECT_EQ(fields[1].height, 12); // 12.5
    EXPECT_EQ(fields[1].page, 0);

    EXPECT_EQ(fields[2].id, "second_page");
    EXPECT_EQ(fields[2].page, 1);
    EXPECT_EQ(fields[2].y, 680);
}

TEST(FormPdf, UnreadableFilesAreErrorsNotCrashes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text_file = folder.filePath("notes.pdf");
    {
        // The block closes the file, so its text is on disk before it is opened as a PDF.
        QFile file(text_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("This is a claim note, not a PDF.\n");
    }
    const QString empty_file = folder.filePath("empty.pdf");
    {
        QFile file(empty_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const QString& path : {folder.filePath("missing.pdf"), text_file, empty_file}) {
        SCOPED_TRACE(path.toStdString());
        std::string error;
        EXPECT_EQ(MupdfDocument::open(path, &error), nullptr);
        EXPECT_FALSE(error.empty());
        // Without this, the text left by open() would satisfy the check on extract().
        error.clear();
        EXPECT_TRUE(FormFieldExtractor::extract(path, &error).empty());
        EXPECT_FALSE(error.empty());
    }

    std::string error;
    const auto document = MupdfDocument::open(blank_form_path(), &error);
    ASSERT_TRUE(document) << error;
    // Pages count from 0, so index 1 is past the end of this one-page form.
    EXPECT_TRUE(document->render_page(1, 2.5f, &error).isNull());
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_TRUE(document->render_page(0, 0, &error).isNull());
    EXPECT_FALSE(error.empty());
}

} // namespace
