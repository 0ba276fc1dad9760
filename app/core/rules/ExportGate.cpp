#include "rules/ExportGate.h"

#include "claim/ClaimNumber.h"
#include "rules/ClaimScrubber.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiClaim.h"
#include "x12/EdiClaimTranslator.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

std::string text_member(const Json& record, const char* key)
{
    if (!record.is_object())
        return {};
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The box a finding is about, as both the scrubber ("Box 24A Line 1 - Date of Service") and
// the writer ("Box 24A line 1: date ...") name it: "box 24a line 1". Empty when none is named.
std::string box_of(const std::string& text)
{
    if (text.rfind("Payer ID", 0) == 0 || text.rfind("Carrier Block", 0) == 0)
        return "carrier block";
    if (text.rfind("Box ", 0) != 0)
        return {};
    std::size_t end = std::min(text.find(':'), text.find(" - "));
    std::string box = text.substr(0, end);
    std::transform(box.begin(), box.end(), box.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return box;
}

ClaimScrubber::Practice practice_of(const Json& identities)
{
    ClaimScrubber::Practice practice;
    practice.name = text_member(identities, "sender_name");
    practice.npi = text_member(identities, "sender_npi");
    practice.tax_id = text_member(identities, "sender_tax_id");
    return practice;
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
    out.issues = writer.claim_issues();
    return out;
}

} // namespace

std::vector<ExportGate::Offer> ExportGate::offers_of(const Json& records)
{
    std::vector<Offer> offers;
    if (!records.is_array())
        return offers;
    offers.reserve(records.size());
    for (const Json& record : records) {
        const std::string name = text_member(record, "name");
        const std::string id = text_member(record, "id");
        offers.push_back({record, name.empty() ? id : name + " (" + id + ")"});
    }
    return offers;
}

ExportGate::Decision ExportGate::decide(const std::vector<Offer>& offers, const Json& stored_records,
                                        const Json& identities, const Options& options)
{
    Decision decision;
    if (offers.empty())
        return decision;

    std::vector<Json> values;
    std::vector<const Json*> records;
    values.reserve(offers.size());
    for (const Offer& offer : offers) {
        values.push_back(EdiBatchSelection::form_values_of(offer.record));
        records.push_back(&offer.record);
    }
    decision.claim_numbers = ClaimNumber::assign(stored_records, records);

    std::vector<const Json*> value_pointers;
    for (const Json& v : values)
        value_pointers.push_back(&v);
    std::vector<EdiClaim> claims = EdiClaimTranslator::translate_claims(value_pointers);
    std::vector<ClaimNumber::LineNumbers> line_numbers(offers.size());
    for (std::size_t i = 0; i < claims.size(); ++i) {
        claims[i].id = text_member(offers[i].record, "id");
        claims[i].claim_number = decision.claim_numbers[i];
        line_numbers[i] = ClaimNumber::line_control_numbers(offers[i].record, decision.claim_numbers[i]);
        claims[i].line_controls.assign(6, std::string());
        for (const auto& [line, number] : line_numbers[i])
            claims[i].line_controls[std::size_t(line - 1)] = number;
    }

    Json settings = EdiClaimTranslator::sender_settings(identities, values.front());
    settings["usage_indicator"] = options.test_file ? "T" : "P";
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    settings["today"] = today.toString(Qt::ISODate).toStdString();
    Written all = write(claims, settings);

    // The day's end: a date of service of today passes, tomorrow's does not.
    const QDateTime now = options.today.isValid() ? QDateTime(options.today, QTime(12, 0)) : QDateTime::currentDateTime();
    const ClaimScrubber::Practice practice = practice_of(identities);
    std::vector<EdiClaim> kept;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        HeldBack held{i, claims[i].id, offers[i].label, decision.claim_numbers[i], {}};
        if (held.label.empty())
            held.label = "Claim " + std::to_string(i + 1);
        // The scrubber's findings (with their hints), then the writer's about boxes the
        // scrubber did not name.
        held.errors = ClaimScrubber::validate(values[i], now, &practice).errors;
        std::set<std::string> boxes;
        for (const ScrubFinding& finding : held.errors)
            boxes.insert(box_of(finding.field));
        for (const std::string& error : all.issues[i].errors) {
            const std::string box = box_of(error);
            if (box.empty() || boxes.count(box) == 0)
                held.errors.push_back({kWriterField, error, std::string()});
        }
        if (!options.force && !held.errors.empty()) {
            decision.held_back.push_back(std::move(held));
            continue;
        }
        decision.leaving.push_back(i);
        if (!claims[i].id.empty()) {
            Json members{{"status", EdiBatchSelection::kSubmitted}};
            members.update(ClaimNumber::sent_members(decision.claim_numbers[i], line_numbers[i]));
            decision.marks.emplace_back(claims[i].id, std::move(members));
        }
        kept.push_back(std::move(claims[i]));
    }
    if (decision.held_back.empty()) {
        decision.edi = std::move(all.edi);
        decision.issues = std::move(all.issues);
    } else if (!kept.empty()) {
        Written some = write(kept, settings);
        decision.edi = std::move(some.edi);
        decision.issues = std::move(some.issues);
    }
    return decision;
}

std::string ExportGate::line_of(const ScrubFinding& error)
{
    return error.field == kWriterField ? error.message : error.field + ": " + error.message;
}

std::string ExportGate::summary(const std::vector<HeldBack>& held_back, std::size_t claim_count)
{
    std::string text = std::to_string(held_back.size()) + " of " + std::to_string(claim_count) +
                       (claim_count == 1 ? " claim has" : " claims have") +
                       " errors that a clearinghouse rejects:\n";
    for (std::size_t i = 0; i < held_back.size() && i < kClaimsListed; ++i) {
        const HeldBack& held = held_back[i];
        text += "\n" + held.label + "\n";
        for (std::size_t e = 0; e < held.errors.size() && e < kErrorsListed; ++e)
            text += "  - " + held.errors[e].field + ": " + held.errors[e].message + "\n";
        if (held.errors.size() > kErrorsListed)
            text += "  ... and " + std::to_string(held.errors.size() - kErrorsListed) + " more\n";
    }
    if (held_back.size() > kClaimsListed)
        text += "\n... and " + std::to_string(held_back.size() - kClaimsListed) + " more claims with errors\n";
    return text;
}
