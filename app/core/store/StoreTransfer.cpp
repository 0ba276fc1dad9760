/*
 * Moves patients, claims and the folder's other data files between the store and a single JSON
 * file. On the way out, backup() gathers everything, serialise() builds the text and write()
 * replaces the target. On the way in, parse() checks the structure before anything is changed, and
 * import_into() adds what the store lacks, going by id for patients and claims. An import first
 * writes its contents to a journal in the data folder and removes it at the end;
 * finish_unfinished_import() looks for a leftover journal and runs the same import again. Failures
 * come back as an empty result or false, with the reason in the optional error string.
 */
#include "store/StoreTransfer.h"

#include "common/AtomicFile.h"
#include "common/FileBytes.h"
#include "common/TimeStamp.h"
#include "store/DataFiles.h"
#include "store/Database.h"
#include "store/JsonFile.h"
#include "store/json/JsonReader.h"
#include "store/json/JsonWriter.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <unordered_set>

namespace {

// Returns false in every case so that a bool function can report and leave in one statement;
// functions that return an optional ignore the result. Callers may pass null when they do not want
// the text.
bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// A list under `key`: absent counts as empty; anything but a list of objects with a text id
// is refused with a message naming the first bad item.
bool take_list(const Json& root, const char* key, const char* item_word, Json& out, std::string* error)
{
    auto it = root.find(key);
    if (it == root.end()) {
        out = Json::array();
        return true;
    }
    if (!it->is_array())
        return fail(error, std::string("'") + key + "' is not a list");
    // Items are numbered from 1 in the messages, so index 0 is reported as item 1. Two items with
    // the same id pass this check; append_new() later keeps the first of them.
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& item = (*it)[i];
        if (!item.is_object())
            return fail(error, std::string(item_word) + " " + std::to_string(i + 1) + " in '" + key +
                                   "' is not an object");
        auto id = item.find("id");
        // The order of the tests matters: get_ref throws on a value that is not a string, so the
        // type is tested before the text is looked at.
        if (id == item.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
            return fail(error, std::string(item_word) + " " + std::to_string(i + 1) + " in '" + key +
                                   "' has no 'id'");
    }
    // Assigned after every item has passed, so a refused list leaves out untouched.
    out = *it;
    return true;
}

// More lenient than take_list(): items without a text id are passed over instead of refused,
// because this runs over the list already in the store, where such an item must not block an
// import.
std::unordered_set<std::string> ids_of(const Json& list)
{
    std::unordered_set<std::string> ids;
    ids.reserve(list.size() * 2 + 1);
    for (const Json& item : list) {
        if (!item.is_object())
            continue;
        auto id = item.find("id");
        if (id != item.end() && id->is_string())
            ids.insert(id->get<std::string>());
    }
    return ids;
}

// Moves over the items whose id the target lacks and returns how many. With ids a, b in the target
// and b, c, c incoming, one item is added: b is known and the second c meets the first. The stored
// item wins over an incoming one of the same id. Each incoming item needs a text id, as
// take_list() ensures; without one, at() or get_ref throws.
int append_new(Json& target, Json&& incoming)
{
    std::unordered_set<std::string> known = ids_of(target);
    int added = 0;
    for (Json& item : incoming) {
        const std::string& id = item.at("id").get_ref<const std::string&>();
        // insert() copies the id into the set before the item is moved; id refers into the item
        // and must not be used after the move.
        if (known.insert(id).second) {
            target.push_back(std::move(item));
            ++added;
        }
    }
    return added;
}

} // namespace

std::string StoreTransfer::serialise(const Json& templates, const Json& records, const std::string& backup_date,
                                     const Json& files)
{
    // The outer object is written by hand so the two lists are not copied into it first; the
    // text is the same as writing {backup_date?, templates, records} whole.
    static const Json empty = Json::array();
    std::string out = "{";
    bool first = true;
    auto member = [&](const char* key, const Json& value) {
        // The separator goes before each member, not after it, so no comma is left over whichever
        // optional members are written.
        out += first ? "\n  \"" : ",\n  \"";
        first = false;
        out += key;
        out += "\": ";
        out += JsonWriter::dump_nested(value, 2, true, 1);
    };
    if (!backup_date.empty())
        member("backup_date", Json(backup_date));
    // An object in files, even an empty one, makes this a full backup with "format" and "files";
    // any other value gives a plain export of the two lists.
    const bool backup = files.is_object();
    if (backup)
        member("format", Json(kFormat));
    // Both keys are written even when a list is not an array, because parse() refuses a file that
    // has neither.
    member("templates", templates.is_array() ? templates : empty);
    member("records", records.is_array() ? records : empty);
    if (backup)
        member("files", files);
    out += "\n}";
    return out;
}

