#pragma once

#include "common/Json.h"
#include "store/FolderLock.h"
#include "store/ListPlaces.h"
#include "store/Saved.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CustomCodeStore;
class JsonFile;

// The practice's patients ("templates"), claims ("records"), postings and custom codes, kept
// in JSON files in the per-user data folder. Operations that reload first see changes made on
// disk; a file whose size and modification time are unchanged since it was last read or
// written is not parsed again.
class Database final {
public:
    // Later: the constructor leaves claims.json for read_claims(), so that a window can be shown
    // before a year of claims is read.
    enum class ClaimsReading { Now, Later };

    explicit Database(const QString& data_dir = QString(), ClaimsReading reading = ClaimsReading::Now);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString data_dir() const { return m_data_dir; }
    QString pdf_dir() const;
    // The data folder could not be taken (another process holds it, it is read-only, its disk
    // is full): this store reads but never writes, and folder_access() says why.
    bool is_locked_elsewhere() const { return !m_lock->held(); }
    const FolderLock::Outcome& folder_access() const { return m_lock->outcome(); }
    // Whether another process holds the data folder, found without reading any file.
    static bool folder_in_use(const QString& data_dir);
    // What the user must be told once about the opening (files that could not be made private,
    // a data file that could not be read); handed out once, then empty.
    QStringList take_notices();

    // Reads claims.json (a store opened with ClaimsReading::Later). It may run on another thread
    // while nothing else calls this store; is_reading_claims() tells the others to wait.
    void read_claims();
    bool is_reading_claims() const { return m_reading_claims.load(); }

    // Patients
    const Json& get_templates();                                   // reloads
    std::optional<Json> get_template(const std::string& id) const; // in memory
    // Every change answers whether its file was written (Saved::written, WriteResult); after a
    // failed write memory is taken back from the disk, so a change is on disk and in memory or
    // in neither.
    Saved<Json> add_template(Json patient);
    // patients.json first; when it cannot be written, claims.json is left as it was too.
    WriteResult delete_template(const std::string& id);

    // Claims. The reference from get_records() stays valid until the next store call.
    const Json& get_records();                            // reloads
    Json get_records(const std::string& patient_id);      // reloads; empty id: every claim
    int get_record_count(const std::string& patient_id) const;
    std::optional<Json> get_record(const std::string& id); // reloads
    Saved<Json> add_record(Json record);
    // value absent (and nothing written) when no claim has the id.
    Saved<std::optional<Json>> update_record(const std::string& id, const Json& members);
    WriteResult delete_record(const std::string& id);

    QString get_pdf_path(const QString& file_name);

    // Claim queries
    Json query_by_icd10(const std::string& code, int months = 0);
    Json query_by_cpt(const std::string& code, int months = 0);
    Json query_recent_claims(int days = 30);
    Json query_by_patient_name(const std::string& name);
    Json get_claim_statistics();

    // Changes whenever the claim list in memory may have changed (a reload, an edit), so
    // views can keep what they derived from the claims until then.
    std::uint64_t records_revision() const { return m_records_revision; }

    // Postings and receivables
    Json get_all_postings(const std::string& type = std::string(), int days = 0);
    Json get_ar_aging_data();
    double get_days_in_ar();
    // postings.json as on disk (reloaded when it changed); valid until the next store call.
    const Json& get_postings();
    // Adds postings at the end of postings.json in one atomic write; on failure nothing is
    // added, in memory or on disk.
    WriteResult append_postings(Json postings);
    // Replaces the members of the posting at `index` of get_postings() (a denial's status).
    WriteResult update_posting(std::size_t index, const Json& members);
    // Sets each claim's `status` (and `updatedAt`) in one write of claims.json.
    WriteResult set_claim_statuses(const std::vector<std::pair<std::string, std::string>>& statuses);
    // Sets the given members of each claim (and its `updatedAt`) in one write of claims.json.
    WriteResult set_claim_members(const std::vector<std::pair<std::string, Json>>& members);
    // Puts the members `names` of each claim back as `before` holds them (id, then an object of
    // those members; a member it lacks is taken out of the claim), in one write of claims.json:
    // how a change of many claims is taken back.
    WriteResult restore_claim_members(const std::vector<std::pair<std::string, Json>>& before,
                                      const std::vector<std::string>& names);

    // Custom codes (in memory, saved after each change)
    Json get_custom_codes(const std::string& type = std::string()) const;
    Saved<Json> add_custom_code(const std::string& code, const std::string& description, const std::string& type,
                                const std::string& category = std::string(), double fee = 0.0);
    Saved<std::optional<Json>> update_custom_code(const std::string& id, const Json& members);
    // value: whether a code had the id.
    Saved<bool> delete_custom_code(const std::string& id);
    Json search_custom_codes(const std::string& query, const std::string& type = std::string()) const;
    // Answers the number added; on an entry whose fee is not a number it stops, sets *error
    // and answers the number added so far.
    Saved<int> import_custom_codes(const Json& entries, std::string* error = nullptr);
    Json export_custom_codes(const std::string& type = std::string()) const;

    // The in-memory lists and their saves, for the whole-store import.
    Json& templates() { return m_templates; }
    Json& records()
    {
        m_claim_index_valid = false;
        ++m_records_revision;
        m_record_places.forget_all(); // any claim may change through this reference
        return m_records;
    }
    WriteResult save_templates();
    WriteResult save_records();

private:
    void note_read_failure(const JsonFile& file);
    void take_templates_from_disk();
    void take_records_from_disk();
    template <typename T>
    Saved<T> codes_as_on_disk_unless_written(Saved<T> saved)
    {
        if (!saved.written)
            m_custom_codes = codes_from_disk();
        return saved;
    }
    Json codes_from_disk();
    void reload_templates();
    void reload_records();
    void ensure_cms1500_form();
    void remove_unfinished_saves();
    void remove_claims_where(const std::function<bool(const Json&)>& removed);
    void migrate_pdf_paths();
    CustomCodeStore custom_code_store();
    // postings.json as on disk (parsed again only when the file changed).
    const Json& postings();
    const std::vector<std::size_t>& claim_positions_of(const std::string& patient_id);
    // Changes the claims whose ids `change` knows (it answers whether it changed the claim) and
    // writes claims.json once; after a failed write memory is read again from the disk.
    WriteResult change_claims(const std::function<bool(const std::string& id, Json& claim)>& change);

    QString m_data_dir;
    QStringList m_notices;
    std::unique_ptr<FolderLock> m_lock;
    std::unique_ptr<JsonFile> m_patients_file;
    std::unique_ptr<JsonFile> m_claims_file;
    std::unique_ptr<JsonFile> m_postings_file;
    std::unique_ptr<JsonFile> m_codes_file;
    Json m_templates = Json::array();
    Json m_records = Json::array();
    Json m_custom_codes = Json::array();
    Json m_postings = Json::array();
    // Positions of each patient's claims in m_records, rebuilt after the list changes: the
    // browser asks for every visible patient's claims in a row.
    std::unordered_map<std::string, std::vector<std::size_t>> m_claims_by_patient;
    bool m_claim_index_valid = false;
    std::uint64_t m_records_revision = 0;
    std::atomic<bool> m_reading_claims{false};
    // Where each claim stands in claims.json: a save copies the claims that did not change from
    // there and serialises only the others.
    ListPlaces m_record_places;
};
