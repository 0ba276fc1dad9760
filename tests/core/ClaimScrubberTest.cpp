/*
 * Runs the claim scrubber on whole claims and compares the headings, messages and counts it
 * returns. The table test starts each case from one claim that passes, changes a few boxes and
 * expects at most one finding, so a rule that reacts to a neighbouring box shows up as an extra
 * one. An empty form, a claim as the form saves it and values that are not objects cover the other
 * ends. The date parser and the NPI check digit are also tested directly. Claims are validated
 * against one fixed moment, so the date rules do not move with the calendar.
 */
#include "rules/ClaimScrubber.h"
#include "rules/PayerEdits.h"
#include "rules/ScrubDate.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Stands for today in the validate calls: a service on 03/24/2026 is still allowed, one on
// 03/25/2026 lies in the future.
const QDateTime kNow(QDate(2026, 3, 24), QTime(14, 5));

// A claim that passes every rule, under the scrubber's own keys.
Json clean_claim()
{
    // Several values depend on one another: the total equals the charge of the single line,
    // pointer AB names the two filled Box 21 rows, and birth, service and kNow follow in that
    // order. The NPIs have a right check digit and the billing ZIP has nine digits. Changing one
    // value here can add findings to every case that starts from this claim.
    return Json{{"_2_patient_name", "DOE, JANE A"},
                {"_3_patient_dob", "01/15/1980"},
                {"_3_patient_sex_f", "X"},
                {"_5_patient_address", "1234 MAPLE AVE"},
                {"_5_patient_city", "SPRINGFIELD"},
                {"_5_patient_state", "IL"},
                {"_5_patient_zip", "62704"},
                {"_1a_insured_id", "XOF123456789"},
                {"_1_medicare", "X"},
                {"_21_dx_a", "E11.9"},
                {"_21_dx_b", "I10"},
                {"_24_1_d_cpt", "99213"},
                {"_24_1_a_dos_from", "03/01/2026"},
                {"_24_1_a_dos_to", "03/01/2026"},
                {"_24_1_f_charges", "150.00"},
                {"_24_1_e_dx_pointer", "AB"},
                {"_24_1_j_rendering_npi", "1234567893"},
                {"_24_1_b_pos", "11"},
                {"_28_total_charges", "150.00"},
                {"_12_patient_signature", "SIGNATURE ON FILE"},
                {"_33a_billing_npi", "1234567893"},
                {"_33b_taxonomy", "207Q00000X"},
                {"_25_federal_tax_id", "37-1234567"},
                {"_31_signature", "ROBERT K MILLER MD"},
                {"_header_carrier_id", "60054"},
                {"page1_0_33_billing_provider_info_line1", "SPRINGFIELD FAMILY PRACTICE"},
                {"page1_0_33_billing_provider_info_line2", "900 N FIRST ST"},
                {"page1_0_33_billing_provider_info_line3", "SPRINGFIELD IL 62704-1234"}};
}

// Keeps the order of the findings, so comparing the result with a list also checks the order in
// which the rules report.
std::vector<std::string> headings(const std::vector<ScrubFinding>& findings)
{
    std::vector<std::string> out;
    for (const auto& finding : findings)
        out.push_back(finding.field);
    return out;
}

TEST(ClaimScrubber, EmptyFormFailsWithItsErrorsAndFiveWarningsInRuleOrder)
{
    const ScrubResult result = ClaimScrubber::validate(Json::object(), kNow);
    EXPECT_EQ(headings(result.errors),
              (std::vector<std::string>{"Box 2 - Patient Name", "Box 3 - Patient Date of Birth", "Box 3 - Patient Sex",
                                        "Box 5 - Patient Address", "Box 5 - Patient City/State/ZIP",
                                        "Box 1a - Insured's ID Number", "Box 21 - Diagnosis Codes",
                                        "Box 24 - Service Lines", "Box 33a - Billing Provider NPI",
                                        "Box 24B - Place of Service", "Box 25 - Federal Tax ID",
                                        "Box 33 - Billing Provider Name", "Box 33 - Billing Provider Address",
                                        "Carrier Block - Payer ID"}));
    EXPECT_EQ(headings(result.warnings),
              (std::vector<std::string>{"Box 1 - Insurance Type", "Box 24J - Rendering Provider NPI",
                                        "Box 28 - Total Charges", "Box 12 - Patient Signature",
                                        "Box 33b - Taxonomy Code"}));
    EXPECT_TRUE(result.passed.empty());
    EXPECT_EQ(result.verdict(), "CLAIM FAILED VALIDATION");
    // The counts agree with the two lists above, 14 headings and 5 headings; a new rule that fires
    // on an empty form changes the lists, this line and the last counts in
    // NonObjectValuesAreAnEmptyForm.
    EXPECT_EQ(result.counts_line(), "Errors: 14 | Warnings: 5 | Passed: 0");
    EXPECT_EQ(result.errors[0].message, "Patient name is required for claim submission.");
    EXPECT_EQ(result.errors[0].suggestion, "Enter patient's full name in Last, First Middle format.");
    // Index 7 is "Box 24 - Service Lines" in the order checked above, so a rule inserted before it
    // shifts this index.
    EXPECT_EQ(result.errors[7].message, "At least one service line with CPT code is required.");
    EXPECT_EQ(result.warnings[0].message, "No insurance type selected. This may cause claim rejection.");
}

