#include "x12/EdiBatchSelection.h"

#include "claim/TemplateRule.h"
#include "common/JsonText.h"
#include "records/PatientDisplayName.h"

#include <QString>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

bool is_template(const Json& record) { return TemplateRule::is_template(record); }

std::string patient_of(const Json& record)
{
    std::string id = JsonText::member_string(record, "templateId");
    return id.empty() ? JsonText::member_string(record, "template_id") : id;
}

// The caller compares these stamps as text, so a claim with neither stamp gives an empty string
// and sorts ahead of its patient's other claims.
std::string claim_time(const Json& record)
{
    std::string stamp = JsonText::member_string(record, "updatedAt");
    return stamp.empty() ? JsonText::member_string(record, "createdAt") : stamp;
}

} // namespace


Json EdiBatchSelection::form_values_of(const Json& record)
{
    if (!record.is_object())
        return Json::object();
    const auto data = record.find("data");
    if (data != record.end() && data->is_object() && !data->empty())
        return *data;
    const auto fields = record.find("fields");
    if (fields != record.end() && fields->is_object())
        return *fields;
    return Json::object();
}

bool EdiBatchSelection::was_sent(const Json& record)
{
    return JsonText::member_string(record, "status") == kSubmitted;
}

Json EdiBatchSelection::claims_for_batch(const Json& patients, const Json& records, bool include_sent)
{
    struct Patient {
        std::string id;
        QString sort_name;
    };
    std::vector<Patient> ordered;
    if (patients.is_array())
        for (const auto& patient : patients)
            if (patient.is_object())
                ordered.push_back({JsonText::member_string(patient, "id"),
                                   PatientDisplayName::clean(QString::fromStdString(JsonText::member_string(patient, "name"))).toLower()});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Patient& a, const Patient& b) { return a.sort_name < b.sort_name; });

    std::unordered_map<std::string, std::vector<const Json*>> by_patient;
    std::vector<const Json*> orphans;
    std::unordered_map<std::string, bool> known;
    for (const auto& p : ordered)
        known[p.id] = true;
    if (records.is_array())
        for (const auto& record : records) {
            if (!record.is_object() || is_template(record) || (!include_sent && was_sent(record)))
                continue;
            const std::string owner = patient_of(record);
            // A claim without a patient id ends up with the orphans too, unless a listed patient
            // has an empty id itself.
            if (known.count(owner))
                by_patient[owner].push_back(&record);
            else
                orphans.push_back(&record);
        }

    Json batch = Json::array();
    for (const auto& p : ordered) {
        auto found = by_patient.find(p.id);
        if (found == by_patient.end())
            continue;
        auto& claims = found->second;
        std::stable_sort(claims.begin(), claims.end(),
                         [](const Json* a, const Json* b) { return claim_time(*a) < claim_time(*b); });
        for (const Json* claim : claims)
            batch.push_back(*claim);
        by_patient.erase(found); // a patient listed twice contributes its claims once
    }
    for (const Json* claim : orphans)
        batch.push_back(*claim);
    return batch;
}

Json EdiBatchSelection::claims_with_ids(const Json& records, const std::vector<std::string>& ids,
                                        std::vector<std::string>* unknown)
{
    // emplace keeps the first record under an id, so a later record with the same id is not
    // chosen.
    std::unordered_map<std::string, const Json*> by_id;
    if (records.is_array())
        for (const auto& record : records)
            if (record.is_object())
                by_id.emplace(JsonText::member_string(record, "id"), &record);
    Json chosen = Json::array();
    std::unordered_map<std::string, bool> taken;
    for (const std::string& id : ids) {
        // Marked before the lookup, so an unknown id named twice is also reported once: A, X, A, X
        // with only A stored gives one claim and one unknown X.
        if (!taken.emplace(id, true).second)
            continue;
        const auto found = by_id.find(id);
        // An empty id is reported as unknown even when a record without an id was indexed under
        // it.
        if (found == by_id.end() || id.empty()) {
            if (unknown)
                unknown->push_back(id);
            continue;
        }
        chosen.push_back(*found->second);
    }
    return chosen;
}
