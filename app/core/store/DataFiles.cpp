/*
 * Picks out the data folder's further JSON files by name and merges a backup's content into what
 * is held. The name test serves both the folder listing and names from a backup, so the two agree.
 * Merging only adds: what is already held is never overwritten.
 */
#include "store/DataFiles.h"

#include <QDir>
#include <QRegularExpression>

#include <unordered_set>

namespace {

// The prefix keeps an id from being taken for another element's dumped text.
std::string key_of(const Json& element)
{
    if (element.is_object()) {
        const auto id = element.find("id");
        if (id != element.end() && id->is_string() && !id->get_ref<const std::string&>().empty())
            return "id\n" + id->get<std::string>();
    }
    return "value\n" + element.dump();
}

} // namespace

bool DataFiles::is_data_file_name(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*\\.json$"));
    return plain.match(name).hasMatch() && !name.contains(QLatin1String("..")) &&
        name != QLatin1String("patients.json") && name != QLatin1String("claims.json");
}

QStringList DataFiles::names(const QString& data_dir)
{
    QStringList names;
    for (const QString& name : QDir(data_dir).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        if (is_data_file_name(name))
            names << name;
    return names;
}

int DataFiles::merge(Json& current, const Json& incoming)
{
    // Nothing held yet: start empty, as a list or an object like the incoming value.
    if (current.is_null())
        current = incoming.is_array() ? Json::array() : Json::object();
    int added = 0;
    if (current.is_array() && incoming.is_array()) {
        std::unordered_set<std::string> held;
        for (const Json& element : current)
            held.insert(key_of(element));
        for (const Json& element : incoming)
            if (held.insert(key_of(element)).second) {
                current.push_back(element);
                ++added;
            }
        return added;
    }
    // Two different kinds, such as a list and an object, fall through both branches and add
    // nothing.
    if (current.is_object() && incoming.is_object()) {
        for (auto it = incoming.begin(); it != incoming.end(); ++it)
            if (!current.contains(it.key())) {
                current[it.key()] = it.value();
                ++added;
            }
    }
    return added;
}
