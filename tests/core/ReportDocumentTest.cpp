/*
 * Builds small PDF reports with ReportDocument, writes them to disk and reads them back through
 * the pdf_text helpers, so the checks look at finished pages and not at layout state. A test adds
 * paragraphs, tables, images or spacers in reading order, calls write, and only then inspects
 * text, word boxes, fonts or folder contents. A truthy result from write is a failure message, so
 * success is asserted with ASSERT_FALSE. Widths and margins are in points, 72 to the inch.
 */
#include "GuiApplication.h"
#include "PdfText.h"

#include "reports/ReportStyles.h"
#include "reports/document/ReportDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first row pushed is the heading row that the layout repeats, so the table holds rows + 1
// rows. The "-end" tail lets a search match only a complete cell: "row-1-end" is not part of
// "row-10-end", and a cell cut short is not counted.
ReportDocument::Table numbered_table(int rows)
{
    ReportDocument::Table table;
    table.widths = {0.6 * 72, 3 * 72};
    table.rows.push_back({QStringLiteral("Row"), QStringLiteral("Header Text")});
    for (int i = 1; i <= rows; ++i)
        table.rows.push_back({QString::number(i), QStringLiteral("row-%1-end").arg(i)});
    return table;
}

// gtest builds a new fixture for each test, so each gets its own temporary folder and file names
// cannot clash between tests. The folder goes when m_dir is destroyed, so PDFs must be read before
// the test ends.
class ReportDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ensure_gui_application(); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ReportDocumentTest, LongTableRepeatsItsHeaderOnEveryPageAndKeepsEveryRowOnce)
{
    ReportDocument doc(QMarginsF(72, 72, 72, 36));
    doc.add_paragraph(QStringLiteral("Title"), ReportStyles::ReportTitle());
    doc.add(numbered_table(300));
    int pages = 0;
    const auto failure = doc.write(path("long.pdf"), &pages);
    ASSERT_FALSE(failure) << failure->toStdString();
    // With 72 points off the top and 36 off the bottom, a 792-point page leaves 684. Three pages
    // would give 300 rows less than 7 points each, so the table has to break several times.
    ASSERT_GT(pages, 3);

    // Counts each row number over all pages together: a row drawn again after a page break counts
    // 2, and a dropped one leaves fewer than 300 keys. As the map is ordered, 300 distinct keys
    // running from 1 to 300 can only be the full sequence.
    std::map<int, int> seen;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdf_text::text(path("long.pdf"), page);
        EXPECT_EQ(text.count(QStringLiteral("Header Text")), 1) << "page " << page;
        const QRegularExpression row(QStringLiteral("row-(\\d+)-end"));
        for (auto it = row.globalMatch(text); it.hasNext();)
            ++seen[it.next().captured(1).toInt()];
    }
    ASSERT_EQ(seen.size(), 300u);
    for (const auto& [number, count] : seen)
        EXPECT_EQ(count, 1) << "row " << number;
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 300);
}

TEST_F(ReportDocumentTest, LongCellTextWrapsInsideItsColumnInsteadOfRunningOffThePage)
{
    ReportDocument doc(QMarginsF(72, 72, 72, 36));
    ReportDocument::Table table;
    table.widths = {2.0 * 72, 1.0 * 72};
    // One word without a space, so wrapping at word boundaries is not enough; the break must fall
    // between letters.
    const QString code = QString(500, QLatin1Char('Z'));
    table.rows = {{QStringLiteral("Code"), QStringLiteral("Other")}, {code, QStringLiteral("after")}};
    doc.add(table);
    ASSERT_FALSE(doc.write(path("wrap.pdf")));
    const QString text = pdf_text::text(path("wrap.pdf"));
    // The wrapped cell comes back as many lines mixed with other cells. No other cell contains a
    // capital Z, so what remains after the removal is exactly the long cell's letters.
    QString letters = text;
    letters.remove(QRegularExpression(QStringLiteral("[^Z]")));
    EXPECT_EQ(letters.size(), 500); // nothing lost
    int longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        longest = std::max(longest, int(line.count(QLatin1Char('Z'))));
    EXPECT_LT(longest, 40); // a two-inch column holds a few dozen letters per line
    EXPECT_TRUE(text.contains(QStringLiteral("after")));
}

TEST_F(ReportDocumentTest, ACellTallerThanAPageStaysInsideTheMargins)
{
    ReportDocument doc(QMarginsF(72, 72, 72, 36));
    ReportDocument::Table table;
    table.widths = {0.8 * 72, 2 * 72};
    QStringList words;
    for (int i = 0; i < 3000; ++i)
        words << QStringLiteral("word%1").arg(i);
    table.rows = {{QStringLiteral("Code"), QStringLiteral("Text")},
                  {QStringLiteral("huge"), words.join(QLatin1Char(' '))},
                  {QStringLiteral("next"), QStringLiteral("after the huge row")}};
    doc.add(table);
    int pages = 0;
    ASSERT_FALSE(doc.write(path("tall.pdf"), &pages));
    // The huge row must not be continued over page after page, and the row behind it must still be
    // printed.
    EXPECT_EQ(pages, 2);
    // The -bbox output gives each word's box measured from the top of the page, so the largest
    // yMax is the lowest edge of any text. The final "-" sends the result to standard output
    // instead of a file.
    const QString boxes = pdf_text::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path("tall.pdf"), QStringLiteral("-")});
    const QRegularExpression y_max(QStringLiteral("yMax=\"([0-9.]+)\""));
    double lowest = 0;
    for (auto it = y_max.globalMatch(boxes); it.hasNext();)
        lowest = std::max(lowest, it.next().captured(1).toDouble());
    // Shows that the huge row really reaches far down the page. It also fails if no box was found,
    // when lowest would stay 0 and pass the upper limit alone.
    EXPECT_GT(lowest, 600.0);
    // The limit is 792 - 36 = 756 points, plus half a point for rounding.
    EXPECT_LE(lowest, ReportDocument::kPageHeight - 36 + 0.5);
    EXPECT_TRUE(pdf_text::text(path("tall.pdf")).contains(QStringLiteral("after the huge row")));
}

