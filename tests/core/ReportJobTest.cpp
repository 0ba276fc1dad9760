/*
 * Runs a report job from a claims snapshot and a patient list to a PDF in a temporary folder, and
 * checks three ways it can end: written, cancelled, or without claims to report. Each test fills a
 * job, calls run() and compares the result's flags with the files left in the folder. The cancel
 * test also drives the document writer by itself, under a progress object put in scope for it.
 */
#include "GuiApplication.h"

#include "reports/ReportJob.h"
#include "reports/document/ParagraphStyle.h"
#include "reports/document/ReportDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReportJobTest : public ::testing::Test {
protected:
    void SetUp() override { ensure_gui_application(); }

    // Three claims: two of stored patients, one of a patient no longer stored.
    void fill(ReportJob& j, const char* key = "Charges by DOS")
    {
        j.key = QString::fromLatin1(key);
        j.claims = std::make_shared<const Json>(Json::array({
            Json{{"id", "record_1"}, {"templateId", "p1"}, {"name", "One"},
                 {"data", Json{{"page1_0_24a_1_dates_of_service_from_mm_dd_yy", "03      07       26"}}}},
            Json{{"id", "record_2"}, {"templateId", "p2"}, {"name", "Two"}, {"data", Json{{"box28_total_charge", 12.5}}}},
            Json{{"id", "record_3"}, {"templateId", "gone"}, {"name", "Three"}, {"data", Json::object()}},
        }));
        j.patients = Json::array({Json{{"id", "p1"}, {"name", "A"}}, Json{{"id", "p2"}, {"name", "B"}}});
        j.path = m_dir.filePath(QStringLiteral("report.pdf"));
    }
    // Hidden files are listed as well, so a part file left under a dotted name would also fail the
    // tests.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ReportJobTest, WritesTheReportOverTheSnapshotWithoutChangingIt)
{
    ReportJob j;
    fill(j);
    const Json before = *j.claims;
    const ReportJob::Result result = j.run();
    ASSERT_TRUE(result.outcome.ok()) << result.outcome.error.toStdString();
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(result.no_claims);
    EXPECT_GT(result.outcome.pages, 0);
    EXPECT_TRUE(QFileInfo::exists(result.outcome.path));
    EXPECT_EQ(j.progress.permille(), 1000);
    EXPECT_EQ(*j.claims, before); // the numbers in the report's copy were made text, not the store's
}

TEST_F(ReportJobTest, ACancelledReportLeavesNoFile)
{
    ReportJob j;
    fill(j);
    // The cancel is set before run() starts, so the outcome does not depend on timing.
    j.progress.cancel();
    const ReportJob::Result result = j.run();
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();

    // Cancelled while the pages are laid out: the page layer stops and its part file goes.
    ReportProgress progress;
    progress.cancel();
    // write() takes no progress argument; the scope has to be alive during the call for the cancel
    // to reach it.
    const ReportProgress::Scope scope(&progress);
    ReportDocument doc(QMarginsF(36, 36, 36, 36));
    doc.add_paragraph(QStringLiteral("Never written"), ParagraphStyle());
    const std::optional<QString> error = doc.write(m_dir.filePath(QStringLiteral("doc.pdf")));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, QStringLiteral("The report was cancelled."));
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

TEST_F(ReportJobTest, NoClaimOfAStoredPatientInTheRangeWritesNothing)
{
    ReportJob j;
    fill(j);
    // record_1 is dated 7 March 2026, record_2 carries no date and record_3 has no stored patient,
    // so a range over 2025 leaves nothing to report.
    j.range = ReportRunner::Range{QDate(2025, 1, 1), QDate(2025, 12, 31)};
    const ReportJob::Result result = j.run();
    EXPECT_TRUE(result.no_claims);
    EXPECT_TRUE(files().isEmpty());
}
