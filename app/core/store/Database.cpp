/*
 * Holds patients, claims, postings and custom codes in memory as JSON lists and writes a list back
 * to its file after a change. The constructor takes the folder lock before it tidies, migrates or
 * reads. Most reading calls first reload a list whose file is no longer current. A change to the
 * claims must keep m_records, m_record_places, the patient index and the revision in step. After a
 * failed write, claims and patients are read again from the disk, while postings are rolled back
 * in memory.
 */
#include "store/Database.h"

#include "common/PrivateFiles.h"
#include "common/paths.h"
#include "form/BlankForm.h"
#include "store/ClaimQueries.h"
#include "store/CustomCodeStore.h"
#include "store/JsonFile.h"
#include "billing/PostingsReader.h"
#include "store/StoreTransfer.h"
#include "common/TimeStamp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <iostream>

namespace {

const char* const kFormPdf = BlankForm::file_name;

std::string local(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

// "template_" / "record_" + the first 12 hex digits of a random (v4) UUID.
std::string new_id(const char* prefix)
{
    // Id128 gives 32 hex digits without dashes. The version digit of a v4 UUID is the 13th, so the
    // first 12 are all random (48 bits).
    const QString hex = QUuid::createUuid().toString(QUuid::Id128);
    return prefix + hex.left(12).toLower().toStdString();
}

// An empty id, or one that is not text, counts as none, so the add methods replace it with a new
// one.
bool has_id(const Json& record)
{
    const auto it = record.find("id");
    return it != record.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

bool text_equals(const Json& record, const char* key, const std::string& value)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}

// A claim may name its patient under either key; one match is enough.
bool belongs_to(const Json& claim, const std::string& patient_id)
{
    return text_equals(claim, "templateId", patient_id) || text_equals(claim, "template_id", patient_id);
}

// Copies a file keeping its times; false when the copy failed.
bool copy_keeping_times(const QString& from, const QString& to)
{
    // QFile::copy() does not overwrite, so an existing target has to go first.
    if (QFileInfo::exists(to))
        QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    const QFileInfo source(from);
    QFile target(to);
    // File times can only be set on an open file. When it does not open, the copy keeps its own
    // times and still counts as done.
    if (target.open(QIODevice::ReadWrite)) {
        target.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
        target.setFileTime(source.lastRead(), QFileDevice::FileAccessTime);
    }
    return true;
}

} // namespace

// An empty folder name means the default data folder. The order matters: the folder must exist
// before it can be locked, the files must exist as objects before they can be told to refuse
// writes, and leftovers are removed before anything is read.
Database::Database(const QString& data_dir, ClaimsReading reading)
    : m_data_dir(QDir::cleanPath(data_dir.isEmpty() ? paths::DATA_LOCAL_DIR() : data_dir))
{
    std::string folder_error;
    if (!PrivateFiles::make_folder(m_data_dir, &folder_error))
        std::cout << "Data folder " << local(m_data_dir) << ": " << folder_error << std::endl;
    (void)PrivateFiles::make_folder(pdf_dir());

    const QDir dir(m_data_dir);
    m_patients_file = std::make_unique<JsonFile>(dir.filePath(QStringLiteral("patients.json")), JsonFile::Kind::List);
    m_claims_file = std::make_unique<JsonFile>(dir.filePath(QStringLiteral("claims.json")), JsonFile::Kind::List);
    m_postings_file = std::make_unique<JsonFile>(dir.filePath(QStringLiteral("postings.json")), JsonFile::Kind::List);
    m_codes_file = std::make_unique<JsonFile>(dir.filePath(QStringLiteral("custom_codes.json")), JsonFile::Kind::List);

    // Two writers on one folder would lose each other's claims: the second one only reads.
    m_lock = std::make_unique<FolderLock>(m_data_dir);
    const FolderLock::Outcome access = m_lock->acquire();
    // Without the lock the database still opens and reads, but all four files refuse to be
    // written, whether the folder is busy or not writable.
    if (!m_lock->held()) {
        const QString reason = access.status == FolderLock::Status::InUse
            ? QStringLiteral("the data folder is in use by another process")
            : QStringLiteral("the data folder cannot be written: ") + QString::fromStdString(access.reason);
        for (JsonFile* file : {m_patients_file.get(), m_claims_file.get(), m_postings_file.get(), m_codes_file.get()})
            file->refuse_writes(reason);
        std::cout << "Data folder " << local(m_data_dir) << ": " << reason.toStdString()
                  << "; changes will not be saved" << std::endl;
    }

    if (m_lock->held()) {
        remove_unfinished_saves();
        ensure_cms1500_form();
        // Files and folders from older versions, other tools or a restore are narrowed too.
        const QString privacy = PrivateFiles::warning_for(m_data_dir, PrivateFiles::narrow_tree(m_data_dir));
        if (!privacy.isEmpty()) {
            std::cout << privacy.toStdString() << std::endl;
            m_notices << privacy;
        }
    }
    m_templates = m_patients_file->read();
    // Runs right after the patients are read, so the rest of the program finds a form name in
    // pdfPath.
    migrate_pdf_paths();
    m_custom_codes = m_codes_file->read();
    // With ClaimsReading::Later the constructor ends here, and the owner calls read_claims()
    // itself. Until then m_reading_claims stays true, and neither read failures nor an unfinished
    // import have been reported.
    m_reading_claims = reading == ClaimsReading::Later;
    if (reading == ClaimsReading::Now)
        read_claims();
}

void Database::read_claims()
{
    m_records = Json::array();
    m_records = m_claims_file->read(&m_record_places);
    m_claim_index_valid = false;
    ++m_records_revision;
    m_reading_claims = false;
    // The patients and codes were read by the constructor, but their failures are noted here
    // together with the claims'. The postings are left out because they are first read when
    // postings() is called.
    for (const JsonFile* file : {m_patients_file.get(), m_claims_file.get(), m_codes_file.get()})
        note_read_failure(*file);
    // An import killed between its files left its journal: finish it before anyone works here.
    if (m_lock->held())
        if (const std::optional<QString> finished = StoreTransfer::finish_unfinished_import(*this)) {
            std::cout << finished->toStdString() << std::endl;
            m_notices << *finished;
        }
}

void Database::note_read_failure(const JsonFile& file)
{
    if (file.read_failure().empty())
        return;
    m_notices << QStringLiteral("%1 could not be read (%2). Nothing will be saved to it until it can be read, so "
                                "what it holds is not lost; what it holds is not shown meanwhile.")
                     .arg(QDir::toNativeSeparators(file.path()), QString::fromStdString(file.read_failure()));
}

// Hands each notice over once: a second call answers an empty list until something new is noted.
QStringList Database::take_notices()
{
    QStringList notices = m_notices;
    m_notices.clear();
    return notices;
}

// Defaulted here, where JsonFile is a complete type, as a unique_ptr needs to delete what it
// holds.
Database::~Database() = default;

// True only when another holder has the folder; one that merely cannot be written answers false.
bool Database::folder_in_use(const QString& data_dir)
{
    return FolderLock::probe(data_dir).status == FolderLock::Status::InUse;
}

QString Database::pdf_dir() const
{
    return QDir(m_data_dir).filePath(QStringLiteral("pdfs"));
}

// A save cut short (the program killed, the power gone) leaves its temporary file beside the
// data file; the data file itself is whole. Only the holder of the folder may remove them.
void Database::remove_unfinished_saves()
{
    QDir dir(m_data_dir);
    // The names begin with a dot, so on Unix they are listed only with QDir::Hidden.
    for (const QString& name : dir.entryList({QStringLiteral(".*.json.tmp-*")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

// A form already in the pdfs folder is left as it is. Otherwise the first source that both exists
// and copies wins, in the order of the list below.
void Database::ensure_cms1500_form()
{
    const QString target = QDir(pdf_dir()).filePath(QLatin1String(kFormPdf));
    if (QFileInfo::exists(target)) {
        std::cout << "CMS-1500 form: " << local(target) << std::endl;
        return;
    }
    const QStringList sources = {
        QDir(paths::ASSETS_DIR()).filePath(QLatin1String(kFormPdf)),
        QDir(QDir(paths::BUNDLE_DIR()).filePath(QStringLiteral("assets"))).filePath(QLatin1String(kFormPdf)),
        QDir(QDir(paths::APP_DIR()).filePath(QStringLiteral("assets"))).filePath(QLatin1String(kFormPdf)),
        QDir(QDir::current().filePath(QStringLiteral("assets"))).filePath(QLatin1String(kFormPdf)),
        QDir(QDir(paths::source_root()).filePath(QStringLiteral("assets"))).filePath(QLatin1String(kFormPdf)),
    };
    for (const QString& source : sources) {
        const QString absolute = QFileInfo(source).absoluteFilePath();
        if (QFileInfo::exists(absolute) && copy_keeping_times(absolute, target)) {
            (void)PrivateFiles::make_private(target);
            return;
        }
    }
    // Reached only when every source failed. A line marked "(exists)" in the list then points to a
    // copy that failed rather than to a form that was not there.
    std::cout << "Warning: the blank CMS-1500 form could not be copied into " << local(pdf_dir()) << "; tried:"
              << std::endl;
    for (const QString& source : sources) {
        const QString absolute = QFileInfo(source).absoluteFilePath();
        std::cout << "  " << local(absolute) << (QFileInfo::exists(absolute) ? " (exists)" : " (missing)")
                  << std::endl;
    }
}

// Gives patients whose pdfPath is absent, empty or not text the blank form's name. The file is
// written only if at least one patient changed, so an ordinary start costs no save.
void Database::migrate_pdf_paths()
{
    bool changed = false;
    for (auto& patient : m_templates) {
        const auto it = patient.find("pdfPath");
        if (it == patient.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            patient["pdfPath"] = kFormPdf;
            changed = true;
        }
    }
    if (changed)
        (void)save_templates(); // a failure is printed; the migration is done again next start
}

// A reload replaces the whole list, so references to single patients taken before it must not be
// used after it.
void Database::reload_templates()
{
    if (!m_patients_file->is_current())
        m_templates = m_patients_file->read();
}

void Database::reload_records()
{
    if (m_claims_file->is_current())
        return;
    // The old list goes first, so a year of claims is never held twice; the places are noted
    // afresh: the old ones never outlive a change they did not see.
    m_records = Json::array();
    m_records = m_claims_file->read(&m_record_places);
    // The positions in the patient index belong to the old list. Clearing the flag makes
    // claim_positions_of() build it again, and the raised revision shows that the claims changed.
    m_claim_index_valid = false;
    ++m_records_revision;
}

// Builds the index on the first call after a change and then answers from it without walking the
// claims. It works on the list in memory, so the caller reloads first. The reference holds until
// the index is next rebuilt; copy the positions if the claims may change meanwhile.
const std::vector<std::size_t>& Database::claim_positions_of(const std::string& patient_id)
{
    if (!m_claim_index_valid) {
        m_claims_by_patient.clear();
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const Json& claim = m_records[i];
            const auto a = claim.find("templateId");
            const auto b = claim.find("template_id");
            const bool has_a = a != claim.end() && a->is_string();
            const bool has_b = b != claim.end() && b->is_string();
            if (has_a)
                m_claims_by_patient[a->get_ref<const std::string&>()].push_back(i);
            // A claim is listed under both ids when they differ, but once when they agree. With
            // templateId "A" and template_id "B", claim 4 is in both lists; with "A" twice it is
            // in A's list a single time.
            if (has_b && !(has_a && *a == *b))
                m_claims_by_patient[b->get_ref<const std::string&>()].push_back(i);
        }
        m_claim_index_valid = true;
    }
    // Lives as long as the program, so an unknown patient can be answered by reference too.
    static const std::vector<std::size_t> none;
    const auto it = m_claims_by_patient.find(patient_id);
    return it == m_claims_by_patient.end() ? none : it->second;
}

WriteResult Database::save_templates()
{
    return m_patients_file->write(m_templates);
}

// Changes memory only: the caller clears the index flag, raises the revision and saves. The test
// runs over the whole list before any claim moves, so it sees each one intact.
void Database::remove_claims_where(const std::function<bool(const Json&)>& removed)
{
    if (!m_records.is_array())
        return;
    auto& claims = m_records.get_ref<Json::array_t&>();
    std::vector<char> gone(claims.size(), 0);
    for (std::size_t i = 0; i < claims.size(); ++i)
        gone[i] = removed(claims[i]) ? 1 : 0;
    // The places go by the old positions, the same flags that decide below, so list and places
    // lose the same entries.
    m_record_places.erase_if([&](std::size_t i) { return i < gone.size() && gone[i]; });
    std::size_t kept = 0;
    // Closes the gaps in one pass, in order. With claims 1 and 3 of five gone, 2 moves to 1 and 4
    // moves to 2; kept ends at 3 and the last two slots are erased. The test for kept != i avoids
    // moving a claim onto itself.
    for (std::size_t i = 0; i < claims.size(); ++i) {
        if (gone[i])
            continue;
        if (kept != i)
            claims[kept] = std::move(claims[i]);
        ++kept;
    }
    claims.erase(claims.begin() + static_cast<std::ptrdiff_t>(kept), claims.end());
}

// The places are handed over with the list, so a claim altered in memory must be marked with
// m_record_places.changed(), and removed ones dropped with erase_if(), before this call.
WriteResult Database::save_records()
{
    return m_claims_file->write_list(m_records, m_record_places);
}

// ---- patients

const Json& Database::get_templates()
{
    reload_templates();
    return m_templates;
}

// Looks through the list as last read, without a reload, and answers a copy of the first match.
std::optional<Json> Database::get_template(const std::string& id) const
{
    for (const auto& patient : m_templates)
        if (text_equals(patient, "id", id))
            return patient;
    return std::nullopt;
}

// Anything but an object is replaced by an empty one. A caller's own id is kept without a
// duplicate test, while both stamps are always set anew. After a failed write the patient is still
// returned, so the caller must look at the write result.
Saved<Json> Database::add_template(Json patient)
{
    if (!patient.is_object())
        patient = Json::object();
    if (!has_id(patient))
        patient["id"] = new_id("template_");
    const std::string now = TimeStamp::now_iso();
    patient["createdAt"] = now;
    patient["updatedAt"] = now;
    reload_templates(); // another program's change since the last read is kept: the patient goes on top
    m_templates.push_back(patient);
    WriteResult written = save_templates();
    if (!written)
        take_templates_from_disk();
    return {std::move(patient), std::move(written)};
}

// Removes the patient and the claims naming it under either key. These are two files and no single
// write covers both, so patients.json goes first and is put back if claims.json then fails.
WriteResult Database::delete_template(const std::string& id)
{
    // Kept for the case where the first write succeeds and the second fails: by then the disk no
    // longer has the patient.
    const Json patients_before = m_templates;
    auto& patients = m_templates;
    for (auto it = patients.begin(); it != patients.end();)
        it = text_equals(*it, "id", id) ? patients.erase(it) : it + 1;
    remove_claims_where([&](const Json& claim) { return belongs_to(claim, id); });
    m_claim_index_valid = false;
    ++m_records_revision;
    WriteResult written = save_templates();
    if (!written) {
        // Neither file changed: memory takes both back from the disk.
        take_templates_from_disk();
        take_records_from_disk();
        return written;
    }
    written = save_records();
    if (!written) {
        // The patient is gone from patients.json but its claims are still in claims.json: put
        // the patient back, so the pair stays as it was, and take both from the disk.
        m_templates = patients_before;
        (void)save_templates();
        // The write that puts the patient back may fail as well, so memory follows whatever the
        // disk now holds.
        take_templates_from_disk();
        take_records_from_disk();
    }
    return written;
}

// ---- claims

const Json& Database::get_records()
{
    reload_records();
    return m_records;
}

// An empty id answers all claims; otherwise copies of the patient's claims, in list order.
Json Database::get_records(const std::string& patient_id)
{
    reload_records();
    if (patient_id.empty())
        return m_records;
    Json out = Json::array();
    for (const std::size_t i : claim_positions_of(patient_id))
        out.push_back(m_records[i]);
    return out;
}

int Database::get_record_count(const std::string& patient_id) const
{
    int count = 0;
    for (const auto& claim : m_records)
        if (text_equals(claim, "templateId", patient_id))
            ++count;
    return count;
}

std::optional<Json> Database::get_record(const std::string& id)
{
    reload_records();
    for (const auto& claim : m_records)
        if (text_equals(claim, "id", id))
            return claim;
    return std::nullopt;
}

// Follows add_template(): an id is made only when there is none, and both stamps are set anew. The
// reload has to come before the append, since it replaces the list and would drop a claim added
// earlier.
Saved<Json> Database::add_record(Json record)
{
    if (!record.is_object())
        record = Json::object();
    if (!has_id(record))
        record["id"] = new_id("record_");
    const std::string now = TimeStamp::now_iso();
    record["createdAt"] = now;
    record["updatedAt"] = now;
    reload_records(); // another program's change since the last read is kept: the claim goes on top
    m_records.push_back(record);
    m_claim_index_valid = false;
    ++m_records_revision;
    WriteResult written = save_records();
    if (!written)
        take_records_from_disk();
    return {std::move(record), std::move(written)};
}

// Each given member replaces the claim's whole value of that name; nested objects are not merged.
// Members not given stay as they are.
Saved<std::optional<Json>> Database::update_record(const std::string& id, const Json& members)
{
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        Json& claim = m_records[index];
        if (!text_equals(claim, "id", id))
            continue;
        // Marked before the save, which is given the places along with the list.
        m_record_places.changed(index);
        if (members.is_object())
            for (auto it = members.begin(); it != members.end(); ++it)
                claim[it.key()] = it.value();
        m_claim_index_valid = false;
        ++m_records_revision;
        // Set after the members, so an updatedAt among them does not survive.
        claim["updatedAt"] = TimeStamp::now_iso();
        // Copied before the save: after a failed one the list is read again and the reference to
        // the claim no longer holds.
        Json changed = claim;
        WriteResult written = save_records();
        if (!written)
            take_records_from_disk();
        return {std::move(changed), std::move(written)};
    }
    // An unknown id is no write failure: the empty optional says it, and nothing is written.
    return {std::nullopt, WriteResult::success()};
}

// Removes every claim with the id. When none has it, the file is still written and the result is
// that of the write.
WriteResult Database::delete_record(const std::string& id)
{
    remove_claims_where([&](const Json& claim) { return text_equals(claim, "id", id); });
    m_claim_index_valid = false;
    ++m_records_revision;
    WriteResult written = save_records();
    if (!written)
        take_records_from_disk();
    return written;
}

// ---- form PDFs

QString Database::get_pdf_path(const QString& file_name)
{
    // A copy in the pdfs folder wins over the program's own assets, which are searched in the
    // order below.
    const QString in_pdfs = QDir(pdf_dir()).filePath(file_name);
    if (QFileInfo::exists(in_pdfs))
        return in_pdfs;
    const QStringList folders = {
        paths::ASSETS_DIR(),
        QDir(paths::BUNDLE_DIR()).filePath(QStringLiteral("assets")),
        QDir(paths::APP_DIR()).filePath(QStringLiteral("assets")),
    };
    for (const QString& folder : folders) {
        const QString found = QDir(folder).filePath(file_name);
        if (!QFileInfo::exists(found))
            continue;
        if (!m_lock->held())
            return found; // the data folder is another process's to write
        (void)PrivateFiles::make_folder(pdf_dir());
        // A failed copy is no obstacle: the caller gets the asset's own path instead.
        if (!copy_keeping_times(found, in_pdfs))
            return found;
        (void)PrivateFiles::make_private(in_pdfs);
        return in_pdfs;
    }
    std::cout << "Warning: PDF not found: " << local(in_pdfs) << std::endl;
    // Answers the path where the file would be, so the caller must be ready for one that does not
    // exist.
    return in_pdfs;
}

// ---- claim queries

Json Database::query_by_icd10(const std::string& code, int months)
{
    reload_records();
    // ClaimQueries refers to m_records instead of owning it, so the reload comes first. It lives
    // for this one call; the results are copies and outlast it.
    return ClaimQueries(m_records).query_by_icd10(code, months);
}

Json Database::query_by_cpt(const std::string& code, int months)
{
    reload_records();
    return ClaimQueries(m_records).query_by_cpt(code, months);
}

Json Database::query_recent_claims(int days)
{
    reload_records();
    return ClaimQueries(m_records).query_recent_claims(days);
}

Json Database::query_by_patient_name(const std::string& name)
{
    reload_records();
    return ClaimQueries(m_records).query_by_patient_name(name);
}

Json Database::get_claim_statistics()
{
    reload_records();
    reload_templates();
    return ClaimQueries(m_records).get_claim_statistics(m_templates);
}

// ---- custom codes

CustomCodeStore Database::custom_code_store()
{
    // Made afresh for each call, over the list held here. The callback captures this database, so
    // the store must not outlive it.
    return CustomCodeStore(m_custom_codes, [this](const Json& codes) { return m_codes_file->write(codes); });
}

Json Database::get_custom_codes(const std::string& type) const
{
    // The store is built over a changeable list, hence the cast; the call made through it is const
    // and leaves the codes alone.
    return const_cast<Database*>(this)->custom_code_store().get_custom_codes(type);
}

Saved<Json> Database::add_custom_code(const std::string& code, const std::string& description, const std::string& type,
                               const std::string& category, double fee)
{
    // The store leaves a change in memory even when its save fails, so the calls that change codes
    // pass their result through codes_as_on_disk_unless_written().
    return codes_as_on_disk_unless_written(custom_code_store().add_custom_code(code, description, type, category, fee));
}

Saved<std::optional<Json>> Database::update_custom_code(const std::string& id, const Json& members)
{
    return codes_as_on_disk_unless_written(custom_code_store().update_custom_code(id, members));
}

Saved<bool> Database::delete_custom_code(const std::string& id)
{
    return codes_as_on_disk_unless_written(custom_code_store().delete_custom_code(id));
}

Json Database::search_custom_codes(const std::string& query, const std::string& type) const
{
    return const_cast<Database*>(this)->custom_code_store().search_custom_codes(query, type);
}

Saved<int> Database::import_custom_codes(const Json& entries, std::string* error)
{
    return codes_as_on_disk_unless_written(custom_code_store().import_custom_codes(entries, error));
}

Json Database::export_custom_codes(const std::string& type) const
{
    return const_cast<Database*>(this)->custom_code_store().export_custom_codes(type);
}

// ---- postings and receivables

const Json& Database::postings()
{
    // The postings are read when first asked for and again when the file is no longer current. The
    // returned reference shows the new content after a later reload.
    if (!m_postings_file->is_current())
        m_postings = m_postings_file->read();
    return m_postings;
}

Json Database::get_all_postings(const std::string& type, int days)
{
    // Listing postings is done without the claims, so an empty list stands in for them and
    // claims.json is not reloaded.
    return PostingsReader(Json::array(), postings()).get_all_postings(type, days);
}

Json Database::get_ar_aging_data()
{
    reload_records();
    return PostingsReader(m_records, postings()).get_ar_aging_data();
}

double Database::get_days_in_ar()
{
    reload_records();
    return PostingsReader(m_records, postings()).get_days_in_ar();
}

const Json& Database::get_postings()
{
    return postings();
}

// Anything but a list adds nothing, though the file is still written.
WriteResult Database::append_postings(Json added)
{
    postings();
    // Taken after the refresh, so that a failed write cuts off exactly what was added: with 40
    // postings before and 3 added, the last 3 go again.
    const std::size_t before = m_postings.size();
    if (added.is_array())
        for (Json& posting : added)
            m_postings.push_back(std::move(posting));
    WriteResult written = m_postings_file->write(m_postings);
    if (!written)
        m_postings.erase(m_postings.begin() + static_cast<std::ptrdiff_t>(before), m_postings.end());
    return written;
}

// The index counts in the list as it is after the refresh below. One past the end, or members that
// are not an object, is answered as a failure before anything changes.
WriteResult Database::update_posting(std::size_t index, const Json& members)
{
    postings();
    if (index >= m_postings.size() || !members.is_object())
        return WriteResult::failure("the posting is no longer in postings.json");
    const Json before = m_postings[index];
    for (auto it = members.begin(); it != members.end(); ++it)
        m_postings[index][it.key()] = it.value();
    WriteResult written = m_postings_file->write(m_postings);
    // Only this posting was touched, so putting it back is enough.
    if (!written)
        m_postings[index] = before;
    return written;
}

// Offers each claim with a text id to the callback and saves once for all of them. The callback
// must answer true if it altered the claim: only then is the claim marked as changed. The id is a
// reference into the claim itself, so it should be read before the claim's members are changed.
WriteResult Database::change_claims(const std::function<bool(const std::string& id, Json& claim)>& change)
{
    reload_records();
    bool any = false;
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        Json& claim = m_records[index];
        const auto id = claim.find("id");
        if (id == claim.end() || !id->is_string() || !change(id->get_ref<const std::string&>(), claim))
            continue;
        m_record_places.changed(index);
        any = true;
    }
    // No claim was altered, so there is no write and the revision stays.
    if (!any)
        return {};
    m_claim_index_valid = false;
    ++m_records_revision;
    WriteResult written = save_records();
    if (!written) // memory holds changes the disk does not: take the disk's
        take_records_from_disk();
    return written;
}

// Sets many statuses in one pass and one save. Ids that no claim has are passed over.
WriteResult Database::set_claim_statuses(const std::vector<std::pair<std::string, std::string>>& statuses)
{
    if (statuses.empty())
        return {};
    // Points into the caller's list, which outlives the call. When an id is given twice, the later
    // status wins.
    std::unordered_map<std::string, const std::string*> wanted;
    for (const auto& [id, status] : statuses)
        wanted[id] = &status;
    // Taken once, so all claims changed together carry the same stamp.
    const std::string now = TimeStamp::now_iso();
    return change_claims([&](const std::string& id, Json& claim) {
        const auto found = wanted.find(id);
        if (found == wanted.end())
            return false;
        claim["status"] = *found->second;
        claim["updatedAt"] = now;
        return true;
    });
}

WriteResult Database::set_claim_members(const std::vector<std::pair<std::string, Json>>& members)
{
    if (members.empty())
        return {};
    std::unordered_map<std::string, const Json*> wanted;
    for (const auto& [id, changes] : members)
        wanted[id] = &changes;
    const std::string now = TimeStamp::now_iso();
    return change_claims([&](const std::string& id, Json& claim) {
        const auto found = wanted.find(id);
        if (found == wanted.end() || !claim.is_object())
            return false;
        for (const auto& change : found->second->items())
            claim[change.key()] = change.value();
        // Comes after the members, so this stamp replaces an updatedAt given among them.
        claim["updatedAt"] = now;
        return true;
    });
}

// Undoes a change to the named members, using the values saved before it. No new stamp is set:
// updatedAt returns to its old value only if it is among the names.
WriteResult Database::restore_claim_members(const std::vector<std::pair<std::string, Json>>& before,
                                            const std::vector<std::string>& names)
{
    if (before.empty())
        return {};
    std::unordered_map<std::string, const Json*> saved;
    for (const auto& [id, members] : before)
        saved[id] = &members;
    return change_claims([&](const std::string& id, Json& claim) {
        const auto found = saved.find(id);
        if (found == saved.end() || !claim.is_object())
            return false;
        // A name missing from the saved values was not in the claim then, so it is removed. With
        // names "status" and "note" and only "status" saved, the status is put back and the note
        // erased.
        for (const std::string& name : names) {
            const auto kept = found->second->find(name);
            if (kept != found->second->end())
                claim[name] = *kept;
            else
                claim.erase(name);
        }
        return true;
    });
}

// ---- after a failed write: memory as the disk is

void Database::take_templates_from_disk()
{
    // Without this the file could still count as current, and the reload would keep the unsaved
    // list.
    m_patients_file->forget_sync();
    reload_templates();
}

// The reload also renews the places and clears the index, both of which still describe the change
// that was not saved.
void Database::take_records_from_disk()
{
    m_claims_file->forget_sync();
    reload_records();
}

// Reads without asking whether the file is current, since it is memory that is out of step here.
Json Database::codes_from_disk()
{
    return m_codes_file->read();
}