TEST(ClaimScrubber, CleanClaimPassesEveryCheckWithItsLabels)
{
    const ScrubResult result = ClaimScrubber::validate(clean_claim(), kNow);
    EXPECT_TRUE(result.errors.empty()) << result.errors.front().field;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front().field << ": " << result.warnings.front().message;
    // Fifteen labels, fewer than the boxes that are checked: tax ID, billing provider name and
    // address and payer ID give an error when missing, as the empty form shows, but add no label
    // when present. The diagnosis label carries the number of codes entered, here E11.9 and I10.
    EXPECT_EQ(result.passed,
              (std::vector<std::string>{"Patient Name", "Patient DOB", "Patient Sex", "Patient Address",
                                        "Patient City/State/ZIP", "Insured ID", "Insurance Type",
                                        "Diagnosis Codes (2 entered)", "Service Lines Present",
                                        "Billing Provider NPI", "Rendering Provider NPI", "Place of Service",
                                        "Total Charges", "Patient Signature", "Taxonomy Code"}));
    EXPECT_EQ(result.verdict(), "CLAIM PASSED VALIDATION");
    EXPECT_EQ(result.verdict_icon(), u8"✅");
    // Ten of the fifteen labels are written out, in the order of the list, and the remaining 5 are
    // counted.
    EXPECT_EQ(result.passed_summary(),
              "Patient Name, Patient DOB, Patient Sex, Patient Address, Patient City/State/ZIP, Insured ID, "
              "Insurance Type, Diagnosis Codes (2 entered), Service Lines Present, Billing Provider NPI ... and 5 more");
}

// None stands for a claim that must stay free of both errors and warnings after the change.
enum class Kind { Error, Warning, None };

// One change to the clean claim and the one finding it must produce (Kind::None: no finding).
struct FindingCase {
    const char* name;
    // Written over the clean claim key by key. An empty string therefore blanks a box while its
    // key stays in the map, and a key the clean claim lacks is added.
    Json changes;
    Kind kind;
    // The exact heading, including the line number where a rule works on one service line; left
    // empty for Kind::None, where it is not compared.
    const char* field;
    const char* message;
};

