/*
 * Takes claims saved as JSON fixtures through the export path and checks the X12 837P text that
 * comes out. export_stored is the shared route: the translator turns the form's data into box keys
 * and sender settings, the writer generates the interchange, and validate joins the text's own
 * issues with those the writer gathered per claim. On that route the tests compare golden files,
 * one batch of the whole set, single faults typed into a claim, and the claim identifier. Another
 * test damages a sound interchange on purpose, to show that the structure check the others rely on
 * does notice faults.
 */
#include "x12/EDI837PGenerator.h"
#include "x12/EdiClaimTranslator.h"

#include "EdiGolden.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

using namespace edi_test;

namespace {

// Gives a null Json when the fixture cannot be opened, so a caller that wants a clear failure must
// test is_object() before it indexes the record.
Json stored_claim(const std::string& name)
{
    QFile file(QStringLiteral(VERADESK_FIXTURES) + "/edi837_" + QString::fromStdString(name) + ".json");
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(file.readAll().toStdString());
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. These
// are the saved sender and receiver identities that sender_settings combines with a claim's own
// data.
const Json& identities()
{
    static const Json saved{{"sender_id", "VD12345"},          {"sender_name", "Prairie Family Medicine"},
                            {"sender_tax_id", "37-1234567"},   {"sender_npi", "1234567893"},
                            {"sender_taxonomy", "207Q00000X"}, {"receiver_id", "CLAIMHUB"},
                            {"receiver_name", "Claim Hub"}};
    return saved;
}

// A stored claim exported the way the dialog exports it: translated, carrying its id.
std::string export_stored(const Json& record, EDI837PGenerator::ValidationResult* result)
{
    // The translator sees only the data object, while the id sits beside it in the record. It has
    // to be copied across by hand, because the claim identifier falls back to it when Box 26 is
    // empty.
    Json claim = EdiClaimTranslator::build_claim_dict(record["data"]);
    claim["id"] = record["id"];
    EDI837PGenerator writer(EdiClaimTranslator::sender_settings(identities(), record["data"]));
    // Generate before asking for claim_issues(): the writer collects them while it writes, and
    // validate() can't find them from the text alone.
    const std::string edi = writer.generate_single(claim);
    *result = EDI837PGenerator::validate(edi, writer.claim_issues());
    return edi;
}

// Each name is also part of two file names: "self" reads edi837_self.json and is compared with
// edi837_self.golden. A new entry needs both files, and it also joins the batch and identifier
// tests below.
const char* const kClaims[] = {"self",          "dependent_child",       "medicare_medigap", "six_lines",
                               "sole_practitioner_ssn", "resubmission", "auto_accident",    "hostile_text"};

} // namespace

// Realistic claims as the form saves them: each gives its golden interchange, passes the
// validation without an issue, and is well formed for a receiving parser.
TEST(EDI837PClaimSet, EachClaimMatchesItsGoldenAndIsWellFormed)
{
    for (const std::string name : kClaims) {
        SCOPED_TRACE(name);
        const Json record = stored_claim(name);
        // Stops here if the fixture did not load, before the export indexes into a null record.
        ASSERT_TRUE(record.is_object());
        EDI837PGenerator::ValidationResult result;
        const std::string edi = export_stored(record, &result);
        // Control numbers and the time of writing change with each run, so they are masked before
        // the comparison with the golden file.
        expect_golden(mask_volatile(edi), QString::fromStdString("edi837_" + name + ".golden"));
        EXPECT_TRUE(result.valid) << join(result.issues, '\n');
        EXPECT_EQ(structure_faults(edi), std::vector<std::string>());
    }
}

TEST(EDI837PClaimSet, OneBatchOfAllClaimsIsWellFormed)
{
    Json claims = Json::array();
    for (const std::string name : kClaims) {
        const Json record = stored_claim(name);
        Json claim = EdiClaimTranslator::build_claim_dict(record["data"]);
        claim["id"] = record["id"];
        claims.push_back(claim);
    }
    // One writer has one set of sender settings, taken here from the "self" claim. A claim with a
    // different billing provider must therefore bring that provider along in its own translated
    // data.
    EDI837PGenerator writer(EdiClaimTranslator::sender_settings(identities(), stored_claim("self")["data"]));
    const std::string edi = writer.generate_batch(claims);
    EXPECT_EQ(structure_faults(edi), std::vector<std::string>());
    EXPECT_TRUE(EDI837PGenerator::validate(edi, writer.claim_issues()).valid);
    // The sole practitioner has a billing provider of its own; the others share the practice's.
    int billing_levels = 0;
    // Element 0 is the segment name, so index 3 is HL03, where 20 marks a billing provider level.
    // "HL*1**20*1" adds one and "HL*2*1*22*0" adds nothing; the prefix test comes first so that
    // index 3 is read on HL segments alone.
    for (const auto& line : segment_lines(edi))
        billing_levels += line.rfind("HL*", 0) == 0 && elements(line)[3] == "20";
    EXPECT_EQ(billing_levels, 2);
}

TEST(EDI837PClaimSet, StructureCheckFindsFaults)
{
    // The check itself: a sound file passes, each broken copy is caught.
    EDI837PGenerator::ValidationResult result;
    const std::string good = export_stored(stored_claim("dependent_child"), &result);
    ASSERT_TRUE(structure_faults(good).empty());
    // Replaces the first occurrence of the text in a fresh copy of the good interchange and
    // returns the faults found. If the text is absent, the inner expectation fails, and the
    // unchanged copy gives an empty list that fails the caller too, so a changed fixture cannot
    // pass unnoticed.
    auto broken = [&](const std::string& from, const std::string& to) {
        std::string edi = good;
        const size_t at = edi.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            edi.replace(at, from.size(), to);
        return structure_faults(edi);
    };
    // Level 3 is the patient (23) and belongs under subscriber level 2; the change hangs it on
    // level 1, the billing provider.
    EXPECT_FALSE(broken("HL*3*2*23*0", "HL*3*1*23*0").empty()) << "a patient level under the billing provider";
    EXPECT_FALSE(broken("HL*2*1*22*1", "HL*2*1*22*0").empty()) << "HL04 says no child";
    // Only the line charge goes up by 1.00. The claim total stays as it was, so the two no longer
    // agree.
    EXPECT_FALSE(broken("SV1*HC:90460*25.00", "SV1*HC:90460*26.00").empty()) << "CLM02 is not the sum";
    EXPECT_FALSE(broken("N3*12 MAIN ST~", "N3~").empty()) << "an empty segment";
    EXPECT_FALSE(broken("*PI*00621", "*PI").empty()) << "a qualifier without its id";
    EXPECT_FALSE(broken("NGUYEN*LAN", "NGUYEN*LANNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN").empty()) << "NM104 too long";
    EXPECT_FALSE(broken("NGUYEN*LAN", "NGÜYEN*LAN").empty()) << "a byte outside ASCII";
}

// Each fault alone, typed into a complete claim, holds it back with a message naming the box;
// the interchange never carries an invented value in its place.
TEST(EDI837PClaimSet, FaultsAreReportedNamingTheBox)
{
    // One wrong entry: the stored claim to start from, the form field to overwrite, the text typed
    // there, and the expected message without its "Claim <account>: " prefix.
    struct Fault {
        const char* claim;
        const char* form_id;
        const char* value;
        const char* error;
    };
    // The messages quote normalized values: a typed 150 is reported as 150.00 against lines adding
    // up to 125.00, and pointer letter B is reported as 2, its row in Box 21. NPI 1234567890 has
    // ten digits but the wrong last one; with the same first nine, 1234567893 is valid.
    const Fault faults[] = {
        {"self", "page1_0_header_carrier_id", "", "Payer ID is missing (carrier block)"},
        {"self", "page1_0_28_total_charges_dollars", "150", "Box 28 total 150.00 differs from the service lines' 125.00"},
        {"self", "page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs", "--", "Box 24D line 1: procedure code \"--\" cannot be sent"},
        {"self", "page1_0_24g_1_days_or_units", "abc", "Box 24G line 1: units \"abc\" are not a number"},
        {"self", "page1_0_24e_1_diagnosis_pointer", "B", "Box 24E line 1: diagnosis pointer 2 does not point to a filled Box 21 row"},
        {"self", "page1_0_24e_1_diagnosis_pointer", "", "Box 24E line 1: diagnosis pointer is missing"},
        {"self", "page1_0_24a_1_dates_of_service_from_mm_dd_yy", "next tuesday", "Box 24A line 1: date \"next tuesday\" cannot be read"},
        {"self", "page1_0_3_patients_birth_date_mm_dd_ccyy", "", "Box 3: patient's birth date is missing"},
        {"self", "page1_0_5_patients_city", "", "Box 5: patient's city, state and ZIP code are required"},
        {"self", "page1_0_1a_insureds_id", "", "Box 1a: insured's ID number is missing"},
        {"self", "page1_0_33_billing_provider_info_line3", "SPRINGFIELD IL 62702", "Box 33: billing provider ZIP code must have 9 digits (ZIP+4)"},
        {"self", "page1_0_33_billing_provider_info_line2", "", "Box 33: billing provider street address is missing"},
        {"self", "page1_0_33a_npi", "1234567890", "Box 33a: NPI 1234567890 is not a valid NPI (10 digits with a check digit)"},
        {"resubmission", "page1_0_22_medicaid_resubmission_original_ref_number", "", "Box 22: the original reference number is missing for resubmission code 7"},
        {"auto_accident", "page1_0_10_place_state", "", "Box 10b: the state of the auto accident (Box 10 place) is missing"},
        {"auto_accident", "page1_0_14_first_date_of_current_illness_symptom_or_injury_accident_or_pregnancy_lmp_mm_dd_yy", "", "Box 14: the date of the accident is missing"},
        {"six_lines", "page1_0_31_signature_of_physician_or_supplier", "", "Box 31: the rendering provider's name is missing (Box 24J differs from Box 33a)"},
        {"six_lines", "page1_0_service_line_6", "N4 0064161 UN2", "Box 24 line 6: drug \"N4 0064161 UN2\" must be N4, the 11-digit NDC, a unit (UN, ML, GR, F2, ME) and a quantity"},
        {"medicare_medigap", "page1_0_9d_other_insurance_plan_name_or_program_name", "AARP MEDIGAP", "Box 9d: other payer's ID is missing (write it after the plan name)"},
        {"dependent_child", "page1_0_4_insureds_name_last_first_middle_initial", "", "Box 4: insured's name is missing"},
        {"dependent_child", "page1_0_32_service_facility_location_information_line3", "SPRINGFIELD IL 62702", "Box 32: service facility ZIP code must have 9 digits (ZIP+4)"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(std::string(fault.claim) + " " + fault.form_id + "=" + fault.value);
        // Loaded anew for each row, so one fault cannot carry over into the next.
        Json record = stored_claim(fault.claim);
        record["data"][fault.form_id] = fault.value;
        EDI837PGenerator::ValidationResult result;
        const std::string edi = export_stored(record, &result);
        EXPECT_FALSE(result.valid);
        // The account number is read straight from Box 26, so a row here needs a claim whose
        // number is reported exactly as stored.
        const std::string expected = "Claim " + record["data"]["page1_0_26_patient_s_account_no"].get<std::string>() +
                                     ": " + fault.error;
        // The whole message must match, but its place in the list is free and further issues may
        // stand beside it.
        EXPECT_NE(std::find(result.issues.begin(), result.issues.end(), expected), result.issues.end())
            << expected << "\n" << join(result.issues, '\n');
        EXPECT_EQ(structure_faults(edi), std::vector<std::string>()) << "even a refused claim is well formed";
        // The search begins at the first HL segment because the envelope and BHT before it rightly
        // carry the current date.
        EXPECT_EQ(edi.find(QDate::currentDate().toString("yyyyMMdd").toStdString(), edi.find("\nHL*1*")),
                  std::string::npos)
            << "no date of today is sent (after the header) for a date that could not be read";
    }
}

// CLM01 is what a remittance answers with; the same public rule gives it from a stored claim.
TEST(EDI837PClaimSet, ClaimIdentifierOfAStoredClaimIsItsClm01)
{
    for (const std::string name : kClaims) {
        const Json record = stored_claim(name);
        EDI837PGenerator::ValidationResult result;
        const std::string edi = export_stored(record, &result);
        int claims = 0;
        for (const auto& line : segment_lines(edi))
            if (line.rfind("CLM*", 0) == 0) {
                EXPECT_EQ(elements(line)[1], EDI837PGenerator::claim_identifier(record)) << name;
                ++claims;
            }
        // Without this count, an export that wrote no CLM segment would skip the comparison above
        // and still pass.
        EXPECT_EQ(claims, 1) << name;
    }
    Json record = stored_claim("hostile_text");
    EXPECT_EQ(EDI837PGenerator::claim_identifier(record), "ACC78");
    record["data"]["page1_0_26_patient_s_account_no"] = "";
    EXPECT_EQ(EDI837PGenerator::claim_identifier(record), "RECORDHOSTILETEXT") << "the stored id without Box 26";
    // With neither Box 26 nor a stored id, the identifier is built from the claim's position,
    // padded to six digits: 3 gives CLM000003.
    EXPECT_EQ(EDI837PGenerator::claim_identifier(Json{{"data", Json::object()}}, 3), "CLM000003");
    // A claim map in box keys, as the writer reads it, gives the same.
    EXPECT_EQ(EDI837PGenerator::claim_identifier(Json{{"data", {{"box26_patient_account", "A-7"}}}}), "A-7");
}
