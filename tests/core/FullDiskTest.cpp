// Saves on a disk that fails: every kind of file the application writes, on a real full file
// system (a 2 MB tmpfs mounted for the test, where the machine allows it) and under a file-size
// limit set by the kernel (which any machine allows). Each save must answer the system's reason
// and leave the old file whole and alone.
#include "SmallDisk.h"
#include "StoreTestSupport.h"
#include "common/AtomicFile.h"
#include "store/Database.h"
#include "store/FolderLock.h"
#include "store/Settings.h"
#include "store/StoreTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#endif

#include <functional>
#include <memory>

using namespace store_test;

namespace {

#ifndef _WIN32

// Any write that would make a file longer than one byte fails, as the kernel enforces it.
class FileSizeLimit final {
public:
    // The limit holds for the whole process and not just for the store, so an object of this class
    // should live only around the change under test.
    FileSizeLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ ends the process by default. Ignored, the write fails with an error instead,
        // whose text is "File too large". This must come before the limit is lowered.
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        // Only the soft limit goes down. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        small.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // Restored after the limit, the reverse of the constructor, so the low limit is never in
        // force together with the default signal action.
        std::signal(SIGXFSZ, m_old_handler);
    }

private:
    rlimit m_old {};
    void (*m_old_handler)(int) = nullptr;
};

// One kind of file: prepare() writes its old state through the application's own code and
// answers the change to try once the disk fails.
struct FileKind {
    // name serves only the failure messages; file is the one, inside the folder, whose content
    // must survive.
    const char* name;
    const char* file;
    // Works in two stages: the outer call runs while the disk still works, the function it returns
    // runs after the disk has begun to fail.
    std::function<std::function<WriteResult()>(const QString& dir)> prepare;
};

// The returned changes run after prepare has ended, so they hold the Database or Settings through
// a captured shared_ptr; a captured reference would dangle. It cannot be a unique_ptr, because
// std::function needs something copyable.
std::vector<FileKind> file_kinds()
{
    return {
        {"patients", "patients.json",
         [](const QString& dir) {
             auto db = std::make_shared<Database>(dir);
             db->add_template(Json{{"name", "Old, Patient"}});
             return std::function<WriteResult()>(
                 [db] { return db->add_template(Json{{"name", "New, Patient"}}).written; });
         }},
        {"claims (small file)", "claims.json",
         [](const QString& dir) {
             auto db = std::make_shared<Database>(dir);
             db->add_record(Json{{"name", "Old claim"}, {"templateId", "template_a"}});
             return std::function<WriteResult()>([db] {
                 return db->add_record(Json{{"name", "New claim"}, {"templateId", "template_a"}}).written;
             });
         }},
        {"claim update", "claims.json",
         [](const QString& dir) {
             auto db = std::make_shared<Database>(dir);
             // The store gives the id, so it is taken from the saved value and carried into the
             // change.
             const std::string id = db->add_record(Json{{"name", "Old claim"}}).value["id"];
             return std::function<WriteResult()>(
                 [db, id] { return db->update_record(id, Json{{"data", Json{{"a", "b"}}}}).written; });
         }},
        {"claim delete", "claims.json",
         [](const QString& dir) {
             // A delete leaves less to store than before, yet it too must fail and keep the old
             // file.
             auto db = std::make_shared<Database>(dir);
             const std::string id = db->add_record(Json{{"name", "Old claim"}}).value["id"];
             return std::function<WriteResult()>([db, id] { return db->delete_record(id); });
         }},
        {"custom codes", "custom_codes.json",
         [](const QString& dir) {
             auto db = std::make_shared<Database>(dir);
             db->add_custom_code("99213", "Office visit", "CPT");
             return std::function<WriteResult()>(
                 [db] { return db->add_custom_code("99214", "Office visit, longer", "CPT").written; });
         }},
        {"settings", "settings.json",
         [](const QString& dir) {
             auto settings = std::make_shared<Settings>(dir);
             // set() alone writes nothing here; the save() that follows creates the old file, and
             // in the change below it is again save() that answers for the disk.
             settings->set("practice", "name", "Old Clinic");
             settings->save();
             return std::function<WriteResult()>([settings] {
                 settings->set("practice", "name", "New Clinic");
                 return settings->save();
             });
         }},
        {"backup", "backup.json",
         [](const QString& dir) {
             const QString path = QDir(dir).filePath("backup.json");
             StoreTransfer::write(path, Json::array({Json{{"id", "template_old"}}}), Json::array(), "2026", nullptr);
             return std::function<WriteResult()>([path] {
                 std::string error;
                 // Reports through a bool and an error text, which are turned into a WriteResult
                 // so that this kind can be checked like the others.
                 const bool ok = StoreTransfer::write(path, Json::array({Json{{"id", "template_new"}}}),
                                                      Json::array(), "2027", &error);
                 return ok ? WriteResult::success() : WriteResult::failure(error);
             });
         }},
        {"import", "claims.json",
         [](const QString& dir) {
             auto db = std::make_shared<Database>(dir);
             db->add_template(Json{{"name", "Old, Patient"}});
             db->add_record(Json{{"name", "Old claim"}});
             return std::function<WriteResult()>([db] {
                 // An import brings a patient and a claim that refers to it, so it concerns two
                 // files. The check compares patients.json as well as claims.json, so a half-done
                 // import would be noticed.
                 StoreTransfer::Contents incoming;
                 incoming.templates.push_back(Json{{"id", "template_in"}, {"name", "In, Coming"}});
                 incoming.records.push_back(Json{{"id", "record_in"}, {"templateId", "template_in"}});
                 std::string error;
                 const auto added = StoreTransfer::import_into(*db, incoming, &error);
                 return added ? WriteResult::success() : WriteResult::failure(error);
             });
         }},
    };
}