bool StoreTransfer::write(const QString& path, const Json& templates, const Json& records,
                          const std::string& backup_date, std::string* error, const Json& files)
{
    std::string text;
    try {
        // The text is complete before the target is touched, so an exception while serialising
        // leaves an existing file at path alone.
        text = serialise(templates, records, backup_date, files);
    } catch (const std::exception& e) {
        return fail(error, e.what());
    }
    const WriteResult written = AtomicFile::replace(path, text);
    return written ? true : fail(error, written.reason);
}

std::optional<StoreTransfer::Contents> StoreTransfer::read(const QString& path, std::string* error)
{
    FileBytes bytes;
    std::string reason;
    if (!bytes.read(path, &reason)) {
        fail(error, reason);
        return std::nullopt;
    }
    // The parser works directly on the buffer, so bytes has to live until parse() returns.
    return parse(bytes.begin(), bytes.end(), error);
}

std::optional<StoreTransfer::Contents> StoreTransfer::parse(const char* begin, const char* end, std::string* error)
{
    Json root;
    try {
        root = JsonReader::parse(begin, end);
    } catch (const std::exception& e) {
        fail(error, e.what());
        return std::nullopt;
    }
    if (!root.is_object()) {
        fail(error, "the file does not hold a JSON object");
        return std::nullopt;
    }
    // A missing list counts as empty, but a file with neither is some other JSON file: saying
    // "Imported 0 items." of it would tell the user an import happened.
    if (!root.contains("templates") && !root.contains("records")) {
        fail(error, "the file holds neither patients (\"templates\") nor claims (\"records\")");
        return std::nullopt;
    }
    const auto format = root.find("format");
    // A file without "format" is accepted, as plain exports have none. The type is tested first
    // because get<int> throws on, say, a string.
    if (format != root.end() && (!format->is_number_integer() || format->get<int>() > kFormat)) {
        fail(error, "the file was written by a newer version of the program (format " + format->dump() + ")");
        return std::nullopt;
    }
    Contents contents;
    // The || stops at the first refused list, so error describes that one and is not overwritten
    // by the second check.
    if (!take_list(root, "templates", "patient", contents.templates, error) ||
        !take_list(root, "records", "claim", contents.records, error))
        return std::nullopt;
    const auto files = root.find("files");
    if (files != root.end()) {
        if (!files->is_object()) {
            fail(error, "'files' is not an object");
            return std::nullopt;
        }
        for (auto it = files->begin(); it != files->end(); ++it) {
            // Outside input naming a file: only a plain data file name of the folder is taken.
            if (!DataFiles::is_data_file_name(QString::fromStdString(it.key()))) {
                fail(error, "'files' names '" + it.key() + "', which is not a data file of the folder");
                return std::nullopt;
            }
            if (!it.value().is_array() && !it.value().is_object()) {
                fail(error, "'files' holds '" + it.key() + "' as neither a list nor an object");
                return std::nullopt;
            }
        }
        // Taken over once every entry has passed, so one bad name or value refuses the whole file.
        // Without a "files" member, contents.files keeps its initial value.
        contents.files = *files;
    }
    return contents;
}

// Copies the contents and hands the copy to the moving overload, so the caller's object stays
// usable.
int StoreTransfer::merge_into(Json& templates, Json& records, const Contents& incoming)
{
    return merge_into(templates, records, Contents(incoming));
}

int StoreTransfer::merge_into(Json& templates, Json& records, Contents&& incoming)
{
    // append_new() uses push_back, which needs an array or null, and the later size bookkeeping
    // needs a real array, so each list is made one first.
    if (!templates.is_array())
        templates = Json::array();
    if (!records.is_array())
        records = Json::array();
    return append_new(templates, std::move(incoming.templates)) + append_new(records, std::move(incoming.records));
}

std::optional<int> StoreTransfer::import_into(Database& db, const Contents& incoming, std::string* error)
{
    return import_into(db, Contents(incoming), error);
}

