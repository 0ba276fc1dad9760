/*
 * Runs saved claim forms through EdiClaimTranslator and EDI837PGenerator and checks the
 * interchange text, the issues raised and the values passed between the two. The translator makes
 * the writer's settings from the stored identities and the form, and a map of box keys from the
 * form alone; the writer then turns both into segments and reports what it could not send. Claims
 * can also be translated as a batch of maps or as slots, and the tests hold those routes to the
 * results of the plain maps.
 */
#include "x12/EDI837PGenerator.h"
#include "x12/EdiClaimTranslator.h"

#include "EdiGolden.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

using namespace edi_test;

namespace {

// A file that cannot be opened gives a null Json instead of an exception, so the catalogue and
// batch tests assert is_object before they use the result.
Json saved_claim(const char* name)
{
    // QStringLiteral builds its string at compile time, so the fixture folder macro has to expand
    // to a string literal.
    QFile file(QStringLiteral(VERADESK_FIXTURES) + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(file.readAll().toStdString());
}

// The claim as the form saved it, with what a clearinghouse needs and the shared fixture lacks:
// NPIs whose check digits pass, ZIP+4 codes and the other payer's ID after the Box 9d plan name.
Json complete_form()
{
    Json form = saved_claim("claim_form_saved.json");
    // The values set here reappear in expected segments further down: Box 33a in NM1*85, Box 32a
    // in NM1*77 and the Box 32 address in N4*SPRINGFIELD*IL*627024411. Change them together.
    form["page1_0_33a_npi"] = "1093817462";
    form["page1_0_24j_1_provider_id_rendering_npi"] = "1467503128";
    form["page1_0_24j_2_provider_id_rendering_npi"] = "1467503128";
    form["page1_0_24j_3_provider_id_rendering_npi"] = "1467503128";
    form["page1_0_32a_npi"] = "1902837461";
    form["page1_0_32_service_facility_location_information_line3"] = "SPRINGFIELD, IL 62702-4411";
    form["page1_0_9d_other_insurance_plan_name_or_program_name"] = "AETNA CHOICE POS II 60054";
    return form;
}

// Built once on the first call and shared by const reference. A test that needs other values
// changes a copy, as the sender settings test does.
const Json& identities()
{
    static const Json saved{{"sender_id", "VD12345"},          {"sender_name", "Springfield Family Practice"},
                            {"sender_tax_id", "36-1234567"},   {"sender_npi", "1093817462"},
                            {"sender_taxonomy", "207Q00000X"}, {"receiver_id", "CLAIMHUB"},
                            {"receiver_name", "Claim Hub"}};
    return saved;
}

// Takes one form the whole way to text. The issues are fetched after generate_single so that they
// belong to the claim just written, and validate weighs them together with the text. Without a
// result pointer the validation is skipped.
std::string export_claim(const Json& form_values, EDI837PGenerator::ValidationResult* result = nullptr)
{
    EDI837PGenerator writer(EdiClaimTranslator::sender_settings(identities(), form_values));
    const std::string edi = writer.generate_single(EdiClaimTranslator::build_claim_dict(form_values));
    if (result)
        *result = EDI837PGenerator::validate(edi, writer.claim_issues());
    return edi;
}

// Matches whole strings, so an issue counts only when its claim number, box and wording are all as
// expected.
bool has(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Compares the whole first element rather than a prefix and keeps the order of the interchange.
// Callers depend on that order when they take the front, the back or a fixed index.
std::vector<std::string> with_id(const std::string& edi, const std::string& id)
{
    std::vector<std::string> found;
    for (const auto& line : segment_lines(edi))
        if (elements(line)[0] == id)
            found.push_back(line);
    return found;
}

} // namespace

TEST(EdiClaimTranslator, ClaimTypedOnTheFormMatchesGolden)
{
    const Json form = complete_form();
    ASSERT_TRUE(form.is_object());
    EDI837PGenerator::ValidationResult result;
    const std::string edi = export_claim(form, &result);
    expect_golden(mask_volatile(edi), "edi837_complete_claim.golden");

    // What a clearinghouse checks first, independent of the golden text.
    EXPECT_TRUE(result.valid) << join(result.issues, '\n');
    const auto lines = segment_lines(edi);
    const auto billing = std::find(lines.begin(), lines.end(), "NM1*85*2*SPRINGFIELD FAMILY PRACTICE*****XX*1093817462");
    // Has to stop the test, because the lines below dereference this iterator and step on from it.
    // Reading by position also pins the order NM1, N3, N4, REF.
    ASSERT_NE(billing, lines.end());
    EXPECT_EQ(*(billing + 1), "N3*900 N FIRST ST STE 200");
    EXPECT_EQ(*(billing + 2), "N4*SPRINGFIELD*IL*627021234");
    EXPECT_EQ(*(billing + 3), "REF*EI*361234567");
    // The spouse's claim: the insured of Box 4 as subscriber, the patient in her own loop.
    EXPECT_EQ(with_id(edi, "DMG"), (std::vector<std::string>{"DMG*D8*19580419*M", "DMG*D8*19850307*F"}));
    EXPECT_EQ(with_id(edi, "PAT"), (std::vector<std::string>{"PAT*01"}));
    // The first diagnosis goes out as the principal one under ABK, the others under ABF.
    EXPECT_EQ(with_id(edi, "HI"), (std::vector<std::string>{"HI*ABK:E119*ABF:I10*ABF:Z794"}));
    EXPECT_EQ(with_id(edi, "SV1").size(), 3u);
    EXPECT_EQ(with_id(edi, "DTP").size(), 4u) << "the accident date and three dates of service";
    EXPECT_EQ(with_id(edi, "CLM"), (std::vector<std::string>{"CLM*ACCT-20931*208.25***11:B:1*Y*A*Y*I**AA:::IL"}));
    for (const auto& n4 : with_id(edi, "N4")) {
        const std::string zip = elements(n4).back();
        EXPECT_TRUE(zip.size() == 5 || zip.size() == 9) << n4;
    }
}

TEST(EdiClaimTranslator, ServiceFacilityCarriesBoxThirtyTwo)
{
    Json form = complete_form();
    ASSERT_TRUE(form.is_object());
    // Returns the facility's NM1 with the two segments after it. No such segment, or only one
    // after it, gives an empty vector, so a missing loop shows up as a failed comparison.
    auto facility_loop = [](const std::string& edi) {
        const auto lines = segment_lines(edi);
        const auto nm1 = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.rfind("NM1*77*", 0) == 0; });
        return nm1 == lines.end() || nm1 + 2 >= lines.end() ? std::vector<std::string>()
                                                             : std::vector<std::string>(nm1, nm1 + 3);
    };
    EXPECT_EQ(facility_loop(export_claim(form)),
              (std::vector<std::string>{"NM1*77*2*SPRINGFIELD MEDICAL CLINIC*****XX*1902837461", "N3*900 N FIRST ST",
                                        "N4*SPRINGFIELD*IL*627024411"}));

