// What the store does when the disk is not as it left it: another program's edit in place that
// keeps the size and sets the modification time back, a save that fails, a file that cannot be
// read at all, another program's change while the store is open. On real file systems made for
// the test (a tmpfs with nanosecond times, an ext4 with whole-second times) where the machine
// allows mounting them.
#include "ScratchFileSystem.h"
#include "StoreTestSupport.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <functional>
#include <set>
#include <thread>

using namespace store_test;

#ifndef _WIN32
namespace {

using Kind = ScratchFileSystem::Kind;

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Parsed by the JSON library itself, not by the store's own reader.
Json parsed_independently(const QString& path)
{
    const QByteArray bytes = read_file(path);
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

// Overwrites the file's bytes in place (no new inode, no truncation) and sets the modification
// time back, as `rsync --inplace -t` or `touch -r` would.
void edit_in_place_keeping_mtime(const QString& path, const QByteArray& bytes)
{
    struct stat before {};
    ASSERT_EQ(::stat(native(path).c_str(), &before), 0);
    ASSERT_EQ(qint64(bytes.size()), qint64(before.st_size)) << "the edit must keep the size";
    const int fd = ::open(native(path).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), 0), ssize_t(bytes.size()));
    ::close(fd);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, native(path).c_str(), times, 0), 0);
}

// Waits for the start of the next second, so that what follows shares one whole-second time stamp.
void start_of_a_second()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    std::this_thread::sleep_until(ceil<seconds>(now) + milliseconds(5));
}

Json claim(const std::string& id, const std::string& note)
{
    return Json{{"id", id}, {"templateId", "template_a"}, {"note", note}, {"data", {{"1a", "X123"}}}};
}

struct SameSizeEdit {
    const char* name;
    // The file's new bytes, of the same size.
    std::function<QByteArray(QByteArray)> edit;
};

std::vector<SameSizeEdit> same_size_edits()
{
    return {
        {"a value lengthened in one claim and shortened in the next",
         [](QByteArray text) {
             text.replace("\"note\": \"aaaa\"", "\"note\": \"aaaaaa\"");
             text.replace("\"note\": \"bbbb\"", "\"note\": \"bb\"");
             return text;
         }},
        {"two claims of equal length swapped",
         [](QByteArray text) {
             const int first = text.indexOf("{\n    \"id\": \"record_000001\"");
             const int second = text.indexOf("{\n    \"id\": \"record_000002\"");
             const int length = second - first;
             const QByteArray a = text.mid(first, length);
             const QByteArray b = text.mid(second, length);
             text.replace(second, length, a);
             text.replace(first, length, b);
             return text;
         }},
    };
}

// Element texts the store writes are the same length for record_000001 and record_000002.
void fill(Database& db)
{
    db.add_record(claim("record_000000", "aaaa"));
    db.add_record(claim("record_000001", "bbbb"));
    db.add_record(claim("record_000002", "cccc"));
    db.add_record(claim("record_000003", "dddd"));
}

std::set<std::string> ids_of(const Json& claims)
{
    std::set<std::string> ids;
    for (const Json& c : claims)
        ids.insert(c.at("id").get<std::string>());
    return ids;
}

} // namespace

