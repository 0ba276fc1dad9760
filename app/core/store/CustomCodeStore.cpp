/*
 * Edits and searches a code list that belongs to the caller, working directly on the referenced
 * JSON array. Adding and importing build entries through one helper, so both store the same
 * trimmed, upper-cased form; searches and exports hand out copies. Changes go into memory first
 * and are then passed to the save callback, whose outcome travels back beside the result, so a
 * caller must look at both. Import checks for duplicates with a set of type and code, while single
 * additions do not.
 */
#include "store/CustomCodeStore.h"

#include "common/JsonText.h"
#include "common/Text.h"

#include "common/TimeStamp.h"

#include <QString>
#include <QUuid>

#include <cmath>
#include <unordered_set>

namespace {

using text::lower;
using text::trimmed;
using text::upper;

bool has_text_or_number(const Json& entry, const char* key)
{
    const auto found = entry.find(key);
    return found != entry.end() && (found->is_string() || found->is_number());
}

// Expects the wanted type already upper-cased, so callers fold it once instead of per code; an
// empty one accepts every type.
bool type_matches(const Json& code, const std::string& wanted_upper)
{
    return wanted_upper.empty() || upper(JsonText::member_string_or_number(code, "type")) == wanted_upper;
}

// The fees a code can carry: what the setup dialog's fee field can show and edit.
constexpr double kLargestFee = 99999.99;

std::optional<double> fee_in_range(double fee)
{
    // Both limits are allowed: 0 and 99999.99 pass, -1 and 100000 do not.
    return std::isfinite(fee) && fee >= 0.0 && fee <= kLargestFee ? std::optional<double>(fee) : std::nullopt;
}

// An import entry's fee: a number, or text that reads as one ("$" and "," allowed), from 0 to
// 99,999.99. Missing, null or blank text is no fee (0.0). Absent for anything else.
std::optional<double> fee_of(const Json& entry)
{
    const auto found = entry.find("fee");
    if (found == entry.end() || found->is_null())
        return 0.0;
    if (found->is_number())
        return fee_in_range(found->get<double>());
    if (!found->is_string())
        return std::nullopt;
    QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    // "$1,250.50" becomes "1250.50"; a lone "$" becomes empty and so counts as no fee.
    text.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double fee = text.toDouble(&ok);
    return ok ? fee_in_range(fee) : std::nullopt;
}

} // namespace

CustomCodeStore::CustomCodeStore(Json& codes, Save save) : m_codes(codes), m_save(std::move(save))
{
    // Replaces the caller's value in memory, without saving; push_back and the loops below rely on
    // an array.
    if (!m_codes.is_array())
        m_codes = Json::array();
}

WriteResult CustomCodeStore::save() const
{
    // Without a callback the list lives in memory only and each change reports success.
    return m_save ? m_save(m_codes) : WriteResult::success();
}