    // Only the facility's name on the claim: nothing is borrowed from the practice; the claim
    // is refused until Box 32 is complete.
    form["page1_0_32_service_facility_location_information_line2"] = "";
    form["page1_0_32_service_facility_location_information_line3"] = "";
    form["page1_0_32a_npi"] = "";
    EDI837PGenerator::ValidationResult result;
    const auto lines = segment_lines(export_claim(form, &result));
    const auto nm1 = std::find(lines.begin(), lines.end(), "NM1*77*2*SPRINGFIELD MEDICAL CLINIC");
    ASSERT_NE(nm1, lines.end());
    // With no address to write, the segment after the facility's name must already be the SBR of
    // the other insurance. An address borrowed from the practice would stand here instead.
    EXPECT_EQ(elements(*(nm1 + 1))[0], "SBR") << "no N3/N4 for the facility";
    EXPECT_FALSE(result.valid);
    EXPECT_TRUE(has(result.issues, "Claim ACCT-20931: Box 32: service facility street address is missing"));
    EXPECT_TRUE(has(result.issues, "Claim ACCT-20931: Box 32: service facility city and state are missing"));
}

TEST(EdiClaimTranslator, CatalogueSavedClaimGivesTheSameInterchange)
{
    // The same claim saved from the catalogue fallback: catalogue ids, and no service lines
    // since the catalogue has no Box 24 inputs. Up to the claim the interchange is the same.
    const Json catalogue = saved_claim("claim_catalogue_saved.json");
    ASSERT_TRUE(catalogue.is_object());
    const auto from_catalogue = segment_lines(mask_volatile(export_claim(catalogue)));
    const auto from_form = segment_lines(mask_volatile(export_claim(saved_claim("claim_form_saved.json"))));
    // The iterator returned points into the vector passed in, which is why both interchanges are
    // kept in named vectors. The two ASSERT_NE checks stop the test before an end iterator could
    // be dereferenced.
    auto clm = [](const std::vector<std::string>& lines) {
        return std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("CLM*", 0) == 0; });
    };
    ASSERT_NE(clm(from_form), from_form.end());
    ASSERT_NE(clm(from_catalogue), from_catalogue.end());
    EXPECT_EQ(std::vector<std::string>(from_catalogue.begin(), clm(from_catalogue)),
              std::vector<std::string>(from_form.begin(), clm(from_form)));
    EXPECT_EQ(elements(*clm(from_catalogue))[1], "ACCT-20931");
    EXPECT_TRUE(with_id(export_claim(catalogue), "SV1").empty());
}

