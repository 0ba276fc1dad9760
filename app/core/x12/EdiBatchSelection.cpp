#include "x12/EdiBatchSelection.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

std::string text_member(const Json& record, const char* key)
{
    if (!record.is_object())
        return {};
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool is_template(const Json& record)
{
    const auto found = record.find("is_template");
    return found != record.end() && found->is_boolean() && found->get<bool>();
}

std::string patient_of(const Json& record)
{
    std::string id = text_member(record, "templateId");
    return id.empty() ? text_member(record, "template_id") : id;
}

std::string claim_time(const Json& record)
{
    std::string stamp = text_member(record, "updatedAt");
    return stamp.empty() ? text_member(record, "createdAt") : stamp;
}

} // namespace

QString EdiBatchSelection::display_name(const QString& name)
{
    static const QRegularExpression page_prefix(QStringLiteral("^Page\\s*\\d+(\\[\\d+\\])?[.\\s:_]*"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression page_again(QStringLiteral("^Page\\s*\\d+\\.?\\s*"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dot_before_digit(QStringLiteral("\\.(?=\\d)"));
    static const QRegularExpression ends(QStringLiteral("^[.\\s]+|[.\\s]+$"));
    if (name.isEmpty())
        return QStringLiteral("Untitled");
    QString cleaned = name;
    cleaned.remove(page_prefix);
    cleaned.remove(page_again);
    cleaned.remove(dot_before_digit);
    cleaned.remove(ends);
    return cleaned.isEmpty() ? QStringLiteral("Untitled") : cleaned;
}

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
    return text_member(record, "status") == kSubmitted;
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
                ordered.push_back({text_member(patient, "id"),
                                   display_name(QString::fromStdString(text_member(patient, "name"))).toLower()});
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
