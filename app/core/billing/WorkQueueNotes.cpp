/*
 * Reads and writes the notes straight from their JSON file on each call, with no copy kept in
 * memory. Both methods look under the "claims" object, keyed by claim id.
 */
#include "billing/WorkQueueNotes.h"

#include "common/Json.h"
#include "store/JsonFile.h"

#include <QDir>

namespace {

std::string text_of(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

JsonFile file_in(const QString& data_dir)
{
    return JsonFile(QDir(data_dir).filePath(WorkQueueNotes::file_name()), JsonFile::Kind::Object);
}

} // namespace

std::map<std::string, WorkQueueNotes::Note> WorkQueueNotes::read(const QString& data_dir)
{
    std::map<std::string, Note> notes;
    JsonFile file = file_in(data_dir);
    const Json document = file.read();
    const auto claims = document.find("claims");
    if (claims == document.end() || !claims->is_object())
        return notes;
    // Entries that are not objects are skipped, and a missing or non-string field reads as empty.
    for (auto it = claims->begin(); it != claims->end(); ++it)
        if (it->is_object())
            notes[it.key()] = {text_of(*it, "follow_up"), text_of(*it, "note")};
    return notes;
}

WriteResult WorkQueueNotes::set(const QString& data_dir, const std::string& claim_id, const Note& note)
{
    JsonFile file = file_in(data_dir);
    // The whole document is read, changed in one place and written back, so other claims' notes
    // survive.
    Json document = file.read();
    if (!document.is_object())
        document = Json::object();
    if (!document.contains("claims") || !document["claims"].is_object())
        document["claims"] = Json::object();
    // Erasing an id that has no note does nothing, so clearing twice is harmless.
    if (note.follow_up.empty() && note.note.empty())
        document["claims"].erase(claim_id);
    else
        document["claims"][claim_id] = Json{{"follow_up", note.follow_up}, {"note", note.note}};
    return file.write(document);
}
