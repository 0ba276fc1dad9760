// veradesk-cli ask, run as a program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

CliRun ask(const QStringList& arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(VERADESK_BINARY_DIR "/veradesk-cli"), QStringList{"ask"} + arguments);
    EXPECT_TRUE(cli.waitForFinished(60000));
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(cli.readAllStandardError())};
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
    struct Case {
        QStringList arguments;
        const char* error;
    };
    const Case cases[] = {
        {{}, "give the message as one argument"},
        {{"one", "two"}, "give the message as one argument"},
        {{"E11.9", "--colour"}, "Unknown option: --colour"},
        {{"E11.9", "--data", dir.filePath("file")}, "could not be built"},
    };
    for (const Case& c : cases) {
        const CliRun run = ask(c.arguments);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
    }
}

} // namespace