// Temporary files of an unfinished save carry ".tmp-" in their name; hidden ones are looked for
// too.
QStringList leftovers(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
}

// The failed change answered `reason`, and the files on disk are exactly as before it.
void expect_failed_and_untouched(const FileKind& kind, const QString& dir, const std::function<WriteResult()>& change,
                                 const std::string& reason)
{
    const QString path = QDir(dir).filePath(kind.file);
    // Taken after prepare and before the change. Neither a full disk nor the size limit hinders
    // reading.
    const QByteArray before = read_file(path);
    const QString patients = QDir(dir).filePath("patients.json");
    // A missing patients.json counts as empty, so a failed change that creates one with content is
    // caught as well.
    const QByteArray patients_before = QFileInfo::exists(patients) ? read_file(patients) : QByteArray();
    // Without old content the later comparison would be empty against empty and prove nothing. It
    // also catches a prepare step that failed unnoticed, since those steps ignore their results.
    ASSERT_FALSE(before.isEmpty());
    WriteResult result;
    {
        // The inner block ends the capture before the expectations run, so their failure messages
        // are not swallowed.
        StdoutCapture quiet;
        result = change();
    }
    EXPECT_FALSE(result) << kind.name;
    // Looks for the reason anywhere in the text, so a writer may put words of its own around it.
    EXPECT_NE(result.reason.find(reason), std::string::npos) << kind.name << ": " << result.reason;
    EXPECT_EQ(read_file(path), before) << kind.name;
    EXPECT_EQ(QFileInfo::exists(patients) ? read_file(patients) : QByteArray(), patients_before) << kind.name;
    EXPECT_NO_THROW(read_json(path)) << kind.name;
    EXPECT_TRUE(leftovers(dir).isEmpty()) << kind.name << ": " << leftovers(dir).join(' ').toStdString();
}

#endif

} // namespace

#ifndef _WIN32

TEST(FullDisk, EveryKindOfFileKeepsItsOldContentOnAFullDisk)
{
    for (const FileKind& kind : file_kinds()) {
        // A new disk for each kind: the one before is full and holds the files of another kind.
        SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.why_not()
                         << "); the file-size-limit test below covers the same writers";
        // The old state needs room, so it is written before fill() takes the rest of the disk.
        const auto change = kind.prepare(disk.path());
        ASSERT_TRUE(disk.fill());
        expect_failed_and_untouched(kind, disk.path(), change, "No space left on device");
    }
}

TEST(FullDisk, EveryKindOfFileKeepsItsOldContentWhenTheKernelRefusesTheWrite)
{
    for (const FileKind& kind : file_kinds()) {
        QTemporaryDir dir;
        const auto change = kind.prepare(dir.path());
        // Declared last on purpose. It starts after prepare has written the old file, and it is
        // destroyed first, so the limit is lifted before the store held by change is released and
        // the folder removed.
        FileSizeLimit limit;
        expect_failed_and_untouched(kind, dir.path(), change, "File too large");
    }
}