TEST(EdiClaimTranslator, StepsWriteTheWriterKeys)
{
    // The NPI ends in 5 although its first nine digits call for the check digit 2. It is still
    // expected back unchanged, since translating a form does not judge its values.
    const Json form{
        {"_33a_npi", "1093817465"},
        {"_24a_date_of_service_from_1", "03/01/2026"},
        {"_24a_date_of_service_from_3", "03/03/2026"},
        {"_24d_procedures_1", "99213"},
        {"_21_b", "I10"},
        {"_21_diagnosis_b", ""},
        {"_3_sex_f", "X"},
        {"box_custom", "kept"},
        {"_26_patient_s_account_no", "A-1"},
        {"empty", ""},
    };
    const Json data = EdiClaimTranslator::build_claim_dict(form)["data"];
    // The marker tells a key that was never written from one that holds empty text. A value that
    // is not text makes get throw, which fails the test too.
    auto at = [&](const char* key) { return data.contains(key) ? data[key].get<std::string>() : "<absent>"; };

    // Step 1: generic copies.
    EXPECT_EQ(at("_33a_npi"), "1093817465");
    EXPECT_EQ(at("box_33a_npi"), "1093817465");
    EXPECT_EQ(at("box33a_npi"), "1093817465");
    // A key that already begins with box is copied as it is and gets no second prefix.
    EXPECT_EQ(at("box_custom"), "kept");
    EXPECT_EQ(at("boxbox_custom"), "<absent>");
    EXPECT_EQ(at("empty"), "<absent>");
    // Step 2.
    EXPECT_EQ(at("box33a_billing_npi"), "1093817465");
    EXPECT_EQ(at("box26_patient_account"), "A-1");
    // Step 3: the single-date key holds the last line's date.
    EXPECT_EQ(at("box24a_1_dos_from"), "03/03/2026");
    EXPECT_EQ(at("box24a_dos_from_1"), "03/01/2026");
    EXPECT_EQ(at("box24a_dos_from_3"), "03/03/2026");
    EXPECT_EQ(at("box24d_cpt_1"), "99213");
    EXPECT_EQ(at("box_24d_cpt_1"), "99213");
    // Step 4: the short diagnosis key when the long one is empty.
    EXPECT_EQ(at("box21_b_icd"), "I10");
    // The letter b becomes position 2 in the numbered keys.
    EXPECT_EQ(at("box21_diagnosis_2"), "I10");
    EXPECT_EQ(at("box_21_diagnosis_2"), "I10");
    // Step 5.
    EXPECT_EQ(at("box3_patient_sex"), "F");
    EXPECT_EQ(at("box3_sex"), "F");
}