// The table is built on the first call and lives until the program ends, so the reference stays
// valid for the loop that reads it.
const std::vector<FindingCase>& finding_cases()
{
    static const std::vector<FindingCase> cases = {
        // the box rules
        {"sex both empty", {{"_3_patient_sex_f", ""}}, Kind::Error, "Box 3 - Patient Sex", "Patient sex must be indicated."},
        {"state missing", {{"_5_patient_state", ""}}, Kind::Error, "Box 5 - Patient City/State/ZIP",
         "Complete patient city, state, and ZIP code are required."},
        {"no insurance type", {{"_1_medicare", ""}}, Kind::Warning, "Box 1 - Insurance Type",
         "No insurance type selected. This may cause claim rejection."},
        {"line without date", {{"_24_1_a_dos_from", ""}, {"_24_1_a_dos_to", ""}}, Kind::Error,
         "Box 24A Line 1 - Date of Service", "Date of service is missing for CPT 99213."},
        {"line without charges", {{"_24_1_f_charges", ""}, {"_28_total_charges", "150.00"}}, Kind::Error,
         "Box 24F Line 1 - Charges", "Charges are missing for CPT 99213."},
        {"line without pointer", {{"_24_1_e_dx_pointer", ""}}, Kind::Warning, "Box 24E Line 1 - Diagnosis Pointer",
         "No diagnosis pointer for CPT 99213. Link to diagnosis required."},
        {"second line checked on its own", {{"_24_3_d_cpt", "J1234"}, {"_24_3_a_dos_from", "03/02/2026"},
                                             {"_24_3_e_dx_pointer", "A"}}, Kind::Error,
         "Box 24F Line 3 - Charges", "Charges are missing for CPT J1234."},
        {"nine-digit NPI", {{"_33a_billing_npi", "123456789"}}, Kind::Error, "Box 33a - Billing Provider NPI",
         "NPI \"123456789\" should be exactly 10 digits."},
        {"NPI with a letter", {{"_33a_billing_npi", "12345678A3"}}, Kind::Error, "Box 33a - Billing Provider NPI",
         "NPI \"12345678A3\" should be exactly 10 digits."},
        {"no rendering NPI", {{"_24_1_j_rendering_npi", " "}}, Kind::Warning, "Box 24J - Rendering Provider NPI",
         "Rendering provider NPI is recommended for each service line."},
        {"no place of service", {{"_24_1_b_pos", ""}}, Kind::Error, "Box 24B - Place of Service",
         "Place of Service code is required."},
        {"no total", {{"_28_total_charges", ""}}, Kind::Warning, "Box 28 - Total Charges",
         "Total charges field is empty. Should match sum of line items."},
        {"no signature", {{"_12_patient_signature", ""}}, Kind::Warning, "Box 12 - Patient Signature",
         "Patient signature/authorization on file should be indicated."},
        {"no taxonomy", {{"_33b_taxonomy", ""}}, Kind::Warning, "Box 33b - Taxonomy Code",
         "Provider taxonomy code is recommended for some payers."},
        // the future-date rule, today being 03/24/2026
        {"service today", {{"_24_1_a_dos_from", "03/24/2026"}, {"_24_1_a_dos_to", ""}}, Kind::None, "", ""},
        {"service tomorrow", {{"_24_1_a_dos_from", "03/25/2026"}, {"_24_1_a_dos_to", ""}}, Kind::Error,
         "Box 24A - Date of Service", "Date of service cannot be in the future."},
        {"service tomorrow, two-digit year", {{"_24_1_a_dos_from", "3/25/26"}, {"_24_1_a_dos_to", ""}}, Kind::Error,
         "Box 24A - Date of Service", "Date of service cannot be in the future."},
        {"service tomorrow, digits only", {{"_24_1_a_dos_from", "03252026"}, {"_24_1_a_dos_to", ""}}, Kind::Error,
         "Box 24A - Date of Service", "Date of service cannot be in the future."},
        // The 837P sends 2027-01-01 as 20270101, so the check reads it too.
        {"service in the future, year-month-day", {{"_24_1_a_dos_from", "2027-01-01"}, {"_24_1_a_dos_to", ""}},
         Kind::Error, "Box 24A - Date of Service", "Date of service cannot be in the future."},
        // procedure and diagnosis formats
        {"HCPCS code", {{"_24_1_d_cpt", "J1234"}}, Kind::None, "", ""},
        {"lower-case HCPCS", {{"_24_1_d_cpt", "j1234"}}, Kind::Warning, "Box 24D Line 1 - CPT Code",
         "\"j1234\" may not be a valid CPT/HCPCS code format."},
        {"four digits", {{"_24_1_d_cpt", "9921"}}, Kind::Warning, "Box 24D Line 1 - CPT Code",
         "\"9921\" may not be a valid CPT/HCPCS code format."},
        {"category II code", {{"_24_1_d_cpt", "0001F"}}, Kind::Warning, "Box 24D Line 1 - CPT Code",
         "\"0001F\" may not be a valid CPT/HCPCS code format."},
        {"diagnosis without point", {{"_21_dx_b", "Z0000"}}, Kind::None, "", ""},
        {"diagnosis of digits", {{"_21_dx_b", " 12345 "}}, Kind::Warning, "Box 21 - Diagnosis \"12345\"",
         "\"12345\" may not be a valid ICD-10 code format."},
        {"short diagnosis is never warned", {{"_21_dx_b", "E1"}}, Kind::None, "", ""},
        {"diagnosis in a later row", {{"_21_dx_k", "Z00.00"}}, Kind::None, "", ""},
        // payer edits: a failing case each (their passing cases are the clean claim)
        {"billing NPI check digit", {{"_33a_billing_npi", "1234567890"}}, Kind::Error,
         "Box 33a - Billing Provider NPI",
         "NPI \"1234567890\" has a wrong check digit; payers reject it as an invalid NPI."},
        {"facility NPI check digit", {{"page1_0_32a_npi", "1234567891"}}, Kind::Error,
         "Box 32a - Service Facility NPI",
         "NPI \"1234567891\" has a wrong check digit; payers reject it as an invalid NPI."},
        {"facility NPI sound", {{"page1_0_32a_npi", "1245319599"}}, Kind::None, "", ""},
        {"referring NPI check digit", {{"page1_0_17b_name_of_referring_provider_or_other_source_npi", "1234567894"}},
         Kind::Error, "Box 17b - Referring Provider NPI",
         "NPI \"1234567894\" has a wrong check digit; payers reject it as an invalid NPI."},
        {"rendering NPI check digit on line 2",
         {{"_24_2_d_cpt", "99214"}, {"_24_2_a_dos_from", "03/01/2026"}, {"_24_2_f_charges", "0.00"},
          {"_24_2_e_dx_pointer", "A"}, {"_24_2_j_rendering_npi", "1234567892"}},
         Kind::Error, "Box 24J Line 2 - Rendering Provider NPI",
         "NPI \"1234567892\" has a wrong check digit; payers reject it as an invalid NPI."},
        {"total off by two cents", {{"_28_total_charges", "150.02"}}, Kind::Error, "Box 28 - Total Charges",
         "Total charges $150.02 differ from the sum of the line charges, $150.00."},
        {"total off by one cent", {{"_28_total_charges", "$150.01"}}, Kind::None, "", ""},
        {"total over two lines",
         {{"_24_2_d_cpt", "99214"}, {"_24_2_a_dos_from", "03/01/2026"}, {"_24_2_f_charges", "1,000.5"},
          {"_24_2_e_dx_pointer", "A"}, {"_28_total_charges", "$1,150.50"}},
         Kind::None, "", ""},
        {"pointer at an empty row", {{"_24_1_e_dx_pointer", "AC"}}, Kind::Error,
         "Box 24E Line 1 - Diagnosis Pointer", "Pointer \"C\" points at an empty Box 21 row."},
        {"several pointers at empty rows, one warning", {{"_24_1_e_dx_pointer", "ACDC"}}, Kind::Error,
         "Box 24E Line 1 - Diagnosis Pointer", "Pointers \"C\", \"D\" point at empty Box 21 rows."},
        {"numeric pointer at an empty row", {{"_24_1_e_dx_pointer", "1,3"}}, Kind::Error,
         "Box 24E Line 1 - Diagnosis Pointer", "Pointer \"3\" points at an empty Box 21 row."},
        {"pointer beyond L", {{"_24_1_e_dx_pointer", "M"}}, Kind::Error, "Box 24E Line 1 - Diagnosis Pointer",
         "Pointer \"M\" points at no Box 21 row."},
        {"numeric pointers", {{"_24_1_e_dx_pointer", "1 2"}}, Kind::None, "", ""},
        {"to before from", {{"_24_1_a_dos_to", "02/28/2026"}}, Kind::Error, "Box 24A Line 1 - Dates of Service",
         "The \"to\" date is before the \"from\" date."},
        {"service before birth", {{"_3_patient_dob", "03/10/2026"}}, Kind::Error,
         "Box 3 - Patient Date of Birth", "The date of birth is after the date of service on line 1."},
        {"five-digit billing ZIP", {{"page1_0_33_billing_provider_info_line3", "SPRINGFIELD IL 62704"}}, Kind::Error,
         "Box 33 - Billing Provider ZIP",
         "The billing provider's ZIP code should be 9 digits (ZIP+4); the 837P requires it."},
        {"nine-digit ZIP without hyphen", {{"page1_0_33_billing_provider_info_line3", "SPRINGFIELD, IL 627041234"}},
         Kind::None, "", ""},
        {"five-digit facility ZIP", {{"page1_0_32_service_facility_location_information_line3", "SPRINGFIELD, IL 62702"}},
         Kind::Error, "Box 32 - Service Facility ZIP",
         "The service facility's ZIP code should be 9 digits (ZIP+4); the 837P requires it."},
        {"nine-digit facility ZIP", {{"page1_0_32_service_facility_location_information_line3", "SPRINGFIELD, IL 62702-4411"}},
         Kind::None, "", ""},
        {"same diagnosis twice", {{"_21_dx_b", "e119"}}, Kind::Warning, "Box 21 - Diagnosis Codes",
         "Diagnosis code e119 is entered more than once."},
    };
    return cases;
}

