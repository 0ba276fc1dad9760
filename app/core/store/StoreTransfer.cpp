#include "store/StoreTransfer.h"

#include "common/AtomicFile.h"
#include "common/FileBytes.h"
#include "store/Database.h"
#include "store/json/JsonReader.h"
#include "store/json/JsonWriter.h"


#include <unordered_set>

namespace {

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
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& item = (*it)[i];
        if (!item.is_object())
            return fail(error, std::string(item_word) + " " + std::to_string(i + 1) + " in '" + key +
                                   "' is not an object");
        auto id = item.find("id");
        if (id == item.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
            return fail(error, std::string(item_word) + " " + std::to_string(i + 1) + " in '" + key +
                                   "' has no 'id'");
    }
    out = *it;
    return true;
}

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

int append_new(Json& target, Json&& incoming)
{
    std::unordered_set<std::string> known = ids_of(target);
    int added = 0;
    for (Json& item : incoming) {
        const std::string& id = item.at("id").get_ref<const std::string&>();
        if (known.insert(id).second) {
            target.push_back(std::move(item));
            ++added;
        }
    }
    return added;
}

} // namespace

std::string StoreTransfer::serialise(const Json& templates, const Json& records, const std::string& backup_date)
{
    // The outer object is written by hand so the two lists are not copied into it first; the
    // text is the same as writing {backup_date?, templates, records} whole.
    static const Json empty = Json::array();
    std::string out = "{";
    bool first = true;
    auto member = [&](const char* key, const Json& value) {
        out += first ? "\n  \"" : ",\n  \"";
        first = false;
        out += key;
        out += "\": ";
        out += JsonWriter::dump_nested(value, 2, true, 1);
    };
    if (!backup_date.empty())
        member("backup_date", Json(backup_date));
    member("templates", templates.is_array() ? templates : empty);
    member("records", records.is_array() ? records : empty);
    out += "\n}";
    return out;
}

bool StoreTransfer::write(const QString& path, const Json& templates, const Json& records,
                          const std::string& backup_date, std::string* error)
{
    std::string text;
    try {
        text = serialise(templates, records, backup_date);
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
    Contents contents;
    if (!take_list(root, "templates", "patient", contents.templates, error) ||
        !take_list(root, "records", "claim", contents.records, error))
        return std::nullopt;
    return contents;
}

int StoreTransfer::merge_into(Json& templates, Json& records, const Contents& incoming)
{
    return merge_into(templates, records, Contents(incoming));
}

int StoreTransfer::merge_into(Json& templates, Json& records, Contents&& incoming)
{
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
    if (written)
        written = db.save_records();
    if (written)
        return added;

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
    fail(error, written.reason);
    return std::nullopt;
}