TEST(EdiClaimTranslator, SenderSettingsFromIdentitiesAndBoxThirtyThree)
{
    const Json form = saved_claim("claim_form_saved.json");
    Json typed = identities();
    // Blanks around an identity are trimmed, and an empty one counts as absent, so the receiver
    // name falls back to CLEARINGHOUSE.
    typed["sender_id"] = "  VD12345 ";
    typed["receiver_name"] = "";
    const Json settings = EdiClaimTranslator::sender_settings(typed, form);
    EXPECT_EQ(settings["sender_id"], "VD12345");
    EXPECT_EQ(settings["tax_id"], "361234567");
    EXPECT_EQ(settings["receiver_name"], "CLEARINGHOUSE");
    // Street, city, state, ZIP and phone are not among the identities, so these come from the
    // form.
    EXPECT_EQ(settings["address"], "900 N FIRST ST STE 200");
    EXPECT_EQ(settings["city"], "SPRINGFIELD");
    EXPECT_EQ(settings["state"], "IL");
    EXPECT_EQ(settings["zip"], "627021234");
    EXPECT_EQ(settings["phone"], "(217) 555-0199");

    // Absent members, members that are not text, no form at all.
    const Json defaults = EdiClaimTranslator::sender_settings(Json{{"sender_npi", 12}, {"sender_id", nullptr}}, Json());
    EXPECT_EQ(defaults["sender_id"], "SENDER");
    EXPECT_EQ(defaults["name"], "MEDICAL PRACTICE");
    EXPECT_EQ(defaults["npi"], "12");
    EXPECT_EQ(defaults["taxonomy"], "207Q00000X");
    EXPECT_EQ(defaults["receiver_id"], "RECEIVER");
    EXPECT_EQ(defaults["address"], "");
}

