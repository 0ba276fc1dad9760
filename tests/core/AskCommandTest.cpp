// veradesk-cli ask, run as a program.

#include "CliRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Puts the subcommand in front, so the tests list only what follows it.
CliRun ask(const QStringList& arguments)
{
    return run_cli(QStringList{"ask"} + arguments);
}

TEST(AskCommand, PrintsTheAnswerAndBuildsTheDatabasesInTheDataFolder)
{
    QTemporaryDir data;
    // The data folder starts out empty, so this run has to create both databases before it can
    // answer.
    const CliRun run = ask({"what is s82.90xa", "--data", data.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("**ICD-10 Code: S82.90XA**\n\n**Description:** Unspecified fracture of unspecified "
                                   "lower leg"))
        << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(data.path()).filePath("icd10.db")));
    EXPECT_TRUE(QFile::exists(QDir(data.path()).filePath("hcpcs.db")));
    // A second process on the same folder, which now finds the databases already there.
    const CliRun second = ask({"E0601", "--data", data.path()});
    EXPECT_TRUE(second.out.startsWith("**HCPCS Code: E0601**")) << second.out.toStdString();
}

// Answers over the practice's data write a PDF report, which needs fonts: the command runs
// them to the end, prints the answer and says where the report is.
TEST(AskCommand, PracticeDataAnswersWriteTheirReport)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("data");
    QDir(root.path()).mkpath("home");
    QFile form(QStringLiteral(VERADESK_FIXTURES "/claim_form_saved.json"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    const QByteArray data = form.readAll();
    // The ASSERT inside returns from the lambda only. If a file could not be written, the test
    // would go on and fail later at the answers.
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(QDir(root.path()).filePath(QStringLiteral("data/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("patients.json", R"([{"id": "template_000000000001", "name": "DOE, JANE A"}])");
    // The saved form becomes the value of "data" in a single claim, closed by "}]" after it. The
    // templateId equals the patient's id above, which ties the claim to DOE, JANE A.
    write("claims.json", R"([{"id": "record_000000000001", "templateId": "template_000000000001", )"
                         R"("name": "DOE, JANE A", "createdAt": "2026-03-07T10:00:00", "data": )" + data + "}]");
    struct Case {
        const char* message;
        const char* answer_opens;
    };
    const Case cases[] = {
        {"show claims for DOE", "\xF0\x9F\x94\x8D **Claims for Patient: DOE**"},
        {"payment summary", "**Claims Database Statistics**"},
        {"claims with 99214", "\xF0\x9F\x94\x8D **Claims with Procedure: 99214**"},
    };
    for (const Case& c : cases) {
        const CliRun run = run_cli({"ask", c.message, "--data", QDir(root.path()).filePath("data")},
                                   QDir(root.path()).filePath("home"));
        ASSERT_EQ(run.status, 0) << c.message << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(c.answer_opens))) << run.out.toStdString();
        // Takes everything after the first "\nReport: " and yields an empty string if that line is
        // missing, which the next check catches. Without trimmed() the line break at the end would
        // become part of the path and the file would not open.
        const QString report = run.out.section(QStringLiteral("\nReport: "), 1).trimmed();
        ASSERT_FALSE(report.isEmpty()) << c.message << ": " << run.out.toStdString();
        QFile pdf(report);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << report.toStdString();
        // A PDF file begins with these five bytes, so an empty file or one of another type fails.
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << report.toStdString();
    }
}

// Scripts rely on this split: on failure nothing may reach standard output, so an error cannot be
// taken for an answer.
TEST(AskCommand, ErrorsGoToStandardErrorWithStatusOne)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder where the code database's file belongs: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkpath("blocked/icd10.db"));
    struct Case {
        QStringList arguments;
        const char* error;
    };
    // The first three rows fail on the arguments themselves. The last two differ in what is wrong
    // with the folder: "file" is no folder at all, while "blocked" is one in which icd10.db is
    // itself a folder, so the error comes from the database step.
    const Case cases[] = {
        {{}, "give the message as one argument"},
        {{"one", "two"}, "give the message as one argument"},
        {{"E11.9", "--colour"}, "Unknown option: --colour"},
        {{"E11.9", "--data", dir.filePath("file")}, "no data folder at"},
        {{"E11.9", "--data", dir.filePath("blocked")}, "could not be rebuilt"},
    };
    for (const Case& c : cases) {
        // The EXPECT checks below let the remaining cases run after one fails, and each prints the
        // output it got.
        const CliRun run = ask(c.arguments);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
    }
}

} // namespace
