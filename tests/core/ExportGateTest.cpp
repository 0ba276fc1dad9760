/*
 * Follows stored claim records on their way to an outgoing 837P text and checks what is let
 * through, what is held back and what the text says. The tests load a JSON fixture, change a few
 * form boxes in memory, then run the whole gate (offers_of, then decide), the scrubber, or just
 * translator and writer through written(). The gate and the scrubber are handed their date by the
 * test instead of reading the clock. Outcomes are compared as plain lists: error fields, positions
 * of leaving claims, claim numbers, and segment lines picked by prefix.
 */
#include "claim/ClaimNumber.h"
#include "rules/ClaimScrubber.h"
#include "rules/ExportGate.h"
#include "x12/EDI837PGenerator.h"
#include "x12/EdiClaimTranslator.h"

#include "EdiGolden.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace edi_test;

namespace {

// A fixture that cannot be opened gives a null Json instead of an error, so it shows up later as
// failed expectations. "self" reads edi837_self.json.
Json stored_claim(const char* name)
{
    QFile file(QStringLiteral(VERADESK_FIXTURES) + "/edi837_" + name + ".json");
    return file.open(QIODevice::ReadOnly) ? Json::parse(file.readAll().toStdString()) : Json();
}

// The settings of the practice that sends. Its NPI is the one expected in NM1*85 when a claim of
// this practice leaves Box 33a empty.
const Json identities{{"sender_id", "VD12345"},        {"sender_name", "Prairie Family Medicine"},
                      {"sender_tax_id", "37-1234567"}, {"sender_npi", "1234567893"},
                      {"receiver_id", "CLAIMHUB"},     {"receiver_name", "Claim Hub"}};

// Pins the gate's idea of today. force stays false unless a test asks for it, so a held-back claim
// is the default expectation.
ExportGate::Options on(const QDate& today, bool force = false)
{
    ExportGate::Options options;
    options.today = today;
    options.force = force;
    return options;
}

std::vector<std::string> fields_of(const std::vector<ScrubFinding>& errors)
{
    std::vector<std::string> out;
    // Errors raised by the writer share one field name, kWriterField, so their message is listed
    // instead; otherwise two different writer errors would look the same.
    for (const auto& e : errors)
        out.push_back(e.field == ExportGate::kWriterField ? e.message : e.field);
    return out;
}

bool has(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Keeps the order of the segments in the text, which the comparisons with whole lists rely on.
std::vector<std::string> lines_starting(const std::string& edi, const std::string& prefix)
{
    std::vector<std::string> out;
    // rfind with start position 0 can match only at the beginning of the line, so this is a
    // starts-with test and not a search.
    for (const auto& line : segment_lines(edi))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// The claim the writer gets from a stored record, exported alone.
std::string written(const Json& record)
{
    // The claim and the sender settings come from the same record's data. No claim number is
    // assigned on this path, so CLM01 is Box 26 as typed (GAR-1001) and the first line's control
    // number is GAR-1001-1, where the gate would give GAR1001-1-1.
    Json claim = EdiClaimTranslator::build_claim_dict(record["data"]);
    EDI837PGenerator writer(EdiClaimTranslator::sender_settings(identities, record["data"]));
    return writer.generate_single(claim);
}

} // namespace

// The line-1 date of service is 03/07/26: held back the day before, sent that day, or forced.
TEST(ExportGate, AFutureDateOfServiceIsHeldBackUnlessForced)
{
    const Json records = Json::array({stored_claim("self")});
    const auto offers = ExportGate::offers_of(records);
    const auto before = ExportGate::decide(offers, records, identities, on(QDate(2026, 3, 6)));
    ASSERT_EQ(before.held_back.size(), 1u);
    EXPECT_TRUE(before.edi.empty());
    EXPECT_EQ(before.held_back[0].label, "self (record_self)");
    EXPECT_EQ(fields_of(before.held_back[0].errors), std::vector<std::string>{"Box 24A - Date of Service"});

    // The limit is inclusive: a service dated today is no longer in the future.
    const auto that_day = ExportGate::decide(offers, records, identities, on(QDate(2026, 3, 7)));
    EXPECT_TRUE(that_day.held_back.empty());
    // leaving holds positions, not record ids; held_back and marks name the record by its id.
    EXPECT_EQ(that_day.leaving, std::vector<std::size_t>{0});
    EXPECT_EQ(lines_starting(that_day.edi, "CLM*").size(), 1u);
    EXPECT_TRUE(EDI837PGenerator::validate(that_day.edi, that_day.issues).valid);
    ASSERT_EQ(that_day.marks.size(), 1u);
    EXPECT_EQ(that_day.marks[0].first, "record_self");
    EXPECT_EQ(that_day.marks[0].second,
              (Json{{"status", "Submitted"}, {"claim_number", "GAR1001-1"}, {"line_control_numbers", {{"1", "GAR1001-1-1"}}}}));

    // Same day as the first decision, so force is the only difference between the two outcomes.
    const auto forced = ExportGate::decide(offers, records, identities, on(QDate(2026, 3, 6), true));
    EXPECT_TRUE(forced.held_back.empty());
    EXPECT_FALSE(forced.edi.empty());
}

// The settings' NPI fills an empty Box 33a only on the settings' practice's own claims.
TEST(ExportGate, AnotherPracticeWithoutItsNpiIsHeldBack)
{
    Json own = stored_claim("self");
    own["data"]["page1_0_33a_npi"] = "";
    // Copied after Box 33a was emptied, so both claims lack the NPI and differ only in id,
    // practice name and tax number.
    Json other = own;
    other["id"] = "record_lincoln";
    other["data"]["page1_0_33_billing_provider_info_line1"] = "LINCOLN PEDIATRICS";
    other["data"]["page1_0_25_federal_tax_id_number_ssn_ein"] = "41-7654321";
    const Json records = Json::array({own, other});
    // March 20 is after the service date of March 7, so the missing NPI is the only reason left to
    // hold a claim back.
    const auto decision = ExportGate::decide(ExportGate::offers_of(records), records, identities, on(QDate(2026, 3, 20)));
    // One refused claim does not stop the batch: the claim at position 0 still leaves.
    EXPECT_EQ(decision.leaving, std::vector<std::size_t>{0});
    ASSERT_EQ(decision.held_back.size(), 1u);
    EXPECT_EQ(decision.held_back[0].record_id, "record_lincoln");
    EXPECT_EQ(fields_of(decision.held_back[0].errors), std::vector<std::string>{"Box 33a - Billing Provider NPI"});
    // The practice's own claim goes out under the settings' NPI, the other practice nowhere.
    EXPECT_EQ(lines_starting(decision.edi, "NM1*85*"),
              std::vector<std::string>{"NM1*85*2*PRAIRIE FAMILY MEDICINE*****XX*1234567893"});
    // Searches the whole text, so the name would be noticed in any segment, not just in NM1*85.
    EXPECT_EQ(decision.edi.find("LINCOLN"), std::string::npos);

    // Forced, each billing provider carries its own: the other practice no NPI, no taxonomy of
    // the settings' practice, and its own phone.
    const auto forced = ExportGate::decide(ExportGate::offers_of(records), records, identities, on(QDate(2026, 3, 20), true));
    // The second line ends right after the name: with no NPI, the XX qualifier and the empty
    // elements before it are left out too.
    EXPECT_EQ(lines_starting(forced.edi, "NM1*85*"),
              (std::vector<std::string>{"NM1*85*2*PRAIRIE FAMILY MEDICINE*****XX*1234567893", "NM1*85*2*LINCOLN PEDIATRICS"}));
    EXPECT_EQ(lines_starting(forced.edi, "PER*IC*LINCOLN PEDIATRICS*TE*2175550199").size(), 1u);
}

// What a clerk mistypes is an error of the scrubber, so the gate holds the claim back.
TEST(ExportGate, MistypedClaimGetsAnErrorForEachMistake)
{
    Json record = stored_claim("self");
    // A reference into record, so the changes below are also in the copy given to the gate at the
    // end.
    Json& data = record["data"];
    data["page1_0_3_patients_birth_date_mm_dd_ccyy"] = "13/45/2030";
    // 30 February has the right shape and is still no date, so checking digits and separators
    // alone would not catch it.
    data["page1_0_24a_1_dates_of_service_from_mm_dd_yy"] = "02/30/26";
    data["page1_0_24a_1_dates_of_service_to_mm_dd_yy"] = "";
    data["page1_0_24f_1_charges_dollars"] = "abc";
    data["page1_0_24f_1_charges_cents"] = "";
    data["page1_0_24g_1_days_or_units"] = "0";
    data["page1_0_24j_1_provider_id_rendering_npi"] = "123";
    data["page1_0_25_federal_tax_id_number_ssn_ein"] = "";
    data["page1_0_31_signature_of_physician_or_supplier"] = "";
    data["page1_0_33_billing_provider_info_line1"] = "";
    // The ZIP is one digit short: 6270 instead of five digits.
    data["page1_0_33_billing_provider_info_line3"] = "SPRINGFIELD IL 6270";
    const ScrubResult result = ClaimScrubber::validate(data, QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    const std::vector<std::string> errors = fields_of(result.errors);
    // Checks that these boxes are among the errors, not that they are the only ones; further
    // findings do not fail the test.
    for (const char* box : {"Box 3 - Patient Date of Birth", "Box 24A Line 1 - Date of Service", "Box 24F Line 1 - Charges",
                            "Box 24G Line 1 - Units", "Box 24J Line 1 - Rendering Provider NPI", "Box 25 - Federal Tax ID",
                            "Box 33 - Billing Provider Name", "Box 33 - Billing Provider ZIP",
                            "Box 31 - Signature of Physician or Supplier"})
        EXPECT_TRUE(has(errors, box)) << box;
    EXPECT_EQ(result.verdict(), "CLAIM FAILED VALIDATION");
    // A box with an error must not be listed as passed as well, or the clerk would read two
    // opposite answers for it.
    for (const char* label : {"Patient DOB"})
        EXPECT_FALSE(has(result.passed, label)) << label << " passed beside an error of its box";

    // Without the scrubber's errors the writer alone still refuses what it cannot send.
    const Json records = Json::array({record});
    const auto decision = ExportGate::decide(ExportGate::offers_of(records), records, identities, on(QDate(2026, 3, 20)));
    EXPECT_TRUE(decision.edi.empty());
    ASSERT_EQ(decision.held_back.size(), 1u);
}

// "Save as New Record" copies Box 26: two claims of one account still go out under two numbers,
// and a claim sent once keeps its number.
TEST(ExportGate, TwoClaimsOfOneAccountHaveTheirOwnNumbers)
{
    Json first = stored_claim("self");
    Json copy = first;
    copy["id"] = "record_self_copy";
    // Not const, because one record is marked as sent further down.
    Json records = Json::array({first, copy});

    // As the writer sent them before: one CLM01 twice, which the validation refuses.
    EDI837PGenerator legacy(EdiClaimTranslator::sender_settings(identities, first["data"]));
    // Both claims take CLM01 straight from Box 26, so GAR-1001 appears twice in one batch.
    const std::string twice = legacy.generate_batch(Json::array(
        {EdiClaimTranslator::build_claim_dict(first["data"]), EdiClaimTranslator::build_claim_dict(copy["data"])}));
    const auto refused = EDI837PGenerator::validate(twice);
    EXPECT_FALSE(refused.valid);
    EXPECT_TRUE(has(refused.issues, "Claim number GAR-1001 (CLM01) is sent for more than one claim; each claim needs its own"));

    const auto decision = ExportGate::decide(ExportGate::offers_of(records), records, identities, on(QDate(2026, 3, 20)));
    // Both accounts reduce to the stem GAR1001, and the counter runs in the order of the offers:
    // the first gets 1, the copy 2.
    EXPECT_EQ(decision.claim_numbers, (std::vector<std::string>{"GAR1001-1", "GAR1001-2"}));
    EXPECT_EQ(lines_starting(decision.edi, "CLM*").size(), 2u);
    // The closing asterisk is part of the prefix, so a number such as GAR1001-20 would not count
    // as a match.
    EXPECT_EQ(lines_starting(decision.edi, "CLM*GAR1001-2*").size(), 1u);
    EXPECT_EQ(lines_starting(decision.edi, "REF*6R*"),
              (std::vector<std::string>{"REF*6R*GAR1001-1-1", "REF*6R*GAR1001-2-1"}));
    EXPECT_TRUE(EDI837PGenerator::validate(decision.edi, decision.issues).valid);

    // The copy was sent alone first: it keeps its number, the other takes the next.
    records[1].update(ClaimNumber::sent_members("GAR1001-1", {{1, "GAR1001-1-1"}}));
    // Numbers already stored are taken into account before new ones are given. The record at
    // position 0 comes first but cannot have GAR1001-1, which the copy holds, so it gets
    // GAR1001-2.
    const auto again = ExportGate::decide(ExportGate::offers_of(records), records, identities, on(QDate(2026, 3, 20)));
    EXPECT_EQ(again.claim_numbers, (std::vector<std::string>{"GAR1001-2", "GAR1001-1"}));
    // claim_identifier prefers the stored claim number and falls back to Box 26 with its hyphen.
    // The new number of records[0] exists only in the decision, so that record still answers
    // GAR-1001.
    EXPECT_EQ(EDI837PGenerator::claim_identifier(records[1]), "GAR1001-1") << "the remittance answers with it";
    EXPECT_EQ(EDI837PGenerator::claim_identifier(records[0]), "GAR-1001") << "sent before numbers: what it carried";
}

// A number is a stem of capital letters and digits, a hyphen and a counter. The stem comes from
// Box 26, else from the record id without "record_", else it is CLAIM.
TEST(ClaimNumber, ReadableUniqueAndAtMostTwentyCharacters)
{
    const Json stored = Json::array({Json{{"claim_number", "ABC-3"}}, Json{{"claim_number", "ZED-1"}}});
    const Json abc{{"data", {{"box26_patient_account", "a.b/c"}}}};
    const Json long_account{{"data", {{"box26_patient_account", "1234567890ABCDEFGHIJKL"}}}};
    const Json no_account{{"id", "record_3f2a9c1b7d04"}, {"data", Json::object()}};
    // "a.b/c" becomes ABC; ABC-3 is stored, so the next are ABC-4 and ABC-5, counting on from the
    // highest and not filling the free ABC-1. The 22-character account is cut to 16, which leaves
    // room within 20 for a hyphen and three digits. The last entry already has ZED-1 and keeps it.
    const auto numbers = ClaimNumber::assign(stored, {&abc, &abc, &long_account, &no_account, &stored[1]});
    EXPECT_EQ(numbers, (std::vector<std::string>{"ABC-4", "ABC-5", "1234567890ABCDEF-1", "3F2A9C1B7D04-1", "ZED-1"}));
    for (const auto& n : numbers)
        EXPECT_LE(n.size(), ClaimNumber::kMaxLength) << n;
    // A null pointer is accepted as a claim without account or id.
    EXPECT_EQ(ClaimNumber::assign(Json::array(), {nullptr}), std::vector<std::string>{"CLAIM-1"});
}

// Box 17's qualifier is read as a qualifier: referring (2310A), ordering (each line, 2420E) or
// supervising (2310D); surnames of several words stay whole.
TEST(EDI837PProviders, Box17QualifierNamesTheProvidersRole)
{
    // box17 is the name box as typed, cell the separate qualifier box, and nm1 the provider
    // segments expected. The cell decides the role when the name does not start with a qualifier:
    // in "DR ANNA LEE MD", DR is a title, so DN comes from the cell.
    struct Case {
        const char* box17;
        const char* cell;
        std::vector<std::string> nm1;
    } cases[] = {
        {"DN  JAMES R O'BRIEN MD", "", {"NM1*DN*1*O'BRIEN*JAMES*R***XX*1588667638"}},
        {"DK  MARY ANN DE LA CRUZ DO", "", {"NM1*DK*1*DE LA CRUZ*MARY*ANN***XX*1588667638"}},
        {"DQ  PAUL VAN DER BERG MD", "", {"NM1*DQ*1*VAN DER BERG*PAUL****XX*1588667638"}},
        {"DR ANNA LEE MD", "DN", {"NM1*DN*1*LEE*ANNA****XX*1588667638"}},
        {"MARY ANN DE LA CRUZ DO", "DK", {"NM1*DK*1*DE LA CRUZ*MARY*ANN***XX*1588667638"}},
    };
    // Trace of "DK  MARY ANN DE LA CRUZ DO": DK is the role, the degree DO is dropped, the surname
    // begins at DE, MARY is the first name and ANN the middle one. The NPI is not changed here, so
    // it comes from the fixture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box17);
        Json record = stored_claim("self");
        record["data"]["page1_0_17_name_of_referring_provider_or_other_source"] = c.box17;
        record["data"]["page1_0_17a_name_of_referring_provider_or_other_source"] = c.cell;
        const std::string edi = written(record);
        std::vector<std::string> found;
        // All three roles are searched, so a provider written under a wrong role, or under two,
        // makes the lists differ.
        for (const char* q : {"NM1*DN*", "NM1*DK*", "NM1*DQ*"})
            for (const auto& line : lines_starting(edi, q))
                found.push_back(line);
        EXPECT_EQ(found, c.nm1);
        EXPECT_EQ(structure_faults(edi), std::vector<std::string>());
    }
    // The ordering provider stands after the line's date and control number.
    Json record = stored_claim("self");
    record["data"]["page1_0_17_name_of_referring_provider_or_other_source"] = "DK  MARY ANN DE LA CRUZ DO";
    const auto lines = segment_lines(written(record));
    const auto dk = std::find(lines.begin(), lines.end(), "NM1*DK*1*DE LA CRUZ*MARY*ANN***XX*1588667638");
    // Must stop the test here: with dk at the end, the next line would compare the last segment of
    // the text instead.
    ASSERT_NE(dk, lines.end());
    EXPECT_EQ(*(dk - 1), "REF*6R*GAR-1001-1");
}

// A workers' compensation claim: the employer is the insured, an organisation, and SBR09 is WC.
TEST(EDI837PProviders, WorkersCompensationEmployerIsAnOrganisationInsured)
{
    Json record = stored_claim("self");
    // A reference into record: each later change through data is seen by the next written(record).
    Json& data = record["data"];
    data["page1_0_4_insureds_name_last_first_middle_initial"] = "RIVER CITY MILLWORK LLC";
    // The patient is no longer the insured, so the patient needs a name segment of their own, the
    // NM1*QC checked below.
    data["page1_0_6_patient_relationship_to_insured_self"] = "";
    data["page1_0_6_patient_relationship_to_insured_other"] = "X";
    data["page1_0_1_group_health_plan"] = "";
    data["page1_0_1_other"] = "X";
    data["page1_0_10a_employment_no"] = "";
    data["page1_0_10a_employment_yes"] = "X";
    const std::string edi = written(record);
    // The second element, the relationship, is empty because the patient is not the insured. Four
    // empty elements follow the plan name, which puts WC in ninth place.
    EXPECT_EQ(lines_starting(edi, "SBR*"), std::vector<std::string>{"SBR*P**GRP-7788*AETNA CHOICE POS II*****WC"});
    const auto insured = lines_starting(edi, "NM1*IL*");
    ASSERT_EQ(insured.size(), 1u);
    // Compared as a prefix because the member id after MI comes from the fixture. The 2 marks an
    // organisation, whose name stays whole in one element.
    EXPECT_EQ(insured[0].rfind("NM1*IL*2*RIVER CITY MILLWORK LLC*****MI*", 0), 0u) << insured[0];
    EXPECT_EQ(lines_starting(edi, "NM1*QC*"), std::vector<std::string>{"NM1*QC*1*GARCIA*ANA"});
    EXPECT_EQ(structure_faults(edi), std::vector<std::string>());

    // Not workers' compensation: a name without a comma is a person unless a business word says otherwise.
    data["page1_0_10a_employment_yes"] = "";
    // Without a comma the last word is the surname, so JOHN GARCIA is written as GARCIA*JOHN.
    data["page1_0_4_insureds_name_last_first_middle_initial"] = "JOHN GARCIA";
    EXPECT_EQ(lines_starting(written(record), "NM1*IL*1*GARCIA*JOHN").size(), 1u);
    // CO is the business word here: the name has the same plain shape as a person's, yet it is
    // written whole with entity type 2.
    data["page1_0_4_insureds_name_last_first_middle_initial"] = "ACME TOOL CO";
    EXPECT_EQ(lines_starting(written(record), "NM1*IL*2*ACME TOOL CO").size(), 1u);
}
