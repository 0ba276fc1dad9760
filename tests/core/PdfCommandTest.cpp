/*
 * Runs the pdf command against a small store in a temporary folder and reads the resulting file
 * back through poppler's tools. The fixture stores two claims whose data use different field id
 * schemes, and each test passes the same data folder to run_cli. One test follows the claims into
 * the finished pages, checking order, text, page size and permissions; the other checks that a
 * refused request reports its reason and leaves no file.
 */
#include "CliRun.h"
#include "PdfText.h"

#include "store/Database.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// veradesk-cli pdf over a store of its own: the form with each claim's values as text, a page
// per claim in the order given, readable by its owner only.
class PdfCommandTest : public ::testing::Test {
protected:
    // Each test gets its own fixture object and so its own folder, which QTemporaryDir removes at
    // the end together with the store and any PDF written into it.
    QTemporaryDir m_home;
    QString data() const { return m_home.filePath(QStringLiteral("data")); }

    void SetUp() override
    {
        // The store is a local, so it is closed when SetUp returns and the command later opens the
        // folder with no other Database object of this fixture alive.
        Database store(data());
        store.add_record(Json{{"id", "record_pdf00000001"},
                              {"name", "first"},
                              {"templateId", "template_x"},
                              {"data",
                               {{"page1_0_2_patient_s_name_last_first_middle_initial", u8"NUÑEZ, JOSÉ"},
                                {"page1_0_5_patients_address_no_street", u8"12 Calle España"},
                                {"page1_0_24a_1_dates_of_service_from_mm_dd_yy", "12/15/2026"},
                                {"page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs", "99213"},
                                {"page1_0_1_medicare", "X"}}}});
        // Saved from the form's catalogue, with a name in Chinese.
        store.add_record(Json{{"id", "record_pdf00000002"},
                              {"name", "second"},
                              {"templateId", "template_x"},
                              {"data", {{"_2_patient_s_name", u8"王, 小明"}, {"_26_patient_account", "ACC-2"}}}});
    }
};

// The ids are given in the reverse of the order in which SetUp stored them, so a command that
// followed the store's order would fail the page checks.
TEST_F(PdfCommandTest, WritesTheChosenClaimsAsTextOnTheFormAPageEach)
{
    const QString out = m_home.filePath(QStringLiteral("claims.pdf"));
    const CliRun run = run_cli({QStringLiteral("pdf"), QStringLiteral("--data"), data(),
                                QStringLiteral("record_pdf00000002"), QStringLiteral("record_pdf00000001"),
                                QStringLiteral("--out"), out},
                               m_home.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("wrote 2 pages to ") + out)) << run.out.toStdString();

    const QString info = pdf_text::info(out);
    // pdfinfo pads its values with blanks, hence the loose gap; the line end after the 2 keeps a
    // count such as 20 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts (letter)"))) << info.toStdString();
    EXPECT_LT(QFileInfo(out).size(), 400 * 1024);
    // Masks out the read and write bits of group and others and expects none of them to be set.
    // The owner's bits are not compared.
    EXPECT_EQ(QFileInfo(out).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                              QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // In the order given: the second claim on page 1.
    const QString page1 = pdf_text::text(out, 1);
    const QString page2 = pdf_text::text(out, 2);
    EXPECT_TRUE(page1.contains(QStringLiteral(u"王, 小明"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("ACC-2")));
    // 99213 belongs to the other claim, so its absence shows that values do not carry over from
    // one page to the next.
    EXPECT_FALSE(page1.contains(QStringLiteral("99213")));
    EXPECT_TRUE(page2.contains(QStringLiteral(u"NUÑEZ, JOSÉ"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral(u"12 Calle España")));
    // The stored value is 12/15/2026, and the form has separate cells for month, day and two-digit
    // year. The text helper reduces each run of blanks to one, so the distance between the cells
    // does not matter.
    EXPECT_TRUE(page2.contains(QStringLiteral("12 15 26"))) << "the date's parts in their cells";
    EXPECT_TRUE(page2.contains(QStringLiteral("99213")));
    // The form itself is drawn, as text and rules, under the values on every page.
    for (const QString& page : {page1, page2})
        EXPECT_TRUE(page.contains(QStringLiteral("HEALTH INSURANCE CLAIM FORM")));
}

// The last case mixes a stored id with a missing one: the whole request has to fail, without a PDF
// of the claim that was found.
TEST_F(PdfCommandTest, BadRequestsFailWithAMessageAndNoFile)
{
    const QString out = m_home.filePath(QStringLiteral("none.pdf"));
    struct Case {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("record_pdf00000001")}, "no output file given"},
        {{QStringLiteral("--out"), out}, "no claim id given"},
        {{QStringLiteral("record_pdf00000001"), QStringLiteral("record_missing"), QStringLiteral("--out"), out},
         "no claim with id record_missing"},
    };
    for (const Case& c : cases) {
        const CliRun run = run_cli(QStringList{QStringLiteral("pdf"), QStringLiteral("--data"), data()} + c.arguments,
                                   m_home.path());
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << c.message;
    }
}

} // namespace