TEST(ClaimScrubber, EachChangeToACleanClaimGivesItsOneFinding)
{
    for (const FindingCase& c : finding_cases()) {
        // Names the case in a failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        // A fresh copy for each case; changes left over from an earlier one would add findings of
        // their own.
        Json claim = clean_claim();
        for (const auto& [key, value] : c.changes.items())
            claim[key] = value;
        const ScrubResult result = ClaimScrubber::validate(claim, kNow);
        // Both lists are counted in every case, so a change that should only warn also fails the
        // test when it raises an error.
        const size_t errors = c.kind == Kind::Error ? 1 : 0;
        const size_t warnings = c.kind == Kind::Warning ? 1 : 0;
        // The first heading is printed to identify an unexpected finding; the empty check keeps
        // the message from reading element 0 of an empty list.
        EXPECT_EQ(result.errors.size(), errors) << (result.errors.empty() ? "" : result.errors[0].field);
        EXPECT_EQ(result.warnings.size(), warnings)
            << (result.warnings.empty() ? "" : result.warnings[0].field + ": " + result.warnings[0].message);
        // EXPECT_EQ lets the test run on after a failure, so this guard is what keeps the next
        // lines from indexing an empty list. It also ends the None cases, which have no finding to
        // compare.
        if (c.kind == Kind::None || result.errors.size() != errors || result.warnings.size() != warnings)
            continue;
        const ScrubFinding& finding = c.kind == Kind::Error ? result.errors[0] : result.warnings[0];
        EXPECT_EQ(finding.field, c.field);
        EXPECT_EQ(finding.message, c.message);
        // In this table the errors come with a suggestion and the warnings without one, so the
        // text must be empty exactly when the kind is Warning.
        EXPECT_EQ(finding.suggestion.empty(), c.kind == Kind::Warning);
    }
}

