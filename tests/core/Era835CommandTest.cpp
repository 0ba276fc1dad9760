/*
 * Runs the era835 command through run_cli and checks its exit status, both output streams and the
 * postings.json left in a temporary data folder. The posting tests first store a record with
 * Database, then run the command on a remittance file and read back what was printed and saved. A
 * plain listing leaves no postings.json, while --post saves matched payments and needs the folder
 * to itself. A Database opened by a test must therefore be destroyed before a --post that is meant
 * to succeed, hence the inner blocks.
 */
#include "CliRun.h"
#include "StoreTestSupport.h"
#include "store/Database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace store_test;

namespace {

CliRun cli(const QStringList& arguments)
{
    // Puts the command name in front, so an empty list still runs era835, only without a FILE.
    return run_cli(QStringList{"era835"} + arguments);
}

QString fixture(const char* name) { return QStringLiteral(VERADESK_FIXTURES "/era/") + QLatin1String(name); }

} // namespace

TEST(Era835Command, PrintsEachClaimPaymentWithItsMatchAndPostsOnce)
{
    QTemporaryDir temp;
    {
        // Carries the account number and charge of the fixture's first claim. ACCT-1002 gets no
        // record, so one claim matches and the other does not.
        Database db(temp.path());
        db.add_record(Json{{"id", "c1"}, {"templateId", "t1"}, {"name", "Halvorsen, Marit"},
                           {"data", {{"box26_patient_account", "ACCT-1001"}, {"box28_total_charge", "500.00"}}}});
    }
    const CliRun listed = cli({fixture("managed_care.835"), "--data", temp.path()});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    // The output ends in a line break; without SkipEmptyParts the empty piece after it would count
    // as a third line.
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Billed 500.00 less paid 320.00 leaves the 180.00 of adjustments; the last column is the name
    // of the matching record.
    EXPECT_EQ(lines[0], "ACCT-1001\tHALVORSEN, MARIT\t500.00\t400.00\t320.00\t180.00\tCO-45, PR-2, PR-3\t"
                        "NORTHWIND HEALTH PLAN\tEFT20260301A\t2026-02-28\t1\tHalvorsen, Marit");
    EXPECT_TRUE(lines[1].endsWith("\tNot found"));
    EXPECT_FALSE(QFileInfo::exists(QDir(temp.path()).filePath("postings.json")));

    const CliRun posted = cli({fixture("managed_care.835"), "--data", temp.path(), "--post"});
    EXPECT_EQ(posted.status, 0);
    // The total covers posted claims only: the 550.00 paid on the unmatched ACCT-1002 is left out.
    EXPECT_TRUE(posted.out.contains("Posted: 1, total paid $320.00; not found: 1; already posted: 0"));
    EXPECT_EQ(read_json(QDir(temp.path()).filePath("postings.json")).size(), 1u);
    const CliRun again = cli({fixture("managed_care.835"), "--data", temp.path(), "--post"});
    EXPECT_TRUE(again.out.contains("\tAlready posted\n"));
    EXPECT_EQ(read_json(QDir(temp.path()).filePath("postings.json")).size(), 1u);

    // A reversal alone takes money back: its total is written as a negative amount.
    const QString reversal = QDir(temp.path()).filePath("reversal_only.835");
    {
        // The block closes the file, so its content is on disk before the command opens it.
        QFile file(reversal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ST*835*1~BPR*H*0*C*NON************20260401~TRN*1*EFT0600*1~DTM*405*20260401~"
                   "N1*PR*NORTHWIND HEALTH PLAN~CLP*ACCT-1001*22*-500.00*-320.00*-80.00*12*PCN900001~"
                   "CAS*CO*45*-100.00~NM1*QC*1*HALVORSEN*MARIT****MI*NW100200~SE*8*1~");
    }
    const CliRun reversed = cli({reversal, "--data", temp.path(), "--post"});
    EXPECT_EQ(reversed.status, 0) << reversed.err.toStdString();
    EXPECT_TRUE(reversed.out.contains("Posted: 1, total paid -$320.00; not found: 0")) << reversed.out.toStdString();
}

TEST(Era835Command, PostingWaitsForTheApplicationToLetGoOfTheFolder)
{
    QTemporaryDir temp;
    const QString postings = QDir(temp.path()).filePath("postings.json");
    {
        Database application(temp.path()); // this process holds the folder, as the application would
        application.add_record(Json{{"id", "c1"}, {"templateId", "t1"}, {"name", "Halvorsen, Marit"},
                                    {"data", {{"box26_patient_account", "ACCT-1001"}, {"box28_total_charge", "500.00"}}}});
        // Makes sure the folder is held here; otherwise the refusal below would prove nothing.
        ASSERT_FALSE(application.is_locked_elsewhere());

        // Listing works while the folder is held; only --post has to wait.
        const CliRun listed = cli({fixture("managed_care.835"), "--data", temp.path()});
        EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
        EXPECT_TRUE(listed.out.startsWith("ACCT-1001\t")) << listed.out.toStdString();

        // A refused posting prints no rows at all, so its output cannot be mistaken for a finished
        // run.
        const CliRun refused = cli({fixture("managed_care.835"), "--data", temp.path(), "--post"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("veradesk-cli: the data folder %1 is in use by another process")
                                             .arg(temp.path())))
            << refused.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(postings));
    }
    // The Database is gone, and the same command that was refused now posts.
    const CliRun posted = cli({fixture("managed_care.835"), "--data", temp.path(), "--post"});
    EXPECT_EQ(posted.status, 0) << posted.err.toStdString();
    EXPECT_EQ(read_json(postings).size(), 1u);
}

TEST(Era835Command, ErrorsGoToStandardErrorWithStatusOne)
{
    QTemporaryDir temp;
    const QString letter = temp.filePath("letter.txt");
    write_file(letter, "Not a remittance.");
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{letter, "--data", temp.path()}, "No claim payments found in this file."},
        {{temp.filePath("absent.835")}, "Error parsing file: The file"},
        {{}, "era835 takes one FILE."},
        {{letter, "--bogus"}, "Unknown option: --bogus"},
    };
    // Each message goes to standard error alone, so output piped elsewhere holds rows or nothing.
    for (const auto& c : cases) {
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}
