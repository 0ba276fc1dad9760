// How report pages read: no page of page furniture alone, headings with what they head, names
// cut with an ellipsis and identifiers kept whole.
#include "GuiApplication.h"
#include "PdfText.h"

#include "reports/ReportCatalogue.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportRunner.h"
#include "reports/ReportStyles.h"
#include "reports/document/ReportDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A fixed clock keeps whatever the reports derive from the current time the same on each run.
QDateTime fixed_now() { return QDateTime(QDate(2026, 3, 15), QTime(14, 7, 0)); }

Json fixture_claims()
{
    QFile file(QStringLiteral(VERADESK_FIXTURES "/reports/store.json"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const Json store = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    return ReportRunner::claims_of_patients(store["patients"], store["claims"]);
}

// The fixture's claims repeated until there are `count`, each with its own id.
Json claims_of(int count)
{
    const Json base = fixture_claims();
    Json claims = Json::array();
    for (int i = 0; i < count; ++i) {
        // The index wraps round the fixture: with 5 base claims, claim 7 would be a copy of base
        // claim 2. The copy is by value, so giving it a new id leaves the base as it was.
        Json claim = base[size_t(i) % base.size()];
        claim["id"] = "record_" + std::to_string(i);
        claims.push_back(std::move(claim));
    }
    return claims;
}

// What every page may hold without saying anything: the logo's wordmark, the closing line and
// the header rows a table repeats on each page.
bool is_furniture(const QString& line)
{
    // Lines are compared whole, with a table row's cells joined by single blanks as the extracted
    // text has them. If a report's header row is reworded, change it here too; otherwise a page
    // holding just that header counts as content and goes unnoticed. The empty QString makes blank
    // lines furniture.
    static const QStringList furniture = {
        QString(), QStringLiteral("Veradesk Software 1500"), QStringLiteral("— End of Report —"),
        QStringLiteral("# Patient DOS CPT Dx Provider Charges"),
        QStringLiteral("# Claim Name Date Created Diagnosis Codes Procedures"),
        QStringLiteral("Category Count Charges % of Total")};
    return furniture.contains(line);
}

// The page numbers (from 1) that hold nothing but furniture.
std::vector<int> furniture_only_pages(const QString& pdf)
{
    std::vector<int> pages;
    const QStringList texts = pdf_text::text(pdf).split(QLatin1Char('\f'));
    // Two pages give three pieces, the last one empty. Stopping one short keeps that piece from
    // being reported as a furniture-only page 3.
    for (int page = 0; page + 1 < texts.size(); ++page) { // the text ends with a form feed
        bool says_something = false;
        // One line outside the furniture list is enough to clear the page.
        for (const QString& line : texts[page].split(QLatin1Char('\n')))
            says_something = says_something || !is_furniture(line);
        if (!says_something)
            pages.push_back(page + 1);
    }
    return pages;
}

class ReportPagesTest : public ::testing::Test {
protected:
    // Fonts and text layout in Qt need a QGuiApplication, so it has to exist before a test body
    // builds a report.
    void SetUp() override { ensure_gui_application(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

// Every report at a few sizes, and the claim-list and grouped reports over every size from 1 to
// 60 rows: whichever row lands last on a page, the closing line goes with it.
TEST_F(ReportPagesTest, NoPageOfAnyReportHoldsOnlyPageFurniture)
{
    for (const int count : {7, 23, 41}) {
        for (const auto& entry : ReportCatalogue::entries()) {
            // The claims are built anew for each report, so nothing one report does to them can
            // reach the next. The file name carries both prefix and count for the same reason.
            Json claims = claims_of(count);
            const QString file = path(QStringLiteral("%1_%2.pdf").arg(QString::fromLatin1(entry.file_prefix)).arg(count));
            const ReportOutcome outcome = ReportRunner::run(QString::fromLatin1(entry.key), claims, Json::array(),
                                                            Json::object(), file, QString(), fixed_now());
            ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
            EXPECT_EQ(furniture_only_pages(outcome.path), std::vector<int>()) << entry.key << " over " << count;
        }
    }
    const ReportGenerator generator(Json::object(), fixed_now());
    int catalogue_pages = 0;
    for (int count = 1; count <= 60; ++count) {
        Json claims = claims_of(count);
        // The generator is called directly here, not through ReportRunner, so the test sanitizes
        // the claims itself. The authorization report further down gets these same sanitized
        // claims.
        ReportGenerator::_sanitize_claims(claims);
        const ReportOutcome list =
            generator.generate_claims_report(claims, QStringLiteral("Claims"), QString(), path(QStringLiteral("list%1.pdf").arg(count)));
        ASSERT_TRUE(list.ok()) << list.error.toStdString();
        EXPECT_EQ(furniture_only_pages(list.path), std::vector<int>()) << "claims list of " << count;

        std::vector<std::pair<QString, Json>> groups;
        // One group makes one table row, so the grouped report grows by a row per round just as
        // the claims list does.
        for (int g = 0; g < count; ++g)
            groups.emplace_back(QStringLiteral("Group %1").arg(g), Json{{"count", 1}, {"charges", 10.0}});
        const ReportOutcome grouped = generator.generate_grouped_report(groups, QStringLiteral("Grouped"), QStringLiteral("Category"),
                                                                        QString(), path(QStringLiteral("grouped%1.pdf").arg(count)));
        ASSERT_TRUE(grouped.ok()) << grouped.error.toStdString();
        EXPECT_EQ(furniture_only_pages(grouped.path), std::vector<int>()) << "grouped report of " << count;

        const ReportOutcome catalogue = ReportRunner::run(QStringLiteral("Authorization Tracking"), claims, Json::array(),
                                                          Json::object(), path(QStringLiteral("auth%1.pdf").arg(count)),
                                                          QString(), fixed_now());
        ASSERT_TRUE(catalogue.ok()) << catalogue.error.toStdString();
        EXPECT_EQ(furniture_only_pages(catalogue.path), std::vector<int>()) << "authorization report of " << count;
        catalogue_pages = std::max(catalogue_pages, catalogue.pages);
    }
    // Guards against a sweep that proves nothing: if 60 claims came to fit on one or two pages,
    // hardly any row would land at a page end and the checks above would pass too easily.
    EXPECT_GE(catalogue_pages, 3); // the sweep crossed page ends
}

TEST_F(ReportPagesTest, AHeadingStartsOnThePageOfItsTablesFirstRow)
{
    // Filler lines push the heading ever lower; wherever it lands, its table's first row is on
    // its page, and no page ends with the heading.
    for (int filler = 30; filler <= 48; ++filler) {
        ReportDocument doc(QMarginsF(72, 72, 72, 36));
        for (int i = 0; i < filler; ++i)
            doc.add_paragraph(QStringLiteral("filler %1").arg(i), ReportStyles::BodyText());
        doc.add_paragraph(QStringLiteral("The Heading"), ReportStyles::SectionHeader());
        doc.add_paragraph(QStringLiteral("A line under the heading."), ReportStyles::BodyText());
        ReportDocument::Table table;
        table.look = ReportGenerator::_get_table_style(2);
        table.widths = {144, 144};
        table.rows = {{QStringLiteral("Head A"), QStringLiteral("Head B")}, {QStringLiteral("first"), QStringLiteral("row")},
                      {QStringLiteral("second"), QStringLiteral("row")}};
        doc.add(table);
        doc.add_paragraph(QStringLiteral("— End of Report —"), ReportStyles::EndOfReport());
        const QString file = path(QStringLiteral("heading%1.pdf").arg(filler));
        // write() returns an optional error message, so an empty result, which reads as false,
        // means success.
        ASSERT_FALSE(doc.write(file));
        const QStringList pages = pdf_text::text(file).split(QLatin1Char('\f'));
        // -1 stands for a text that was not found; otherwise these are page indexes from 0.
        int heading_page = -1, row_page = -1, end_page = -1, last_row_page = -1;
        for (int page = 0; page < pages.size(); ++page) {
            const QStringList lines = pages[page].split(QLatin1Char('\n'));
            if (lines.contains(QStringLiteral("The Heading")))
                heading_page = page;
            // The cells "first" and "row" come out as one line. A data row is searched for and not
            // the header row, because a header repeats on each page of a table and would not show
            // where the data begins.
            if (lines.contains(QStringLiteral("first row")))
                row_page = page;
            if (lines.contains(QStringLiteral("second row")))
                last_row_page = page;
            if (lines.contains(QStringLiteral("— End of Report —")))
                end_page = page;
        }
        // Without this check a heading and a row that were both missing would compare equal at -1.
        ASSERT_GE(heading_page, 0) << filler;
        EXPECT_EQ(heading_page, row_page) << filler << " filler lines";
        // The closing line must share a page with the table's last row, so it is never carried
        // over alone.
        EXPECT_EQ(end_page, last_row_page) << filler << " filler lines";
    }
}

TEST(ReportFormatTest, ACutNameEndsWithAnEllipsisAndKeepsItsIdentifierWhole)
{
    // The count is the longest result allowed, ellipsis included: 22 leaves 21 characters of the
    // name and the ellipsis. An identifier in brackets is paid for first: 35 less 13 for "
    // (1245319500)" leaves 22 for the name, so "RIVERSIDE FAMILY MEDI" and the ellipsis.
    const std::vector<std::tuple<QString, int, QString>> cases = {
        {QStringLiteral("SPRINGFIELD FAMILY PRACTICE"), 22, QStringLiteral("SPRINGFIELD FAMILY PR…")},
        {QStringLiteral("SHORT NAME"), 22, QStringLiteral("SHORT NAME")},
        {QStringLiteral("EXACTLY TEN"), 11, QStringLiteral("EXACTLY TEN")},
        {QStringLiteral("RIVERSIDE FAMILY MEDICINE ASSOCIATES (1245319500)"), 35,
         QStringLiteral("RIVERSIDE FAMILY MEDI… (1245319500)")},
        {QStringLiteral("RIVERSIDE (1245319500)"), 35, QStringLiteral("RIVERSIDE (1245319500)")},
        // A blank where the cut falls is not kept before the ellipsis.
        {QStringLiteral("ANN LEE SMITH"), 5, QStringLiteral("ANN…")},
    };
    for (const auto& [text, count, expected] : cases) {
        EXPECT_EQ(ReportFormat::cut_name(text, count), expected) << text.toStdString();
        // The result may be shorter than the limit: cutting "ANN LEE SMITH" to 5 keeps "ANN ",
        // drops the blank and ends at 4 characters.
        EXPECT_LE(ReportFormat::cut_name(text, count).size(), count) << text.toStdString();
    }
}