TEST_F(ReportDocumentTest, PagesAreLetterTextIsSelectableAndFontsAreEmbedded)
{
    ReportDocument doc(QMarginsF(36, 72, 36, 36));
    int hooked = 0;
    doc.set_page_hook([&hooked](QPainter&, int) { ++hooked; });
    // The tags and the entity must come out character for character, which shows that paragraph
    // text is not read as markup. The Chinese characters need a second font, checked below by its
    // name.
    doc.add_paragraph(QStringLiteral("Names in any script: Peña José 中文 <b>&amp;</b>"), ReportStyles::BodyText());
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkRed);
    doc.add(ReportDocument::Image{logo, 80, 40});
    doc.add_spacer(800); // pushes what follows onto a second page
    doc.add_paragraph(QStringLiteral("Second page"), ReportStyles::SectionHeader());
    int pages = 0;
    ASSERT_FALSE(doc.write(path("styles.pdf"), &pages));
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(hooked, 2);
    const QString text = pdf_text::text(path("styles.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Peña José 中文 <b>&amp;</b>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Second page")));
    // Letter paper is 8.5 by 11 inches: 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_TRUE(pdf_text::info(path("styles.pdf")).contains(QStringLiteral("612 x 792 pts (letter)")));
    EXPECT_TRUE(pdf_text::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path("styles.pdf")})
                    .contains(QStringLiteral("image")));
    const QString fonts = pdf_text::fonts(path("styles.pdf"));
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYi"))) << fonts.toStdString();
    // The listing opens with two lines of column headings, which mid(2) skips.
    for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2)) {
        if (!line.trimmed().isEmpty())
            EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << "not embedded: " << line.toStdString();
    }
}

TEST_F(ReportDocumentTest, AFolderThatCannotBeWrittenGivesAFailureAndNoFile)
{
    ReportDocument doc(QMarginsF(36, 72, 36, 36));
    doc.add_paragraph(QStringLiteral("x"), ReportStyles::BodyText());
    // No folder can be created under /proc, even by root, so the write fails whatever rights the
    // test runs with.
    const QString target = QStringLiteral("/proc/no-such-folder/report.pdf");
    const auto failure = doc.write(target);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(target));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Two reports of the same second get the same name: the second must land beside the first,
// never over it, and nothing of the writing may be left behind.
TEST_F(ReportDocumentTest, AReportNeverReplacesAFileOfItsName)
{
    // A failed ASSERT leaves only this lambda, not the test around it. The file closes when out
    // goes out of scope, so its bytes are on disk before the next step.
    const auto write_file = [](const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    write_file(path("daily.pdf"), "the earlier report");
    // A link to nothing is a taken name too: writing through it would create its target.
    ASSERT_TRUE(QFile::link(path("gone.pdf"), path("daily_3.pdf")));
    write_file(path("plain"), "a file without suffix");

    // The order matters, because each case finds the files the earlier ones left. The second
    // report takes daily_2.pdf; the third finds that taken and daily_3.pdf held by the link, so it
    // lands on daily_4.pdf. The number goes before the suffix, or at the end when there is none.
    const struct {
        const char* asked;
        const char* text;
        const char* lands;
    } cases[] = {
        {"daily.pdf", "second", "daily_2.pdf"},
        {"daily.pdf", "third", "daily_4.pdf"},
        {"daily.pdf", "fourth", "daily_5.pdf"},
        {"fresh.pdf", "fifth", "fresh.pdf"},
        {"plain", "sixth", "plain_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ReportDocument doc(QMarginsF(36, 72, 36, 36));
        doc.add_paragraph(QStringLiteral("Report %1").arg(QLatin1String(c.text)), ReportStyles::BodyText());
        QString written;
        ASSERT_FALSE(doc.write(path(c.asked), nullptr, &written));
        EXPECT_EQ(written, path(c.lands));
        EXPECT_TRUE(pdf_text::text(written).contains(QStringLiteral("Report %1").arg(QLatin1String(c.text))));
        // A report holds patients' data: the user's alone, whatever the umask.
        EXPECT_EQ(QFileInfo(written).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
    QFile earlier(path("daily.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("the earlier report"));
    EXPECT_FALSE(QFileInfo::exists(path("gone.pdf")));
    // Hidden would reveal a leftover dot file, and System is needed for the link without a target,
    // which Qt otherwise leaves out of the listing.
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(left, (QStringList{"daily.pdf", "daily_2.pdf", "daily_3.pdf", "daily_4.pdf", "daily_5.pdf", "fresh.pdf",
                                 "plain", "plain_2"}));
}
