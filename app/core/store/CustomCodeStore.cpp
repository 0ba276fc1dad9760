#include "store/CustomCodeStore.h"

#include "common/JsonText.h"
#include "common/Text.h"

#include "common/TimeStamp.h"

#include <QString>
#include <QUuid>

#include <cmath>

namespace {

using text::lower;
using text::trimmed;
using text::upper;

bool has_text_or_number(const Json& entry, const char* key)
{
    const auto found = entry.find(key);
    return found != entry.end() && (found->is_string() || found->is_number());
}

bool type_matches(const Json& code, const std::string& wanted_upper)
{
    return wanted_upper.empty() || upper(JsonText::member_string_or_number(code, "type")) == wanted_upper;
}

// An import entry's fee: a number, or text that reads as one. Missing, null or blank text is
// no fee (0.0). Absent for anything else.
std::optional<double> fee_of(const Json& entry)
{
    const auto found = entry.find("fee");
    if (found == entry.end() || found->is_null())
        return 0.0;
    if (found->is_number()) {
        const double fee = found->get<double>();
        return std::isfinite(fee) ? std::optional<double>(fee) : std::nullopt;
    }
    if (!found->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double fee = text.toDouble(&ok);
    return ok && std::isfinite(fee) ? std::optional<double>(fee) : std::nullopt;
}

} // namespace

CustomCodeStore::CustomCodeStore(Json& codes, Save save) : m_codes(codes), m_save(std::move(save))
{
    if (!m_codes.is_array())
        m_codes = Json::array();
}

bool CustomCodeStore::save() const
{
    return m_save ? m_save(m_codes) : true;
}

Json CustomCodeStore::make_code(const std::string& code, const std::string& description, const std::string& type,
                                const std::string& category, double fee) const
{
    const std::string now = TimeStamp::now_iso();
    return Json{
        {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
        {"code", upper(trimmed(code))},
        {"description", trimmed(description)},
        {"type", upper(type)},
        {"category", trimmed(category)},
        {"fee", fee},
        {"createdAt", now},
        {"updatedAt", now},
    };
}

Json CustomCodeStore::get_custom_codes(const std::string& type) const
{
    const std::string wanted = upper(type);
    Json result = Json::array();
    for (const Json& code : m_codes)
        if (type_matches(code, wanted))
            result.push_back(code);
    return result;
}

Json CustomCodeStore::add_custom_code(const std::string& code, const std::string& description,
                                      const std::string& type, const std::string& category, double fee)
{
    m_codes.push_back(make_code(code, description, type, category, fee));
    save();
    return m_codes.back();
}

std::optional<Json> CustomCodeStore::update_custom_code(const std::string& id, const Json& members)
{
    if (id.empty())
        return std::nullopt;
    for (Json& code : m_codes) {
        if (JsonText::member_string_or_number(code, "id") != id || !code.is_object())
            continue;
        if (members.is_object()) {
            if (members.contains("code"))
                code["code"] = upper(trimmed(JsonText::member_string_or_number(members, "code")));
            if (members.contains("type"))
                code["type"] = upper(JsonText::member_string_or_number(members, "type"));
            for (const char* key : {"description", "category", "fee"})
                if (members.contains(key))
                    code[key] = members[key];
        }
        code["updatedAt"] = TimeStamp::now_iso();
        save();
        return code;
    }
    return std::nullopt;
}

bool CustomCodeStore::delete_custom_code(const std::string& id)
{
    if (id.empty())
        return false;
    for (auto it = m_codes.begin(); it != m_codes.end(); ++it) {
        if (JsonText::member_string_or_number(*it, "id") == id) {
            m_codes.erase(it);
            save();
            return true;
        }
    }
    return false;
}

Json CustomCodeStore::search_custom_codes(const std::string& query, const std::string& type) const
{
    const std::string needle = lower(query);
    const std::string wanted = upper(type);
    Json result = Json::array();
    for (const Json& code : m_codes) {
        if (!type_matches(code, wanted))
            continue;
        if (lower(JsonText::member_string_or_number(code, "code")).find(needle) != std::string::npos
            || lower(JsonText::member_string_or_number(code, "description")).find(needle) != std::string::npos)
            result.push_back(code);
    }
    return result;
}

int CustomCodeStore::import_custom_codes(const Json& entries, std::string* error)
{
    if (error)
        error->clear();
    int added = 0;
    if (entries.is_array()) {
        for (const Json& entry : entries) {
            if (!entry.is_object() || !has_text_or_number(entry, "code") || !has_text_or_number(entry, "description"))
                continue;
            const std::string code = JsonText::member_string_or_number(entry, "code");
            std::string type = JsonText::member_string_or_number(entry, "type");
            if (trimmed(type).empty())
                type = "CPT";
            const std::string code_upper = trimmed(upper(code)); // stored codes are trimmed too
            const std::string type_upper = upper(type);
            bool duplicate = false;
            for (const Json& stored : m_codes)
                duplicate = duplicate
                    || (JsonText::member_string_or_number(stored, "code") == code_upper && JsonText::member_string_or_number(stored, "type") == type_upper);
            if (duplicate)
                continue;
            const auto fee = fee_of(entry);
            if (!fee) {
                if (error)
                    *error = "Invalid fee " + entry["fee"].dump() + " for code " + code;
                break;
            }
            m_codes.push_back(make_code(code, JsonText::member_string_or_number(entry, "description"), type, JsonText::member_string_or_number(entry, "category"), *fee));
            ++added;
        }
    }
    // One write for the whole import, also when it stopped part-way: what was added stays.
    if (added > 0)
        save();
    return added;
}

Json CustomCodeStore::export_custom_codes(const std::string& type) const
{
    Json result = Json::array();
    for (const Json& code : get_custom_codes(type)) {
        const auto fee = code.find("fee");
        result.push_back(Json{
            {"code", JsonText::member_string_or_number(code, "code")},
            {"description", JsonText::member_string_or_number(code, "description")},
            {"type", JsonText::member_string_or_number(code, "type")},
            {"category", JsonText::member_string_or_number(code, "category")},
            {"fee", fee != code.end() && !fee->is_null() ? *fee : Json(0.0)},
        });
    }
    return result;
}
