#include "rules/ExportGate.h"

#include "claim/ClaimNumber.h"
#include "claim/PracticeIdentity.h"
#include "form/ClaimFieldReader.h"
#include "rules/ClaimScrubber.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiClaim.h"
#include "x12/EdiClaimTranslator.h"
#include "x12/EdiWriterKeys.h"
#include "common/ParallelChunks.h"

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

constexpr std::size_t kScrubbedPerThreadAtLeast = 500;

// A record's form values: its data map, or its older "fields" map when the data is empty.
const Json& values_of(const Json& record)
{
    static const Json empty = Json::object();
    if (!record.is_object())
        return empty;
    for (const char* key : {"data", "fields"}) {
        const auto found = record.find(key);
        if (found != record.end() && found->is_object() && (!found->empty() || key[0] == 'f'))
            return *found;
    }
    return empty;
}

std::string slot_text(const EdiClaim& claim, int slot)
{
    const std::size_t at = std::size_t(slot);
    if (at >= claim.values.size())
        return {};
    const std::string& text = claim.values[at];
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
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
        offers.push_back({Json(), name.empty() ? id : name + " (" + id + ")", &record});
    }
    return offers;
}

ExportGate::Decision ExportGate::decide(const std::vector<Offer>& offers, const Json& stored_records,
                                        const Json& identities, const Options& options)
{
    Decision decision;
    if (offers.empty())
        return decision;

    const std::size_t n = offers.size();
    std::vector<const Json*> records;
    std::vector<const Json*> values; // each claim's form values, read in place
    records.reserve(n);
    values.reserve(n);
    for (const Offer& offer : offers) {
        records.push_back(&offer.claim());
        values.push_back(&values_of(offer.claim()));
    }
    std::vector<EdiClaim> claims = EdiClaimTranslator::translate_claims(values);

    // Box 26 and the lines with a procedure code as the translation read them.
    std::vector<std::string> box26(n);
    std::vector<std::vector<int>> coded_lines(n);
    for (std::size_t i = 0; i < n; ++i) {
        box26[i] = slot_text(claims[i], EdiWriterKeys::FixedKey::K_box26_patient_account);
        for (int line = 1; line <= EdiWriterKeys::kLines; ++line)
            if (!slot_text(claims[i], EdiWriterKeys::line_slot(line, edi_slots::L_cpt)).empty() ||
                !slot_text(claims[i], EdiWriterKeys::line_slot(line, edi_slots::L_cpt_)).empty())
                coded_lines[i].push_back(line);
    }
    decision.claim_numbers = ClaimNumber::assign(stored_records, records, &box26);
    std::vector<ClaimNumber::LineNumbers> line_numbers(n);
    for (std::size_t i = 0; i < n; ++i) {
        claims[i].id = text_member(*records[i], "id");
        claims[i].claim_number = decision.claim_numbers[i];
        line_numbers[i] = ClaimNumber::line_control_numbers(*records[i], decision.claim_numbers[i], &coded_lines[i]);
        claims[i].line_controls.assign(EdiWriterKeys::kLines, std::string());
        for (const auto& [line, number] : line_numbers[i])
            claims[i].line_controls[std::size_t(line - 1)] = number;
    }

    // The submitter's contact and the address that fills the practice's own claims come from a
    // claim of the settings' practice, not from whichever practice's claim is first.
    std::size_t own = 0;
    const std::string practice_name = text_member(identities, "sender_name");
    const std::string practice_npi = text_member(identities, "sender_npi");
    for (std::size_t i = 0; i < n; ++i) {
        const ClaimFieldReader reader(*values[i]);
        if (PracticeIdentity::is_settings_practice(reader.value("box33_billing_name"), practice_name,
                                                   reader.value("box33a_billing_npi"), practice_npi)) {
            own = i;
            break;
        }
    }
    Json settings = EdiClaimTranslator::sender_settings(identities, *values[own]);
    settings["usage_indicator"] = options.test_file ? "T" : "P";
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    settings["today"] = today.toString(Qt::ISODate).toStdString();
    Written all = write(claims, settings);

    // The day's end: a date of service of today passes, tomorrow's does not.
    const QDateTime now = options.today.isValid() ? QDateTime(options.today, QTime(12, 0)) : QDateTime::currentDateTime();
    const ClaimScrubber::Practice practice = practice_of(identities);
    // Each claim is scrubbed on its own (plain data only); a year's batch takes ~0.7 s on one
    // core (bench/edi837_bench), so it is scrubbed on several.
    std::vector<std::vector<ScrubFinding>> scrubbed(n);
    parallel_chunks(n, kScrubbedPerThreadAtLeast, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            scrubbed[i] = ClaimScrubber::validate(*values[i], now, &practice).errors;
    });
    std::vector<EdiClaim> kept;
    for (std::size_t i = 0; i < n; ++i) {
        HeldBack held{i, claims[i].id, offers[i].label, decision.claim_numbers[i], {}};
        if (held.label.empty())
            held.label = "Claim " + std::to_string(i + 1);
        // The scrubber's findings (with their hints), then the writer's about boxes the
        // scrubber did not name.
        held.errors = std::move(scrubbed[i]);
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