Json CustomCodeStore::make_code(const std::string& code, const std::string& description, const std::string& type,
                                const std::string& category, double fee) const
{
    // Taken once, so a new code's two stamps are identical.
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

Saved<Json> CustomCodeStore::add_custom_code(const std::string& code, const std::string& description,
                                             const std::string& type, const std::string& category, double fee)
{
    m_codes.push_back(make_code(code, description, type, category, fee));
    WriteResult written = save();
    // Returns the stored entry even when the write failed, as the code is then still in the list.
    return {m_codes.back(), std::move(written)};
}

Saved<std::optional<Json>> CustomCodeStore::update_custom_code(const std::string& id, const Json& members)
{
    if (id.empty())
        return {std::nullopt, WriteResult::success()};
    for (Json& code : m_codes) {
        if (JsonText::member_string_or_number(code, "id") != id || !code.is_object())
            continue;
        if (members.is_object()) {
            if (members.contains("code"))
                code["code"] = upper(trimmed(JsonText::member_string_or_number(members, "code")));
            if (members.contains("type"))
                code["type"] = upper(JsonText::member_string_or_number(members, "type"));
            // These three keep the JSON type and value given; a member left out of the call leaves
            // the stored one untouched.
            for (const char* key : {"description", "category", "fee"})
                if (members.contains(key))
                    code[key] = members[key];
        }
        // Renewed and saved even when no known member was given.
        code["updatedAt"] = TimeStamp::now_iso();
        WriteResult written = save();
        return {code, std::move(written)};
    }
    return {std::nullopt, WriteResult::success()};
}

Saved<bool> CustomCodeStore::delete_custom_code(const std::string& id)
{
    if (id.empty())
        return {false, WriteResult::success()};
    for (auto it = m_codes.begin(); it != m_codes.end(); ++it) {
        if (JsonText::member_string_or_number(*it, "id") == id) {
            // Erasing invalidates the iterator, so the method must return here rather than go on
            // looping.
            m_codes.erase(it);
            return {true, save()};
        }
    }
    return {false, WriteResult::success()};
}

Json CustomCodeStore::search_custom_codes(const std::string& query, const std::string& type) const
{
    const std::string needle = lower(query);
    const std::string wanted = upper(type);
    Json result = Json::array();
    for (const Json& code : m_codes) {
        if (!type_matches(code, wanted))
            continue;
        // An empty query is found at position 0 of any text, so it returns every code of the type.
        if (lower(JsonText::member_string_or_number(code, "code")).find(needle) != std::string::npos
            || lower(JsonText::member_string_or_number(code, "description")).find(needle) != std::string::npos)
            result.push_back(code);
    }
    return result;
}

Saved<int> CustomCodeStore::import_custom_codes(const Json& entries, std::string* error)
{
    if (error)
        error->clear();
    int added = 0;
    // Codes already held, as "TYPE\ncode": one look-up per entry keeps an import of 100,000
    // rows linear.
    std::unordered_set<std::string> held;
    for (const Json& stored : m_codes)
        held.insert(JsonText::member_string_or_number(stored, "type") + '\n' + JsonText::member_string_or_number(stored, "code"));
    if (entries.is_array()) {
        for (const Json& entry : entries) {
            if (!entry.is_object() || !has_text_or_number(entry, "code") || !has_text_or_number(entry, "description"))
                continue;
            const std::string code = JsonText::member_string_or_number(entry, "code");
            std::string type = JsonText::member_string_or_number(entry, "type");
            // Settled before the key is built, so an entry without a type is compared with the
            // stored CPT codes.
            if (trimmed(type).empty())
                type = "CPT";
            const std::string code_upper = trimmed(upper(code)); // stored codes are trimmed too
            const std::string type_upper = upper(type);
            const std::string key = type_upper + '\n' + code_upper;
            // Tested before the fee, so an entry already held is skipped even if its fee is
            // unreadable and does not stop the import.
            if (held.count(key))
                continue;
            const auto fee = fee_of(entry);
            if (!fee) {
                // The const look-up needs the member to exist; it does, because a missing fee
                // reads as 0.0 and never gets here.
                if (error)
                    *error = "Invalid fee " + entry["fee"].dump() + " for code " + code;
                // Leaves the loop instead of returning, so the save below still runs: if the third
                // of five new entries fails, two are added, saved and counted.
                break;
            }
            m_codes.push_back(make_code(code, JsonText::member_string_or_number(entry, "description"), type, JsonText::member_string_or_number(entry, "category"), *fee));
            // Makes a repeat later in the same import count as held.
            held.insert(key);
            ++added;
        }
    }
    // One write for the whole import, also when it stopped part-way: what was added stays.
    return {added, added > 0 ? save() : WriteResult::success()};
}

Json CustomCodeStore::export_custom_codes(const std::string& type) const
{
    Json result = Json::array();
    for (const Json& code : get_custom_codes(type)) {
        // The id and stamps are left out; a missing or null fee is written as 0.0.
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