TEST(FullDisk, TheStoreDropsAFailedChangeSoTheNextSaveNeverWritesIt)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << disk.why_not();
    Database db(disk.path());
    db.add_record(Json{{"name", "First"}, {"templateId", "template_a"}});
    ASSERT_TRUE(disk.fill());
    // Declared outside the block so that the result outlives the output capture and can be checked
    // after it.
    Saved<Json> saved;
    {
        StdoutCapture quiet;
        saved = db.add_record(Json{{"name", "Second"}, {"templateId", "template_a"}});
    }
    EXPECT_FALSE(saved.written);
    EXPECT_EQ(saved.written.reason, "No space left on device");
    // The refused claim must leave memory too. If it stayed, the next successful save would write
    // it along with the new one.
    EXPECT_EQ(db.get_record_count("template_a"), 1) << "memory is as the disk is";

    disk.free();
    Saved<Json> third = db.add_record(Json{{"name", "Third"}, {"templateId", "template_a"}});
    EXPECT_TRUE(third.written) << third.written.reason;
    const Json on_disk = read_json(QDir(disk.path()).filePath("claims.json"));
    // First and Third make two; three would mean the refused claim had been kept and written
    // later.
    ASSERT_EQ(on_disk.size(), 2u) << "the user was told Second was not saved: it never is";
    EXPECT_EQ(on_disk[0]["name"], "First");
    EXPECT_EQ(on_disk[1]["name"], "Third");
}

TEST(FullDisk, AnAtomicWriteMakesTheFilePrivateAndFollowsALinkInTheUsersOwnFolder)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("real.json");
    ASSERT_TRUE(AtomicFile::replace(target, "old"));
    // Opens the file to group and others so that the next replace has something to tighten.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther));
    // Qt reports the owner's rights twice, as Owner and as User, when the running user owns the
    // file, so plain owner read and write shows up as these four flags.
    const QFileDevice::Permissions kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
        QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.json")));
    // Written through the link: the content must land in real.json while link.json stays a link.
    // Renaming a new file over the link's own path would turn it into an ordinary file and leave
    // the target old.
    ASSERT_TRUE(AtomicFile::replace(dir.filePath("link.json"), "new"));
    EXPECT_TRUE(QFileInfo(dir.filePath("link.json")).isSymLink());
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(QFile::permissions(target), kept);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

// The folder could not be taken: the reason decides the message at start-up.
TEST(FullDisk, AFolderOnAReadOnlyOrFullDiskIsNotTakenAndSaysWhy)
{
    {
        SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << "a tmpfs cannot be mounted here: " << disk.why_not();
        ASSERT_TRUE(disk.fill());
        // The probe answers without a Database, and the Database opened afterwards must come to
        // the same status.
        EXPECT_EQ(FolderLock::probe(disk.path()).status, FolderLock::Status::DiskFull);
        // Declared before db, so it is destroyed after it and also catches what db prints while
        // closing.
        StdoutCapture quiet;
        Database db(disk.path());
        // True although no other program holds the folder: it means the folder was not taken, and
        // folder_access() tells why.
        EXPECT_TRUE(db.is_locked_elsewhere());
        EXPECT_EQ(db.folder_access().status, FolderLock::Status::DiskFull);
        EXPECT_EQ(db.folder_access().reason, "No space left on device");
    }
    {
        // Needs no check of its own for a failed mount: the skip in the first block leaves the
        // whole test, so this point is reached only where mounting has worked.
        SmallDisk disk;
        ASSERT_TRUE(disk.remount_read_only()) << std::strerror(errno);
        EXPECT_EQ(FolderLock::probe(disk.path()).status, FolderLock::Status::ReadOnly);
        StdoutCapture quiet;
        Database db(disk.path());
        EXPECT_EQ(db.folder_access().status, FolderLock::Status::ReadOnly);
        // A store that could not take its folder refuses the change and reports it as not written.
        EXPECT_FALSE(db.add_record(Json{{"name", "x"}}).written);
    }
}

#endif
