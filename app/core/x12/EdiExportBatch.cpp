#include "x12/EdiExportBatch.h"

#include "x12/EDI837PGenerator.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiClaimTranslator.h"

namespace {

std::string stored_id(const Json& record)
{
    if (!record.is_object())
        return {};
    const auto id = record.find("id");
    return id != record.end() && id->is_string() ? id->get<std::string>() : std::string();
}

struct Written {
    std::string edi;
    std::vector<EDI837PGenerator::ClaimIssues> issues;
};

Written write(const Json& claims, const Json& settings)
{
    EDI837PGenerator writer(settings);
    Written out;
    out.edi = writer.generate_batch(claims);
    out.issues = writer.claim_issues();
    return out;
}

} // namespace

Json EdiExportBatch::translate(const Json& records, Json* first_form_values)
{
    if (!records.is_array())
        return Json::array();
    std::vector<Json> values;
    values.reserve(records.size());
    for (const auto& record : records)
        values.push_back(EdiBatchSelection::form_values_of(record));
    if (first_form_values && !values.empty())
        *first_form_values = values.front();
    std::vector<const Json*> pointers;
    for (const Json& v : values)
        pointers.push_back(&v);
    Json claims = EdiClaimTranslator::build_claim_dicts(pointers);
    for (size_t i = 0; i < claims.size(); ++i)
        claims[i]["id"] = stored_id(records[i]);
    return claims;
}

EdiExportBatch::Result EdiExportBatch::build(const Json& records, const Json& identities, bool force, bool test_file)
{
    Result result;
    if (!records.is_array() || records.empty())
        return result;
    Json first_form_values = Json::object();
    Json claims = translate(records, &first_form_values);

    Json settings = EdiClaimTranslator::sender_settings(identities, first_form_values);
    settings["usage_indicator"] = test_file ? "T" : "P";
    Written all = write(claims, settings);

    Json kept = Json::array();
    for (size_t i = 0; i < claims.size(); ++i) {
        const auto& issues = all.issues[i];
        if (!force && !issues.errors.empty()) {
            result.held_back.push_back({claims[i]["id"].get<std::string>(), issues.claim_id, issues.errors});
            continue;
        }
        result.written_ids.push_back(claims[i]["id"].get<std::string>());
        kept.push_back(std::move(claims[i]));
    }
    if (result.held_back.empty())
        result.edi = std::move(all.edi);
    else if (!kept.empty())
        result.edi = write(kept, settings).edi;
    return result;
}
