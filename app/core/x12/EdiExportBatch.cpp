/*
 * Builds one export in up to two writes: the first covers all claims and yields both the file text
 * and each claim's issues, the second runs only when some claims are held back and others remain.
 * Records, form values, translated claims and issues are matched by index throughout, so their
 * order must not change between steps. The translate functions stop earlier and return the claim
 * maps as JSON, with no check by the writer.
 */
#include "x12/EdiExportBatch.h"

#include "x12/EDI837PGenerator.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiClaimTranslator.h"

namespace {

// An id that is missing or not text gives an empty string, and the claim is exported all the same.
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

Written write(const std::vector<EdiClaim>& claims, const Json& settings)
{
    EDI837PGenerator writer(settings);
    Written out;
    out.edi = writer.generate_batch(claims);
    // Must be read after generate_batch, because the issues belong to the batch just generated.
    out.issues = writer.claim_issues();
    return out;
}

// The form values of every stored claim, in order.
std::vector<Json> form_values_of(const Json& records)
{
    std::vector<Json> values;
    if (!records.is_array())
        return values;
    values.reserve(records.size());
    for (const auto& record : records)
        values.push_back(EdiBatchSelection::form_values_of(record));
    return values;
}

// The pointers refer to the vector's elements, so it must stay alive and unchanged while they are
// used.
std::vector<const Json*> pointers_to(const std::vector<Json>& values)
{
    std::vector<const Json*> pointers;
    pointers.reserve(values.size());
    for (const Json& v : values)
        pointers.push_back(&v);
    return pointers;
}

} // namespace

// With no records, *first_form_values is left as the caller had it.
Json EdiExportBatch::translate(const Json& records, Json* first_form_values)
{
    const std::vector<Json> values = form_values_of(records);
    if (first_form_values && !values.empty())
        *first_form_values = values.front();
    Json claims = EdiClaimTranslator::build_claim_dicts(pointers_to(values));
    for (size_t i = 0; i < claims.size(); ++i)
        claims[i]["id"] = stored_id(records[i]);
    return claims;
}

Json EdiExportBatch::translate(const std::vector<const Json*>& records, const std::vector<Json>& values)
{
    Json claims = EdiClaimTranslator::build_claim_dicts(pointers_to(values));
    for (size_t i = 0; i < claims.size() && i < records.size(); ++i)
        claims[i]["id"] = stored_id(*records[i]);
    return claims;
}

EdiExportBatch::Result EdiExportBatch::build(const Json& records, const Json& identities, bool force, bool test_file)
{
    std::vector<const Json*> in_place;
    if (records.is_array())
        for (const Json& record : records)
            in_place.push_back(&record);
    return build(in_place, identities, force, test_file);
}

EdiExportBatch::Result EdiExportBatch::build(const std::vector<const Json*>& records, const Json& identities,
                                             bool force, bool test_file)
{
    Result result;
    // Everything below needs at least one claim: the settings are taken from values.front().
    if (records.empty())
        return result;
    std::vector<const Json*> values;
    values.reserve(records.size());
    for (const Json* record : records)
        values.push_back(&EdiBatchSelection::form_values_in(*record));
    std::vector<EdiClaim> claims = EdiClaimTranslator::translate_claims(values);
    for (size_t i = 0; i < claims.size(); ++i)
        claims[i].id = stored_id(*records[i]);

    // The first claim supplies the address even if it is held back later, so both writes use the
    // same settings.
    Json settings = EdiClaimTranslator::sender_settings(identities, *values.front());
    settings["usage_indicator"] = test_file ? "T" : "P";
    Written all = write(claims, settings);

    std::vector<EdiClaim> kept;
    for (size_t i = 0; i < claims.size(); ++i) {
        const auto& issues = all.issues[i];
        if (!force && !issues.errors.empty()) {
            result.held_back.push_back({claims[i].id, issues.claim_id, issues.errors});
            continue;
        }
        // The id is copied before the claim is moved into `kept`; after the move claims[i] must
        // not be read.
        result.written_ids.push_back(claims[i].id);
        kept.push_back(std::move(claims[i]));
    }
    // With three claims and errors in the second, the first text still contains all three, so the
    // file is written again from the first and third. If none is kept, edi stays empty.
    if (result.held_back.empty())
        result.edi = std::move(all.edi);
    else if (!kept.empty())
        result.edi = write(kept, settings).edi;
    return result;
}