// Between two saves another program edits claims.json in place, keeping its size and setting
// its modification time back. On a file system with whole-second times the signature cannot see
// it; the check of each copied claim's bytes (its separators, its checksum) does, and the save
// serialises from memory. Either way the file saved parses and holds exactly what memory holds.
TEST(StoreTrust, ASameSizeEditInPlaceNeverSplicesTheNextSave)
{
    for (const Kind kind : {Kind::Tmpfs, Kind::Ext4WholeSeconds}) {
        for (const bool places_from_read : {false, true}) {
            for (const SameSizeEdit& edit : same_size_edits()) {
                SCOPED_TRACE(std::string(ScratchFileSystem::name(kind)) + ", " + edit.name +
                             (places_from_read ? ", after opening" : ", after a save"));
                ScratchFileSystem fs(kind);
                if (!fs.mounted()) {
                    std::cout << "[ SKIPPED  ] " << ScratchFileSystem::name(kind) << ": " << fs.why_not() << std::endl;
                    continue;
                }
                const QString claims = fs.file_path("claims.json");
                auto quiet = std::make_unique<StdoutCapture>();
                auto db = std::make_unique<Database>(fs.path());
                fill(*db);
                if (places_from_read) {
                    db.reset();
                    db = std::make_unique<Database>(fs.path());
                }
                start_of_a_second();
                ASSERT_TRUE(db->update_record("record_000003", Json{{"note", "eeee"}}).written);
                const QByteArray before = read_file(claims);
                const QByteArray edited = edit.edit(before);
                ASSERT_NE(edited, before);
                edit_in_place_keeping_mtime(claims, edited);

                const Saved<std::optional<Json>> saved = db->update_record("record_000003", Json{{"note", "ffff"}});
                const Json on_disk = parsed_independently(claims);
                EXPECT_EQ(on_disk, db->get_records());
                EXPECT_EQ(ids_of(on_disk).size(), on_disk.size()) << "no claim twice";
                if (saved.written) {
                    // Nothing of the edit survives a save that serialised from memory.
                    EXPECT_EQ(ids_of(on_disk), (std::set<std::string>{"record_000000", "record_000001",
                                                                       "record_000002", "record_000003"}));
                    EXPECT_EQ(on_disk[0]["note"], "aaaa");
                    EXPECT_EQ(on_disk[1]["id"], "record_000001");
                    EXPECT_EQ(on_disk[3]["note"], "ffff");
                } else {
                    // The signature saw the edit: refused, nothing overwritten, memory is the disk.
                    EXPECT_NE(saved.written.reason.find("another program changed the file"), std::string::npos)
                        << saved.written.reason;
                    EXPECT_EQ(read_file(claims), edited);
                }
                quiet.reset();
                if (kind == Kind::Tmpfs)
                    EXPECT_FALSE(saved.written) << "nanosecond change times always show the edit";
                else
                    std::cout << "  " << edit.name << (places_from_read ? " (after opening)" : " (after a save)")
                              << ": " << (saved.written ? "caught by the check of the copied bytes, saved from memory"
                                                         : "caught by the change time, refused")
                              << std::endl;
            }
        }
    }
}

namespace {

// Any write that would make a file longer than one byte fails (EFBIG), as the kernel enforces it.
class FileSizeLimit final {
public:
    FileSizeLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_old_handler);
    }

private:
    rlimit m_old {};
    void (*m_old_handler)(int) = nullptr;
};

struct FailedChange {
    const char* name;
    const char* file;
    std::function<WriteResult(Database&)> change;
    // The list in memory that belongs to `file`.
    std::function<Json(Database&)> in_memory;
};

std::vector<FailedChange> failed_changes()
{
    const auto claims = [](Database& db) { return db.get_records(); };
    const auto patients = [](Database& db) { return db.get_templates(); };
    const auto codes = [](Database& db) { return db.get_custom_codes(); };
    return {
        {"add a claim", "claims.json", [](Database& db) { return db.add_record(claim("record_new", "n")).written; },
         claims},
        {"change a claim", "claims.json",
         [](Database& db) { return db.update_record("record_000001", Json{{"note", "changed"}}).written; }, claims},
        {"delete a claim", "claims.json", [](Database& db) { return db.delete_record("record_000002"); }, claims},
        {"set statuses", "claims.json",
         [](Database& db) { return db.set_claim_statuses({{"record_000000", "Paid"}}); }, claims},
        {"add a patient", "patients.json",
         [](Database& db) { return db.add_template(Json{{"name", "New, Patient"}}).written; }, patients},
        {"delete a patient", "patients.json",
         [](Database& db) { return db.delete_template("template_a"); }, patients},
        {"add a custom code", "custom_codes.json",
         [](Database& db) { return db.add_custom_code("99999", "Visit", "CPT").written; }, codes},
        {"delete a custom code", "custom_codes.json",
         [](Database& db) {
             const std::string id = db.get_custom_codes()[0]["id"].get<std::string>();
             return db.delete_custom_code(id).written;
         },
         codes},
    };
}

} // namespace

