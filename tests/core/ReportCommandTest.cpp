// veradesk-cli report, run as a user runs it, over a data folder holding the fixture store.
#include "CliRun.h"
#include "PdfText.h"

#include "common/Json.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture object for each test, so every test starts with two fresh temporary
// folders that are deleted afterwards. The tests put their PDFs into the data folder too, beside
// the three JSON files.
class ReportCommandTest : public ::testing::Test {
protected:
    // One fixture file is split by its top-level keys into the files of a data folder. An ASSERT
    // that fails inside write() leaves just write(), not SetUp(), but gtest still skips the test
    // body once a fatal failure is recorded.
    void SetUp() override
    {
        QFile file(QStringLiteral(VERADESK_FIXTURES "/reports/store.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const Json store = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
        write(QStringLiteral("patients.json"), store["patients"]);
        write(QStringLiteral("claims.json"), store["claims"]);
        write(QStringLiteral("postings.json"), store["postings"]);
    }

    // The file is closed, and so flushed, when the function returns; the command run later
    // therefore finds complete JSON.
    void write(const QString& name, const Json& value)
    {
        QFile file(m_data.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(value.dump(2)));
    }

    // Puts the subcommand in front, so callers pass what follows "report". The data folder is not
    // added here: a test that needs the store names it with --data.
    CliRun run(const QStringList& arguments) const
    {
        return run_cli(QStringList{QStringLiteral("report")} + arguments, m_home.path()); // settings of its own
    }

    QTemporaryDir m_data;
    QTemporaryDir m_home;
};

} // namespace

TEST_F(ReportCommandTest, ListsTheKeysAndWritesAReportOverTheStoredClaims)
{
    // No --data here: the list of keys must be available without a store.
    const CliRun list = run({QStringLiteral("--list")});
    EXPECT_EQ(list.status, 0);
    // Each key stands on its own line, and the empty piece after the last newline must not count
    // as one.
    const QStringList keys = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Adding or dropping a report changes this number, so the test has to change with it.
    EXPECT_EQ(keys.size(), 32);
    EXPECT_TRUE(keys.contains(QStringLiteral("Top Payers by Volume")));

    const QString out = m_data.filePath(QStringLiteral("payments.pdf"));
    // The options stand on both sides of the report's name, so parsing must not depend on the name
    // coming first or last.
    const CliRun report = run({QStringLiteral("--data"), m_data.path(), QStringLiteral("Payment Analysis"),
                               QStringLiteral("--out"), out});
    ASSERT_EQ(report.status, 0) << report.err.toStdString();
    const QString text = pdf_text::text(out);
    EXPECT_TRUE(text.contains(QStringLiteral("Payment Analysis Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("All Claims (7 total)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Open Balance")));

    const QString ranged = m_data.filePath(QStringLiteral("ranged.pdf"));
    // One bound is in ISO form, the other is written with slashes. The heading must show both with
    // slashes, so 2026-01-01 comes out as 01/01/2026.
    const CliRun in_range = run({QStringLiteral("--data"), m_data.path(), QStringLiteral("--from"),
                                 QStringLiteral("2026-01-01"), QStringLiteral("--to"), QStringLiteral("03/07/2026"),
                                 QStringLiteral("Monthly Summary"), QStringLiteral("--out"), ranged});
    ASSERT_EQ(in_range.status, 0) << in_range.err.toStdString();
    // Without a range the report above counted 7 claims; the range must bring that down to 3. Both
    // numbers depend on the fixture store.
    EXPECT_TRUE(pdf_text::text(ranged).contains(QStringLiteral("Dates of service 01/01/2026 – 03/07/2026 (3 claims)")));
}

TEST_F(ReportCommandTest, AReportIsWrittenBesideAFileOfItsNameNeverOverIt)
{
    const QString out = m_data.filePath(QStringLiteral("summary.pdf"));
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("last month's summary");
    // The bytes must be on disk before the command runs, and the same object is opened again below
    // to read them back.
    earlier.close();
    const QStringList arguments{QStringLiteral("--data"), m_data.path(), QStringLiteral("Monthly Summary"),
                                QStringLiteral("--out"), out};
    // The same request runs twice. The first run finds summary.pdf taken and lands on
    // summary_2.pdf; the second finds both taken and lands on summary_3.pdf.
    for (const char* lands : {"summary_2.pdf", "summary_3.pdf"}) {
        const CliRun report = run(arguments);
        ASSERT_EQ(report.status, 0) << report.err.toStdString();
        const QString written = m_data.filePath(QLatin1String(lands));
        // The output opens with the path really written, not the one asked for, so the user learns
        // where the report went.
        EXPECT_TRUE(report.out.startsWith(written + QStringLiteral(" ("))) << report.out.toStdString();
        EXPECT_TRUE(pdf_text::text(written).contains(QStringLiteral("Monthly Summary")));
    }
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("last month's summary"));
}

TEST_F(ReportCommandTest, BadRequestsFailWithAMessageAndNoFile)
{
    const QString out = m_data.filePath(QStringLiteral("never.pdf"));
    // Each case pairs the arguments with a part of the expected message. A single bound is refused
    // instead of being read as an open range, and a valid range that matches no claim is a failure
    // too, not an empty report.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{QStringLiteral("--data"), m_data.path(), QStringLiteral("No Such Report"), QStringLiteral("--out"), out},
         QStringLiteral("unknown report")},
        {{QStringLiteral("--data"), m_data.path(), QStringLiteral("--from"), QStringLiteral("2026-01-01"),
          QStringLiteral("Monthly Summary"), QStringLiteral("--out"), out},
         QStringLiteral("--from and --to")},
        {{QStringLiteral("--data"), m_data.path(), QStringLiteral("--from"), QStringLiteral("2030-01-01"),
          QStringLiteral("--to"), QStringLiteral("2030-12-31"), QStringLiteral("Monthly Summary"), QStringLiteral("--out"),
          out},
         QStringLiteral("No claims found to generate report.")},
        {{QStringLiteral("--data"), m_data.path(), QStringLiteral("Monthly Summary")}, QStringLiteral("--out FILE")},
        {{QStringLiteral("--data"), m_data.path(), QStringLiteral("Monthly Summary"), QStringLiteral("--out"),
          QStringLiteral("/proc/no-such-folder/x.pdf")},
         QStringLiteral("Failed to generate report:")},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const CliRun result = run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(message)) << result.err.toStdString();
        // Checked after each case, so a file left by a refused request is pinned on the request
        // that left it.
        EXPECT_FALSE(QFile::exists(out));
    }
}