TEST(ClaimScrubber, MalformedNpiEarnsNoPassedLabelAndCodeFormatRunsWithoutDiagnoses)
{
    Json claim = clean_claim();
    // Nine digits: the box is filled, yet it must not be listed as passed next to the error about
    // its length.
    claim["_33a_billing_npi"] = "123456789";
    const ScrubResult npi = ClaimScrubber::validate(claim, kNow);
    EXPECT_EQ(std::count(npi.passed.begin(), npi.passed.end(), "Billing Provider NPI"), 0);
    EXPECT_EQ(npi.verdict(), "CLAIM FAILED VALIDATION");

    // A claim with nothing but a procedure code. Code 9921 is enough for the label that service
    // lines are present, and its format is still checked although Box 21 is empty.
    const ScrubResult line = ClaimScrubber::validate(Json{{"_24_1_d_cpt", "9921"}}, kNow);
    EXPECT_EQ(std::count(line.passed.begin(), line.passed.end(), "Service Lines Present"), 1);
    const auto h = headings(line.warnings);
    // Searched for instead of compared with a full list, because a form this empty brings other
    // warnings along.
    EXPECT_NE(std::find(h.begin(), h.end(), "Box 24D Line 1 - CPT Code"), h.end());
}

TEST(ClaimScrubber, PassedSummaryNamesTenAndCountsTheRest)
{
    ScrubResult result;
    // The result is filled by hand, so the summary is tested apart from the rules: of 12 labels
    // ten are named and 12 - 10 = 2 are counted.
    for (int i = 1; i <= 12; ++i)
        result.passed.push_back("Check " + std::to_string(i));
    EXPECT_EQ(result.passed_summary(),
              "Check 1, Check 2, Check 3, Check 4, Check 5, Check 6, Check 7, Check 8, Check 9, Check 10 ... and 2 more");
    // With no errors, one warning is enough to move the verdict from passed to passed with
    // warnings, however many checks passed.
    result.warnings.push_back({"Box", "Message", ""});
    EXPECT_EQ(result.verdict(), "CLAIM PASSED WITH WARNINGS");
    EXPECT_EQ(result.verdict_icon(), u8"⚠️");
}

