// veradesk-cli over the data folder: which folder (--data over VERADESK_DATA over the
// application's), and the real reason a writing command refuses one.
#include "CliRun.h"
#include "ScratchFileSystem.h"
#include "SmallDisk.h"
#include "StoreTestSupport.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace store_test;

namespace {

// Runs veradesk-cli with exactly the given environment, so a test decides what VERADESK_DATA and
// HOME hold, and blocks until it ends.
CliRun run_with(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VERADESK_CLI), arguments);
    CliRun run;
    // After 60 seconds the process is killed and waited for, and the CliRun goes back without
    // status or output having been filled in.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash has no meaningful exit code, so it is reported as -1 and cannot pass for a status of
    // 0 or 1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Writes the two files directly instead of going through a Database. The patients share one name
// and differ by id, template_0 onwards, and mkpath also creates missing parent folders.
void make_store(const QString& dir, int patients)
{
    QDir().mkpath(dir);
    Json list = Json::array();
    for (int i = 0; i < patients; ++i)
        list.push_back(Json{{"id", "template_" + std::to_string(i)}, {"name", "Doe, Jane"}});
    write_file(QDir(dir).filePath("patients.json"), QByteArray::fromStdString(list.dump(2)));
    write_file(QDir(dir).filePath("claims.json"), "[]");
}

// A process named as one of ours, standing in for the holder the lock file names.
class NamedProcess final {
public:
    // Copies /bin/sleep under the wanted name and starts the copy, so a running process carries
    // that name. Waiting for the start makes pid() valid once the constructor returns.
    NamedProcess(const QString& folder, const QString& name)
    {
        const QString copy = QDir(folder).filePath(name);
        QFile::copy(QStringLiteral("/bin/sleep"), copy);
        m_process.start(copy, {QStringLiteral("60")});
        m_process.waitForStarted();
    }
    // Killing and then waiting leaves no process behind that still runs the copied file when its
    // folder is removed.
    ~NamedProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

} // namespace