TEST(EdiClaimTranslator, OddFormValuesNeverBreakTheInterchange)
{
    Json form = complete_form();
    // In X12 the characters *, ~, : and ^ commonly serve as separators, so typed ones must not
    // reach the segments. Below, GRP:44^120 with its line break is expected as GRP 44 120, A~B as
    // the pointers 1:2 and 1*1 as place of service 11.
    form["page1_0_2_patient_s_name_last_first_middle_initial"] = "D'Ángelo*~, Zoë:^ Ann";
    // A number instead of text, with null for the cents, has to count as 150.00.
    form["page1_0_24f_1_charges_dollars"] = 150;
    form["page1_0_24f_1_charges_cents"] = nullptr;
    form["page1_0_24d_2_procedures_services_or_supplies_cpt_hcpcs"] = "#&!";
    form["page1_0_24e_3_diagnosis_pointer"] = "A~B";
    form["page1_0_24b_3_place_of_service"] = "1*1";
    form["page1_0_11_insureds_policy_group"] = "GRP:44^120\n";
    form["page1_0_3_patients_birth_date_mm_dd_ccyy"] = "someday";
    form["page1_0_28_total_charges_dollars"] = "abc";
    EDI837PGenerator::ValidationResult result;
    const std::string edi = export_claim(form, &result);
    for (const auto& line : segment_lines(edi)) {
        EXPECT_EQ(line.find('~'), std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    // The sixth NM1 is the patient's, after submitter, receiver, billing provider, subscriber and
    // payer. A further name segment ahead of it would shift this index.
    EXPECT_EQ(with_id(edi, "NM1")[5], "NM1*QC*1*D'ANGELO*ZOE");
    EXPECT_EQ(with_id(edi, "SBR").front(), "SBR*P**GRP 44 120*BLUE CROSS BLUE SHIELD - PPO*****BL");
    EXPECT_EQ(with_id(edi, "SV1").size(), 2u) << "line 2 has no usable code";
    EXPECT_EQ(with_id(edi, "SV1").back(), "SV1*HC:J1100:JZ*12.75*UN*2*11**1:2");
    EXPECT_TRUE(with_id(edi, "DMG").size() == 1u) << "no birth date is made up for the patient";
    // What cannot be sent as typed holds the claim back, naming the box.
    EXPECT_FALSE(result.valid);
    for (const char* issue : {"Claim ACCT-20931: Box 24D line 2: procedure code \"#&!\" cannot be sent",
                              "Claim ACCT-20931: Box 3: date \"someday\" cannot be read",
                              "Claim ACCT-20931: Box 28 total 0.00 differs from the service lines' 162.75"})
        EXPECT_TRUE(has(result.issues, issue)) << issue << "\n" << join(result.issues, '\n');

    // A string in place of a form must not throw, and a null form must still give a data member,
    // only an empty one.
    EXPECT_NO_THROW(EdiClaimTranslator::build_claim_dict(Json("not a map")));
    EXPECT_TRUE(EdiClaimTranslator::build_claim_dict(Json())["data"].empty());
}

TEST(EdiClaimTranslator, ABatchTranslatesEveryClaimAsOneAtATimeWould)
{
    const Json form = saved_claim("claim_form_saved.json");
    ASSERT_TRUE(form.is_object());
    std::vector<Json> values(1203, form);
    // Each claim gets its own account number, so a batch that returned claims out of order or
    // twice would not match.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i]["page1_0_26_patient_s_account_no"] = "ACCT-" + std::to_string(i);
    std::vector<const Json*> pointers;
    // The pointers refer to elements of values, so that vector must not grow or go away until the
    // batch is built.
    for (const Json& v : values)
        pointers.push_back(&v);
    const Json batch = EdiClaimTranslator::build_claim_dicts(pointers);
    ASSERT_EQ(batch.size(), values.size());
    // Compares a sample of 13 claims, from 0 to 1164 in steps of 97. The steps never land on the
    // last claim, 1202, so it is compared separately below.
    for (std::size_t i = 0; i < values.size(); i += 97)
        EXPECT_EQ(batch[i], EdiClaimTranslator::build_claim_dict(values[i])) << i;
    EXPECT_EQ(batch.back(), EdiClaimTranslator::build_claim_dict(values.back()));
}

namespace {

// Holds its own copy of the issues, so a later run of the same writer cannot change what an
// earlier run gave.
struct Written {
    std::string edi;
    std::vector<EDI837PGenerator::ClaimIssues> issues;
};

// The batch written from the translator's claim maps and from its slots.
std::pair<Written, Written> both_ways(const std::vector<Json>& forms)
{
    std::vector<const Json*> pointers;
    for (const Json& form : forms)
        pointers.push_back(&form);
    // The first form supplies the settings for the whole batch. An empty list has no front
    // element, so a null form takes its place.
    const Json settings = EdiClaimTranslator::sender_settings(identities(), forms.empty() ? Json() : forms.front());
    EDI837PGenerator writer(settings);
    // Braced initializers are evaluated left to right, so the issues are read after the batch they
    // belong to. One writer does both runs, and anything carried over from the first into the
    // second would show up as a difference.
    Written from_maps{writer.generate_batch(EdiClaimTranslator::build_claim_dicts(pointers)), writer.claim_issues()};
    Written from_slots{writer.generate_batch(EdiClaimTranslator::translate_claims(pointers)), writer.claim_issues()};
    return {from_maps, from_slots};
}

// Accepts a record that wraps the claim's values in a data member as well as one that is the
// values itself.
Json stored_data(const std::string& name)
{
    const Json record = saved_claim(name.c_str());
    return record.contains("data") ? record["data"] : record;
}

} // namespace

// The fast path gives the writer only its own keys, by slot. Whatever the claim holds (form ids,
// catalogue ids, box keys of an import, numbers, blanks after a real value, several billing
// providers), the interchange and every claim's issues are those of the claim maps.
TEST(EdiClaimTranslator, SlotsGiveTheSameInterchangeAsClaimMaps)
{
    Json odd = complete_form();
    odd["page1_0_24f_1_charges_dollars"] = 150;
    odd["page1_0_24g_1_days_or_units"] = 2;
    odd["box33a_billing_npi"] = "1234567893"; // an import's box key, later replaced by Box 33a
    odd["_26_patient_s_account_no"] = "   ";  // blank over the form's account number
    odd["box_carrier_id"] = "  ";
    // This NPI has to win over both the form's 1093817462 and the box key's 1234567893. It gives
    // the odd claim a billing provider of its own, which the count of loops at the end relies on.
    odd["_33a_npi"] = "1467503128";
    odd["box24j_supervising_name"] = "JONES, AMY MD"; // only an import carries these two
    odd["box24j_supervising_npi"] = "1902837461";
    Json other_provider = complete_form();
    other_provider["page1_0_33a_npi"] = "1902837461";
    other_provider["page1_0_25_federal_tax_id_number_ssn_ein"] = "48-7654321";

    // Four claims but three practices. The first and last share NPI 1093817462 with other
    // practices between them, so the last must not open a loop of its own.
    const std::vector<Json> three_providers = {complete_form(), other_provider, odd, complete_form()};
    struct Case {
        const char* name;
        std::vector<Json> forms;
    };
    const Case cases[] = {
        {"form", {complete_form()}},
        {"catalogue", {saved_claim("claim_catalogue_saved.json")}},
        {"box keys", {stored_data("edi837_box_claim.json")}},
        {"odd values", {odd}},
        // Keys only the copies under "box" + id give the writer.
        {"copies",
         {Json{{"_carrier_name", "ACME HEALTH"},
               {"_carrier_id", "ACME1"},
               {"_25_ssn", "X"},
               {"_24j_supervising_name", "JONES, AMY"},
               {"_24j_supervising_npi", "1902837461"},
               {"_24d_procedures_1", "99213"},
               {"_24f_charges_1", "50.00"},
               {"_24a_dos_from_1_mm", "03"},
               {"_24a_dos_from_1_dd", "05"},
               {"_24a_dos_from_1_yy", "26"}}}},
        {"claim set",
         {stored_data("edi837_self.json"), stored_data("edi837_dependent_child.json"),
          stored_data("edi837_medicare_medigap.json"), stored_data("edi837_six_lines.json"),
          stored_data("edi837_sole_practitioner_ssn.json"), stored_data("edi837_resubmission.json"),
          stored_data("edi837_auto_accident.json"), stored_data("edi837_hostile_text.json")}},
        {"three billing providers", three_providers},
        {"no values", {Json(), Json("not a map")}},
        {"no claims", {}},
    };
    for (const auto& c : cases) {
        const auto [by_map, by_slot] = both_ways(c.forms);
        // Two empty texts would compare equal, so the text is checked for content first. This is
        // expected even for the empty list of claims.
        EXPECT_FALSE(by_slot.edi.empty()) << c.name;
        EXPECT_EQ(mask_volatile(by_slot.edi), mask_volatile(by_map.edi)) << c.name;
        // Stops the test when the counts differ, because the loop below indexes both lists by the
        // length of one.
        ASSERT_EQ(by_slot.issues.size(), by_map.issues.size()) << c.name;
        for (size_t i = 0; i < by_map.issues.size(); ++i) {
            EXPECT_EQ(by_slot.issues[i].claim_id, by_map.issues[i].claim_id) << c.name << " claim " << i;
            EXPECT_EQ(by_slot.issues[i].errors, by_map.issues[i].errors) << c.name << " claim " << i;
            EXPECT_EQ(by_slot.issues[i].warnings, by_map.issues[i].warnings) << c.name << " claim " << i;
        }
    }

    // The three billing providers (Box 33a of the form, of the other practice, and the odd
    // claim's catalogue id) really are three loops.
    const auto by_slot = both_ways(three_providers).second;
    // Repeated segments are kept, so a practice split over two loops would give 4 instead of 3.
    auto billing_loops = [](const std::string& edi) {
        std::vector<std::string> found;
        for (const auto& line : segment_lines(edi))
            if (line.rfind("NM1*85*", 0) == 0)
                found.push_back(line);
        return found;
    };
    EXPECT_EQ(billing_loops(by_slot.edi).size(), 3u) << by_slot.edi;
}
