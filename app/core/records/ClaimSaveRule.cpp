/*
 * Builds the records and change sets for saving a claim as new, as an update or as a template; it
 * stores nothing itself. A claim points to its patient through "templateId". For an update,
 * update_changes gives what to write and after_update then brings the open claim in line with the
 * stored record. New and replacement names go through ClaimNames with the taken names, which
 * names_of can collect.
 */
#include "records/ClaimSaveRule.h"

#include "common/JsonText.h"
#include "records/ClaimNames.h"

namespace {

QString name_of(const Json& record)
{
    return QString::fromStdString(JsonText::member_as_written(record, "name"));
}

Json claim_record(const QString& name, const std::string& patient_id, const Json& data)
{
    Json claim = Json::object();
    claim["name"] = name.toStdString();
    claim["templateId"] = patient_id;
    claim["data"] = data;
    return claim;
}

QString or_default(const QString& name, const char* fallback)
{
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

} // namespace

Json ClaimSaveRule::new_claim(const QString& box2_name, const Json& open_claim, const Json& patient, const Json& data,
                              const QSet<QString>& taken)
{
    QString base = box2_name;
    // Without a Box 2 name the open claim's name is used, and the patient's only when no claim is
    // open. An open claim without a name gives "New Claim", not the patient's name.
    if (base.isEmpty())
        base = or_default(name_of(open_claim.is_object() ? open_claim : patient), "New Claim");
    return claim_record(ClaimNames::next_free(base, taken), JsonText::member_as_written(patient, "id"), data);
}

// The number comes from the count alone: a patient with 3 claims gets "Claim 4".
Json ClaimSaveRule::numbered_claim(int patient_claim_count, const std::string& patient_id, const Json& data)
{
    return claim_record(QStringLiteral("Claim %1").arg(patient_claim_count + 1), patient_id, data);
}

Json ClaimSaveRule::update_changes(const Json& open_claim, const std::string& patient_id, const Json& data)
{
    Json changes{{"data", data}};
    std::string filed_under = JsonText::member_as_written(open_claim, "templateId");
    if (filed_under.empty())
        filed_under = JsonText::member_as_written(open_claim, "template_id"); // claims of older files
    // The patient link is written only when it changes. A claim that carries neither id yields the
    // data alone.
    if (!filed_under.empty() && filed_under != patient_id)
        changes["templateId"] = patient_id;
    return changes;
}

// Works on its own copy of the open claim and returns it, so the caller must take the result.
Json ClaimSaveRule::after_update(Json open_claim, const Json& data, const Json& stored, const std::string& patient_id)
{
    open_claim["data"] = data;
    // The stored record's link wins over the open claim's; patient_id fills in only when neither
    // has one.
    if (stored.is_object() && stored.contains("templateId"))
        open_claim["templateId"] = stored["templateId"];
    if (!open_claim.contains("templateId") && !patient_id.empty())
        open_claim["templateId"] = patient_id;
    return open_claim;
}

// Rebuilds a claim whose record is gone under its old name, or the next free one if that is taken.
// Without a patient id it stays filed under the patient it had.
Json ClaimSaveRule::replacement_for_missing(const Json& open_claim, const std::string& patient_id, const Json& data,
                                            const QSet<QString>& taken)
{
    const QString name = ClaimNames::next_free(or_default(name_of(open_claim), "New Claim"), taken);
    const std::string filed_under =
        patient_id.empty() ? JsonText::member_as_written(open_claim, "templateId") : patient_id;
    return claim_record(name, filed_under, data);
}

QString ClaimSaveRule::suggested_template_name(const Json& open_claim, const Json& patient)
{
    const QString base = name_of(open_claim.is_object() ? open_claim : patient);
    return QStringLiteral("Template - ") + or_default(base, "Template");
}

// A template is an ordinary claim record plus the "is_template" mark, and its name is used exactly
// as given.
Json ClaimSaveRule::template_claim(const QString& name, const std::string& patient_id, const Json& data)
{
    Json claim = claim_record(name, patient_id, data);
    claim["is_template"] = true;
    return claim;
}

// Anything but an array gives an empty set, so every name then counts as free.
QSet<QString> ClaimSaveRule::names_of(const Json& claims)
{
    QSet<QString> names;
    if (claims.is_array())
        for (const Json& claim : claims)
            names.insert(name_of(claim));
    return names;
}