// A claim as the form saves it (form ids, dates spaced for the printed cells, amounts split in
// dollars and cents) is checked on what its boxes hold.
TEST(ClaimScrubber, ReadsAClaimSavedByTheFormThroughTheBridge)
{
    // The folder comes from the VERADESK_FIXTURES macro, which the build has to define as a string
    // literal.
    std::ifstream in(std::string(VERADESK_FIXTURES) + "/claim_form_saved.json");
    Json saved = Json::parse(in);
    // What the shared fixture lacks for a clearinghouse: sound NPIs and ZIP+4 codes.
    saved["page1_0_33a_npi"] = "1093817462";
    // The three service lines of the fixture each have their own rendering NPI box, and a wrong
    // check digit is reported line by line, so all three are replaced.
    for (const char* line : {"1", "2", "3"})
        saved[std::string("page1_0_24j_") + line + "_provider_id_rendering_npi"] = "1467503128";
    saved["page1_0_32a_npi"] = "1902837461";
    saved["page1_0_32_service_facility_location_information_line3"] = "SPRINGFIELD, IL 62702-4411";
    // The saved keys, such as page1_0_33a_npi, go in as they are; validate has to find the boxes
    // behind them without any conversion by the caller.
    const ScrubResult result = ClaimScrubber::validate(saved, kNow);
    // Warnings are left unchecked here; only errors would mean that a box was misread or missed.
    EXPECT_TRUE(result.errors.empty()) << result.errors.front().field << ": " << result.errors.front().message;
    // The absence of errors is not enough, since a missing insurance type or total only warns. The
    // labels show that these boxes were really found.
    for (const char* label : {"Patient Name", "Patient DOB", "Patient Sex", "Insured ID", "Insurance Type",
                              "Service Lines Present", "Place of Service", "Total Charges"})
        EXPECT_NE(std::find(result.passed.begin(), result.passed.end(), label), result.passed.end()) << label;
}

TEST(ClaimScrubber, NonObjectValuesAreAnEmptyForm)
{
    // An array and a null give the same 14 errors and 5 warnings as Json::object() does above, so
    // neither may throw or be taken as a form without faults.
    EXPECT_EQ(ClaimScrubber::validate(Json::array(), kNow).errors.size(), 14u);
    EXPECT_EQ(ClaimScrubber::validate(nullptr, kNow).warnings.size(), 5u);
}

TEST(ScrubDate, ReadsDatesAsTheWriterSendsThem)
{
    // Months and days may have one digit or two, and a date may be digits only: 030726 is read as
    // month 03, day 07, year 26. Without a DateKind, two-digit years fall in this century, 69
    // giving 2069 as 68 gives 2068. An impossible day or month, or text after the date, yields no
    // date at all instead of a corrected one.
    struct Case {
        const char* text;
        QDate expected; // null: no date
    } cases[] = {
        {"03/07/2026", QDate(2026, 3, 7)}, {"3/7/2026", QDate(2026, 3, 7)},  {"03/07/68", QDate(2068, 3, 7)},
        {"03/07/69", QDate(2069, 3, 7)},   {"03072026", QDate(2026, 3, 7)}, {"030726", QDate(2026, 3, 7)},
        {"02/30/2026", QDate()},           {"2026-03-07", QDate(2026, 3, 7)}, {"03/07/2026x", QDate()},
        {"", QDate()},                     {"13/01/2026", QDate()},
    };
    for (const Case& c : cases) {
        const auto parsed = ScrubDate::parse(c.text);
        // A default QDate is invalid, so the null rows of the table require an empty result and
        // the others a value.
        EXPECT_EQ(parsed.has_value(), c.expected.isValid()) << c.text;
        // Dereferencing an empty optional is undefined, and the EXPECT_EQ before does not stop the
        // loop when it fails.
        if (parsed && c.expected.isValid())
            EXPECT_EQ(*parsed, c.expected) << c.text;
    }
    // A birth date never lies after this year, as in the 837P.
    EXPECT_EQ(ScrubDate::parse("03/07/51", DateKind::Birth)->year(), 1951);
}

TEST(PayerEdits, NpiCheckDigit)
{
    // The last digit is a Luhn digit counted over the number with 80840 in front, which adds 24.
    // For 123456789 every second digit from the right is doubled, giving 9 + 5 + 1 + 6 + 2 = 23,
    // and the others give 20. 23 + 20 + 24 = 67, so 3 completes 70 and 1234567893 is valid.
    for (const char* good : {"1234567893", "1245319599", "1003000126"})
        EXPECT_TRUE(PayerEdits::npi_check_digit_ok(good)) << good;
    // Besides two wrong check digits, these are nine digits, eleven digits, a letter in the last
    // place and an empty text; the function has to refuse them itself, without relying on an
    // earlier length check.
    for (const char* bad : {"1234567890", "1245319598", "123456789", "12345678931", "123456789A", ""})
        EXPECT_FALSE(PayerEdits::npi_check_digit_ok(bad)) << bad;
}

} // namespace