std::optional<int> StoreTransfer::import_into(Database& db, Contents&& incoming, std::string* error)
{
    // The journal first: a kill between the files below leaves it, and the next start finishes.
    const QString journal = QDir(db.data_dir()).filePath(journal_name());
    {
        // The journal is written from incoming while it is still whole; the moves below empty it.
        // A journal that cannot be written ends the import before the store is touched.
        const WriteResult journaled =
            AtomicFile::replace(journal, serialise(incoming.templates, incoming.records, std::string(), incoming.files));
        if (!journaled) {
            fail(error, "the import could not be prepared: " + journaled.reason);
            return std::nullopt;
        }
    }
    // Taken out first because the rest of incoming is handed on to merge_pair().
    Json files = std::move(incoming.files);
    std::optional<int> added = merge_pair(db, std::move(incoming), error);
    // The other files follow only when both lists were saved. The answer is the sum: 3 patients
    // and claims plus 2 postings gives 5.
    if (added) {
        const std::optional<int> restored = restore_files(db, files, error);
        added = restored ? std::optional<int>(*added + *restored) : std::nullopt;
    }
    // Removed after success and after a reported failure alike, so a journal found at start-up
    // points to an import that was interrupted, not to one that failed and told the user.
    QFile::remove(journal);
    return added;
}

// Adds the patients and claims to the store's own lists and saves both, or takes the additions out
// again and returns nothing.
std::optional<int> StoreTransfer::merge_pair(Database& db, Contents&& incoming, std::string* error)
{
    // Called for their effect, with the results ignored, before the lists are used directly
    // through templates() and records().
    db.get_templates();
    db.get_records();
    if (!db.templates().is_array())
        db.templates() = Json::array();
    if (!db.records().is_array())
        db.records() = Json::array();
    // The merge only appends, so undoing it means cutting the lists back to these sizes.
    const std::size_t old_template_count = db.templates().size();
    const std::size_t old_record_count = db.records().size();

    const int added = merge_into(db.templates(), db.records(), std::move(incoming));
    WriteResult written = db.save_templates();
    // records are saved only if templates were, and written keeps the first failure, which is the
    // one reported at the end.
    if (written)
        written = db.save_records();
    if (written)
        return added;

    // With 10 patients before and 13 after the merge, items 10 to 12 are erased. get_ref throws on
    // anything but an array, which the checks above rule out.
    auto cut_back = [](Json& list, std::size_t size) {
        auto& items = list.get_ref<Json::array_t&>();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(size), items.end());
    };
    cut_back(db.templates(), old_template_count);
    cut_back(db.records(), old_record_count);
    // Put back whichever file was already replaced; a failure here leaves that file as the
    // merge wrote it, which the reason below does not hide.
    (void)db.save_templates();
    (void)db.save_records();
    // Gives the reason from the save that failed first; the results of the two restoring saves are
    // dropped so they cannot replace it.
    fail(error, written.reason);
    return std::nullopt;
}

// Merges each file by one of three routes: postings and custom codes through the database,
// anything else straight into its file in the data folder. The first failure ends the loop, and
// files handled before it keep what was added. Returns the number of items added.
std::optional<int> StoreTransfer::restore_files(Database& db, const Json& files, std::string* error)
{
    int added = 0;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString name = QString::fromStdString(it.key());
        const Json& incoming = it.value();
        if (name == QLatin1String("postings.json") && incoming.is_array()) {
            // Postings already there (the same posting, or one of the same id) are not added twice.
            Json merged = db.get_postings();
            const std::size_t before = merged.size();
            added += DataFiles::merge(merged, incoming);
            if (merged.size() == before)
                continue;
            // Relies on the merge leaving the old postings in place and adding new ones at the
            // end. With 5 before and 7 after, items 5 and 6 are copied out and appended, so the
            // stored ones are not sent a second time.
            Json fresh(merged.begin() + static_cast<std::ptrdiff_t>(before), merged.end());
            const WriteResult written = db.append_postings(std::move(fresh));
            if (!written) {
                fail(error, "postings.json: " + written.reason);
                return std::nullopt;
            }
            continue;
        }
        if (name == QLatin1String("custom_codes.json") && incoming.is_array()) {
            std::string code_error;
            const Saved<int> saved = db.import_custom_codes(incoming, &code_error);
            if (!saved.written) {
                fail(error, "custom_codes.json: " + saved.written.reason);
                return std::nullopt;
            }
            added += saved.value;
            continue;
        }
        const QString path = QDir(db.data_dir()).filePath(name);
        // The kind follows the incoming value, which parse() has limited to a list or an object.
        JsonFile file(path, incoming.is_array() ? JsonFile::Kind::List : JsonFile::Kind::Object);
        const bool existed = QFileInfo::exists(path);
        Json current = existed ? file.read() : Json();
        // Checked before merging: going on with a file that could not be read would write the
        // incoming data over whatever it holds.
        if (!file.read_failure().empty()) {
            fail(error, name.toStdString() + " could not be read: " + file.read_failure());
            return std::nullopt;
        }
        const int merged = DataFiles::merge(current, incoming);
        // Nothing new means no rewrite, but a file that does not exist yet is still created, so an
        // empty list in the backup brings its file back.
        if (merged == 0 && existed)
            continue;
        const WriteResult written = file.write(current);
        if (!written) {
            fail(error, name.toStdString() + ": " + written.reason);
            return std::nullopt;
        }
        added += merged;
    }
    return added;
}

