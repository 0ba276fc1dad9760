// veradesk-cli ask, run as a program.

#include "CliRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

CliRun ask(const QStringList& arguments)
{
    return run_cli(QStringList{"ask"} + arguments);
}

TEST(AskCommand, PrintsTheAnswerAndBuildsTheDatabasesInTheDataFolder)
{
    QTemporaryDir data;
    const CliRun run = ask({"what is s82.90xa", "--data", data.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("**ICD-10 Code: S82.90XA**\n\n**Description:** Unspecified fracture of unspecified "
                                   "lower leg"))
        << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(data.path()).filePath("icd10.db")));
    EXPECT_TRUE(QFile::exists(QDir(data.path()).filePath("hcpcs.db")));
    const CliRun second = ask({"E0601", "--data", data.path()});
    EXPECT_TRUE(second.out.startsWith("**HCPCS Code: E0601**")) << second.out.toStdString();
}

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
    const Case cases[] = {
        {{}, "give the message as one argument"},
        {{"one", "two"}, "give the message as one argument"},
        {{"E11.9", "--colour"}, "Unknown option: --colour"},
        {{"E11.9", "--data", dir.filePath("file")}, "no data folder at"},
        {{"E11.9", "--data", dir.filePath("blocked")}, "could not be rebuilt"},
    };
    for (const Case& c : cases) {
        const CliRun run = ask(c.arguments);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
    }
}

} // namespace