#ifndef _WIN32
TEST(CliFolder, TheDataFolderIsChosenByDataOverTheVariable)
{
    QTemporaryDir root;
    const QString from_variable = QDir(root.path()).filePath("from-variable");
    const QString from_option = QDir(root.path()).filePath("from-option");
    const QString real = QDir(root.path()).filePath("disk/real");
    // The stores differ in their number of patients, 1, 2 and 3, so the count the command prints
    // tells which folder it read.
    make_store(from_variable, 1);
    make_store(from_option, 2);
    make_store(real, 3);
    const QString link = QDir(root.path()).filePath("linked");
    ASSERT_TRUE(QFile::link(real, link));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Paths the child derives from HOME end up in the scratch folder instead of the home of
    // whoever runs the test.
    environment.insert(QStringLiteral("HOME"), root.path());
    const QString out = QDir(root.path()).filePath("backup.json");
    struct Case {
        const char* what;
        QString variable;
        QStringList data;
        int patients;
    };
    const std::vector<Case> cases = {
        {"the variable alone", from_variable, {}, 1},
        {"--data wins over the variable", from_variable, {"--data", from_option}, 2},
        {"a folder that is a link is followed", link, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the value of the previous case; the environment is shared by all cases.
        environment.insert(QStringLiteral("VERADESK_DATA"), c.variable);
        const CliRun run = run_with(QStringList{"backup"} + c.data + QStringList{"--out", out}, environment);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // Only the start of the line is compared, so the singular and the plural both match: 2
        // patients begin with "Backed up 2 patient".
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Backed up %1 patient").arg(c.patients))) << run.out.toStdString();
    }
    const CliRun listed = run_with({"report", "--list", "--data", from_option}, environment);
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_FALSE(listed.out.isEmpty());
}

// Each writing command names the real reason it cannot work on the folder.
TEST(CliFolder, AWritingCommandSaysWhyItRefuses)
{
    struct Fault {
        const char* what;
        // Makes the fault on `dir` (a store already) and answers the words the refusal must have;
        // the returned holder keeps the fault alive.
        std::function<std::string(const SmallDisk& disk, const QString& dir, std::shared_ptr<void>& holder)> make;
    };
    const std::vector<Fault> faults = {
        {"read-only",
         [](const SmallDisk& disk, const QString&, std::shared_ptr<void>&) {
             // An empty answer means that the fault could not be produced on this machine; the
             // loop then skips the pass instead of failing it.
             return disk.remount_read_only() ? std::string("is read-only") : std::string();
         }},
        {"full",
         [](const SmallDisk&, const QString&, std::shared_ptr<void>&) { return std::string("is full"); }},
        {"locked by the application",
         [](const SmallDisk&, const QString& dir, std::shared_ptr<void>& holder) {
             auto db = std::make_shared<Database>(dir);
             auto app = std::make_shared<NamedProcess>(QDir(dir).filePath(".."), QStringLiteral("veradesk"));
             write_file(QDir(dir).filePath(".veradesk.lock"),
                        QByteArray::number(app->pid()) + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
             // A shared_ptr<void> keeps the deleter of the pair it was made from, so resetting the
             // holder closes the Database and kills the process.
             holder = std::make_shared<std::pair<std::shared_ptr<Database>, std::shared_ptr<NamedProcess>>>(db, app);
             return std::string("is locked by the application");
         }},
        {"locked by another veradesk-cli",
         [](const SmallDisk&, const QString& dir, std::shared_ptr<void>& holder) {
             auto db = std::make_shared<Database>(dir);
             // Only the process name differs from the fault before, so the words of the refusal
             // have to follow from who holds the lock.
             auto cli = std::make_shared<NamedProcess>(QDir(dir).filePath(".."), QStringLiteral("veradesk-cli"));
             write_file(QDir(dir).filePath(".veradesk.lock"),
                        QByteArray::number(cli->pid()) + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
             holder = std::make_shared<std::pair<std::shared_ptr<Database>, std::shared_ptr<NamedProcess>>>(db, cli);
             return std::string("is locked by another veradesk-cli");
         }},
    };
    // The words in capitals are placeholders, replaced in each pass by paths in that pass's own
    // folder.
    const std::vector<QStringList> commands = {
        {"import", "IMPORT_FILE"},
        {"export837", "--all", "--out", "OUT_FILE"},
        {"era835", "--post", "ERA_FILE"},
    };
    for (const Fault& fault : faults) {
        for (const QStringList& command : commands) {
            SCOPED_TRACE(std::string(fault.what) + ", " + command.first().toStdString());
            // Each of the 4 x 3 passes has a disk of its own, so a read-only or full one cannot
            // affect the next command.
            SmallDisk disk;
            if (!disk.mounted())
                GTEST_SKIP() << "a tmpfs cannot be mounted here: " << disk.why_not();
            // Input and output files lie outside the small disk, so the data folder is the only
            // place where the command can meet the fault.
            QTemporaryDir outside;
            const QString dir = disk.file_path("data");
            make_store(dir, 1);
            const QString import_file = QDir(outside.path()).filePath("more.json");
            write_file(import_file, R"({"templates": [{"id": "template_new", "name": "New, Person"}]})");
            // Takes the first remittance file by name; value(0) gives an empty string instead of
            // failing on an empty list.
            QFile::copy(QStringLiteral(VERADESK_FIXTURES "/era/") +
                            QDir(QStringLiteral(VERADESK_FIXTURES "/era")).entryList({"*.835"}).value(0),
                        QDir(outside.path()).filePath("remit.835"));
            std::shared_ptr<void> holder;
            std::string expected;
            {
                StdoutCapture quiet;
                expected = fault.make(disk, dir, holder);
            }
            // Skips this one pass, whereas GTEST_SKIP above ends the whole test.
            if (expected.empty()) {
                std::cout << "[ SKIPPED  ] " << fault.what << ": cannot be made here" << std::endl;
                continue;
            }
            // The disk is filled only after the store has been written, and here because
            // ASSERT_TRUE cannot be used in a function that returns a string.
            if (std::string(fault.what) == "full")
                ASSERT_TRUE(disk.fill());
            QStringList arguments;
            for (const QString& a : command)
                arguments << (a == "IMPORT_FILE" ? import_file
                              : a == "OUT_FILE"  ? QDir(outside.path()).filePath("batch.837")
                              : a == "ERA_FILE"  ? QDir(outside.path()).filePath("remit.835")
                                                 : a);
            arguments << "--data" << dir;
            // Read after the fault is in place, so the later comparison covers just what the
            // command itself did.
            const QByteArray before = read_file(QDir(dir).filePath("patients.json"));
            const CliRun run = run_cli(arguments);
            EXPECT_EQ(run.status, 1) << run.out.toStdString();
            EXPECT_NE(run.err.toStdString().find(expected), std::string::npos) << run.err.toStdString();
            // The application's being open may not be given as the reason in these words for any
            // fault, since for three of the four it would be false.
            EXPECT_EQ(run.err.indexOf(QStringLiteral("the application is open on it")), -1) << run.err.toStdString();
            EXPECT_EQ(read_file(QDir(dir).filePath("patients.json")), before);
            if (std::string(fault.what) == "full")
                disk.free();
            holder.reset();
        }
    }
}
#endif