// Collects the data files into one object keyed by file name, the form restore_files() expects.
// One file that cannot be read or parsed gives up the whole collection, so a backup is not written
// with that file silently left out.
std::optional<Json> StoreTransfer::other_files(const QString& data_dir, std::string* error)
{
    Json files = Json::object();
    for (const QString& name : DataFiles::names(data_dir)) {
        FileBytes bytes;
        std::string reason;
        if (!bytes.read(QDir(data_dir).filePath(name), &reason)) {
            fail(error, name.toStdString() + " could not be read: " + reason);
            return std::nullopt;
        }
        try {
            files[name.toStdString()] = JsonReader::parse(bytes.begin(), bytes.end());
        } catch (const std::exception& e) {
            fail(error, name.toStdString() + " is not JSON: " + e.what());
            return std::nullopt;
        }
    }
    return files;
}

// Builds the text shown to the user, for example "1 patient, 2 claims, 0 postings, 0 custom
// codes". The four counts appear even when zero; further files follow by name, without a count.
QString StoreTransfer::summary(const Json& templates, const Json& records, const Json& files)
{
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    const auto size_of = [&](const char* name) {
        // find() is called only on an object; a missing files value, or an entry that is not a
        // list, counts as 0.
        const auto it = files.is_object() ? files.find(name) : files.end();
        return files.is_object() && it != files.end() && it->is_array() ? it->size() : std::size_t(0);
    };
    QStringList parts = {count(templates.size(), "patient", "patients"), count(records.size(), "claim", "claims"),
                         count(size_of("postings.json"), "posting", "postings"),
                         count(size_of("custom_codes.json"), "custom code", "custom codes")};
    if (files.is_object())
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it.key() != "postings.json" && it.key() != "custom_codes.json")
                parts << QString::fromStdString(it.key());
    return parts.join(QStringLiteral(", "));
}

std::optional<QString> StoreTransfer::backup(Database& db, const QString& path, std::string* error)
{
    const Json& templates = db.get_templates();
    const Json& records = db.get_records();
    // Postings are read through the store too, so its view and the file agree.
    db.get_postings();
    // Everything is gathered before write() is called, so an unreadable data file leaves an
    // earlier backup at path as it was.
    const std::optional<Json> files = other_files(db.data_dir(), error);
    if (!files)
        return std::nullopt;
    if (!write(path, templates, records, TimeStamp::now_iso(), error, *files))
        return std::nullopt;
    return summary(templates, records, *files);
}

QString StoreTransfer::journal_name()
{
    return QStringLiteral(".import-journal.json");
}

// Returns nothing when there is no journal; otherwise a message for the user, whether the import
// was finished, dropped or failed.
std::optional<QString> StoreTransfer::finish_unfinished_import(Database& db)
{
    const QString journal = QDir(db.data_dir()).filePath(journal_name());
    if (!QFileInfo::exists(journal))
        return std::nullopt;
    std::string error;
    std::optional<Contents> contents = read(journal, &error);
    if (!contents) {
        // Written whole before the first data file, so one that cannot be read never started.
        QFile::remove(journal);
        return QStringLiteral("An import that was cut short before it changed anything was undone (%1).")
            .arg(QString::fromStdString(error));
    }
    // The summary has to be made here, since the next step moves the contents away.
    const QString what = summary(contents->templates, contents->records, contents->files);
    // Running the whole import again does not double anything in the two lists, because ids
    // already present are skipped. If the journal holds 3 patients and 2 claims and the patients
    // were saved before the interruption, this run adds the 2 claims and the message says 2 items.
    const std::optional<int> added = import_into(db, std::move(*contents), &error);
    if (!added)
        return QStringLiteral("An import was cut short and could not be finished: %1. Import the file again.")
            .arg(QString::fromStdString(error));
    return QStringLiteral("An import was cut short last time; it has been finished (%1 items added; the import held %2).")
        .arg(*added)
        .arg(what);
}