// A change whose save failed is in neither memory nor the disk: the next successful save
// (after the fault is gone) never writes it behind the user's back.
TEST(StoreTrust, AFailedSaveLeavesMemoryAsTheDiskIs)
{
    for (const FailedChange& change : failed_changes()) {
        SCOPED_TRACE(change.name);
        QTemporaryDir dir;
        StdoutCapture quiet;
        Database db(dir.path());
        db.add_template(Json{{"id", "template_a"}, {"name", "Doe, Jane"}});
        fill(db);
        db.add_custom_code("11111", "Old code", "CPT");
        const QString path = QDir(dir.path()).filePath(change.file);
        const QByteArray before = read_file(path);

        WriteResult written;
        {
            FileSizeLimit full;
            written = change.change(db);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(read_file(path), before);
        EXPECT_EQ(change.in_memory(db), parsed_independently(path));
        if (std::string(change.file) == "patients.json")
            EXPECT_EQ(db.get_records(), parsed_independently(QDir(dir.path()).filePath("claims.json")))
                << "a patient's claims stay with it";

        // A later save of another file writes nothing of the failed change.
        ASSERT_TRUE(db.add_record(claim("record_later", "l")).written);
        ASSERT_TRUE(db.add_template(Json{{"name", "Later, Patient"}}).written);
        ASSERT_TRUE(db.add_custom_code("22222", "Later code", "CPT").written);
        const Json after = parsed_independently(path);
        EXPECT_EQ(change.in_memory(db), after);
        const std::string all = read_file(QDir(dir.path()).filePath("claims.json")).toStdString() +
            read_file(QDir(dir.path()).filePath("patients.json")).toStdString() +
            read_file(QDir(dir.path()).filePath("custom_codes.json")).toStdString();
        EXPECT_EQ(all.find("record_new"), std::string::npos);
        EXPECT_EQ(all.find("\"changed\""), std::string::npos);
        EXPECT_EQ(all.find("New, Patient"), std::string::npos);
        EXPECT_EQ(all.find("99999"), std::string::npos);
    }
}

namespace {

struct ReadFault {
    const char* name;
    // Puts the fault in place of `path` (which holds the file's good content until then).
    std::function<void(const QString& path)> apply;
};

std::vector<ReadFault> read_faults()
{
    return {
        {"a loop of symbolic links (ELOOP)",
         [](const QString& path) {
             QFile::rename(path, path + ".good");
             QFile::link(path + ".loop", path);
             QFile::link(path, path + ".loop");
         }},
        {"a folder in its place (EISDIR)",
         [](const QString& path) {
             QFile::rename(path, path + ".good");
             QDir().mkdir(path);
         }},
    };
}

} // namespace

// A data file that cannot be read (not one whose content is bad) is never taken for an empty
// one: the store refuses writes to it, says why at the opening, and replaces nothing.
TEST(StoreTrust, AFileThatCannotBeReadIsNeverReplaced)
{
    for (const char* name : {"claims.json", "patients.json", "custom_codes.json"}) {
        for (const ReadFault& fault : read_faults()) {
            SCOPED_TRACE(std::string(name) + ", " + fault.name);
            QTemporaryDir dir;
            StdoutCapture quiet;
            {
                Database db(dir.path());
                db.add_template(Json{{"id", "template_a"}, {"name", "Doe, Jane"}});
                fill(db);
                db.add_custom_code("11111", "Old code", "CPT");
            }
            const QString path = QDir(dir.path()).filePath(name);
            fault.apply(path);
            const auto entries = [&] {
                QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                names.removeAll(QStringLiteral(".veradesk.lock"));
                return names;
            };
            const QStringList before = entries();

            Database db(dir.path());
            const QStringList notices = db.take_notices();
            ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
            EXPECT_TRUE(notices[0].contains(QString::fromLatin1(name))) << notices[0].toStdString();
            EXPECT_TRUE(notices[0].contains(QStringLiteral("could not be read"))) << notices[0].toStdString();
            EXPECT_TRUE(db.take_notices().isEmpty()) << "told once";

            WriteResult written;
            if (std::string(name) == "claims.json")
                written = db.add_record(claim("record_new", "n")).written;
            else if (std::string(name) == "patients.json")
                written = db.add_template(Json{{"name", "New, Patient"}}).written;
            else
                written = db.add_custom_code("99999", "Visit", "CPT").written;
            EXPECT_FALSE(written);
            EXPECT_NE(written.reason.find("could not be read"), std::string::npos) << written.reason;
            EXPECT_EQ(entries(), before) << "nothing replaced, nothing kept aside";
            EXPECT_TRUE(QFileInfo::exists(path + ".good"));
        }
    }
}

// Another program changes a data file while the store has it open: a new claim or patient goes
// on top of that change; a change to what is there is refused with the reason, memory takes the
// other program's file, and nothing of it is overwritten.
TEST(StoreTrust, AnotherProgramsChangeIsNeverOverwrittenSilently)
{
    struct Case {
        const char* name;
        const char* file;
        QByteArray outside;
        std::function<Saved<Json>(Database&)> change;
        bool goes_on_top;
    };
    const std::vector<Case> cases = {
        {"a new claim", "claims.json", R"([{"id":"record_outside","templateId":"template_a"}])",
         [](Database& db) { return db.add_record(claim("record_new", "n")); }, true},
        {"a new patient", "patients.json", R"([{"id":"template_outside","name":"Out, Side"}])",
         [](Database& db) { return db.add_template(Json{{"name", "New, Patient"}}); }, true},
        {"a changed claim", "claims.json",
         R"([{"id":"record_000001","templateId":"template_a","note":"outside"}])",
         [](Database& db) {
             auto saved = db.update_record("record_000001", Json{{"note", "mine"}});
             return Saved<Json>{saved.value.value_or(Json()), saved.written};
         },
         false},
        {"a new custom code", "custom_codes.json", R"([{"id":"code_outside","code":"77777","type":"CPT"}])",
         [](Database& db) { return db.add_custom_code("99999", "Visit", "CPT"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        StdoutCapture quiet;
        Database db(dir.path());
        db.add_template(Json{{"id", "template_a"}, {"name", "Doe, Jane"}});
        fill(db);
        db.add_custom_code("11111", "Old code", "CPT");
        const QString path = QDir(dir.path()).filePath(c.file);
        write_file(path, c.outside);

        const Saved<Json> saved = c.change(db);
        const Json on_disk = parsed_independently(path);
        if (c.goes_on_top) {
            EXPECT_TRUE(saved.written) << saved.written.reason;
            ASSERT_EQ(on_disk.size(), 2u);
            EXPECT_EQ(on_disk[0], Json::parse(c.outside.constData())[0]);
        } else {
            EXPECT_FALSE(saved.written);
            EXPECT_NE(saved.written.reason.find("another program changed the file"), std::string::npos)
                << saved.written.reason;
            EXPECT_EQ(on_disk, Json::parse(c.outside.constData()));
        }
        const Json in_memory = std::string(c.file) == "claims.json" ? db.get_records()
            : std::string(c.file) == "patients.json"                ? db.get_templates()
                                                                    : db.get_custom_codes();
        EXPECT_EQ(in_memory, on_disk);
    }
}
#endif
