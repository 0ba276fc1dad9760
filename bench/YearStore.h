/*
 * Generates a made-up store whose contents depend on the index alone: remainders of n pick names,
 * payers, codes and dates, so two runs with the same number of years produce the same records. The
 * builders return one claim, posting or patient at a time, and write_store loops over them and
 * puts the results on disk. Numbering ties the three files together, since a claim's templateId
 * and a posting's claim_id are rebuilt from an index with patient_id and claim_id, not looked up.
 */
#pragma once

// A busy practice's store as the form and the books write it, for the benchmarks that read a
// whole year (or several): 2,500 patients, 12,500 claims of every form key (varied patients,
// payers, providers, codes and dates) and 20,000 postings a year.

#include "BenchSupport.h"
#include "common/AtomicFile.h"
#include "store/JsonFile.h"
#include "store/json/JsonWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <string>

namespace bench {

constexpr int kClaims = 12500;   // a year's
constexpr int kPatients = 2500;
constexpr int kPostings = 20000;

// The tables are indexed with literal divisors in the builders (kLast by n % 10, kFirst by n % 8
// and so on), so a table that loses an entry needs its divisor lowered too, or the index runs past
// its end.
const char* const kLast[] = {"GARCIA", "SMITH", "NGUYEN", "MÜLLER", "O'BRIEN", "PEÑA", "JOHNSON", "王", "KOWALSKI", "DUPONT"};
const char* const kFirst[] = {"MARIA", "JOHN", "LINH", "JOSÉ", "ANNA", "WEI", "ROBERT", "FATIMA"};
const char* const kPayers[] = {"MEDICARE PART B", "BLUE CROSS PPO", "AETNA CHOICE", "UNITED HEALTHCARE", "CIGNA OPEN ACCESS",
                               "HUMANA GOLD", "MEDICAID STATE PLAN", "TRICARE EAST"};
const char* const kProviders[] = {"SPRINGFIELD FAMILY PRACTICE", "LAKESIDE INTERNAL MEDICINE", "NORTH CLINIC & ASSOCIATES",
                                  "RIVERSIDE PEDIATRICS"};
const char* const kCodes[] = {"99213", "99214", "99203", "99395", "36415", "81002", "93000", "90471", "99215", "J3301"};
const char* const kDiagnoses[][2] = {{"E11", "9"}, {"I10", ""}, {"J06", "9"}, {"Z00", "00"}, {"M54", "5"}, {"R51", "9"}};
const char* const kStates[] = {"IL", "WI", "IN", "florida", "MO"};

// Sets the two-digit parts apart with blanks: (3, 5, 24) gives "   03     05     24". Nothing is
// range checked; the callers keep the day within 1 to 28, which exists in every month.
inline std::string spaced_date(int month, int day, int year2)
{
    char text[32];
    std::snprintf(text, sizeof text, "   %02d     %02d     %02d", month, day, year2);
    return text;
}

inline Json form_claim(int n)
{
    // An empty string goes in first under each id outside the mailing-address block, so unfilled
    // boxes still have their key; the set calls then overwrite. An id that is not in the field map
    // would be added as a new key, not refused.
    Json data = Json::object();
    for (const auto& entry : PdfFieldMap::all()) {
        if (entry.first.find("mailing_address") == std::string::npos)
            data[entry.first] = "";
    }
    auto set = [&data](const std::string& id, const std::string& value) { data[id] = value; };
    set("page1_0_2_patient_s_name_last_first_middle_initial",
        std::string(kLast[n % 10]) + ", " + kFirst[n % 8] + " " + char('A' + n % 26));
    set("page1_0_3_patients_birth_date_mm_dd_ccyy", spaced_date(1 + n % 12, 1 + n % 28, 40 + n % 60));
    set(n % 2 ? "page1_0_3_patients_sex_f" : "page1_0_3_patients_sex_m", "X");
    set("page1_0_5_patients_address_no_street", std::to_string(100 + n % 900) + " MAIN ST");
    set("page1_0_5_patients_state", kStates[n % 5]);
    set("page1_0_1a_insureds_id", "ID" + std::to_string(100000 + n));
    set("page1_0_11_insureds_policy_group", "GRP" + std::to_string(n % 300));
    set("page1_0_11c_insureds_insurance_plan_name", kPayers[n % 8]);
    set(n % 3 ? "page1_0_1_group_health_plan" : "page1_0_1_medicare", "X");
    set("page1_0_17_name_of_referring_provider_or_other_source", n % 4 ? "" : "DR ADAMS MD");
    set("page1_0_23_prior_authorization_number", n % 5 ? "" : "AUTH" + std::to_string(n % 700));
    set("page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a",
        kDiagnoses[n % 6][0]);
    set("page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b",
        kDiagnoses[n % 6][1]);
    set("page1_0_25_federal_tax_id_number_ssn_ein", "36-1234567");
    set("page1_0_26_patient_s_account_no", "ACCT" + std::to_string(n));
    // Claim 5 has 1 + 5 % 3 = 3 lines with fees 98, 111 and 124, so its total is 333. The total is
    // summed from the same fees the lines show and has to stay so for box 28 to agree with them.
    const int lines = 1 + n % 3;
    int total = 0;
    for (int line = 1; line <= lines; ++line) {
        const std::string l = std::to_string(line);
        const int fee = 50 + (n * 7 + line * 13) % 400;
        total += fee;
        set("page1_0_24a_" + l + "_dates_of_service_from_mm_dd_yy", spaced_date(1 + (n / 30) % 12, 1 + n % 28, 24 + n % 3));
        set("page1_0_24b_" + l + "_place_of_service", n % 7 ? "11" : "23");
        set("page1_0_24c_" + l + "_emg", n % 9 ? "" : "Y");
        set("page1_0_24d_" + l + "_procedures_services_or_supplies_cpt_hcpcs", kCodes[(n + line) % 10]);
        set("page1_0_24d_" + l + "_procedures_services_or_supplies_modifier_box1", n % 6 ? "" : "25");
        set("page1_0_24f_" + l + "_charges_dollars", std::to_string(fee));
        set("page1_0_24f_" + l + "_charges_cents", "00");
        set("page1_0_24g_" + l + "_days_or_units", std::to_string(1 + n % 3));
        set("page1_0_24j_" + l + "_provider_id_rendering_npi", "10938174" + std::to_string(10 + n % 5));
    }
    set("page1_0_28_total_charges_dollars", std::to_string(total));
    set("page1_0_28_total_charges_cents", "00");
    set("page1_0_33_billing_provider_info_line1", kProviders[n % 4]);
    set("page1_0_33a_npi", "109381746" + std::to_string(n % 4));
    // Uses the same month and year formulas as the service dates, so both fall in one month: claim
    // 60 gives 2024-03-10T10:00:00 for services on 03/05/24.
    char created[40];
    std::snprintf(created, sizeof created, "202%d-%02d-%02dT10:%02d:00", 4 + n % 3, 1 + (n / 30) % 12, 1 + (n + 5) % 28,
                  n % 60);
    return Json{{"id", bench::claim_id(n)}, {"templateId", bench::patient_id(n % 2500)},
                {"name", std::string(kLast[n % 10]) + " claim " + std::to_string(n)}, {"createdAt", created},
                {"status", n % 4 ? "Submitted" : "Paid"}, {"data", data}};
}

// The claim index wraps at kClaims, so in one year's 20,000 postings claims 0 to 7,499 get a
// second one. A claim's first posting names the payer of the claim itself, as both use n % 8.
inline Json posting(int n)
{
    const char* const types[] = {"payment", "payment", "adjustment", "denial", "collection"};
    return Json{{"claim_id", bench::claim_id(n % kClaims)}, {"type", types[n % 5]}, {"date", "2026-02-01"},
                {"amount", double(20 + n % 90)}, {"contractual_adj", double(n % 15)}, {"source", kPayers[n % 8]}};
}


// The number at the end keeps names distinct, as the pairs of last and first name repeat after 40
// patients.
inline Json year_patient(int p)
{
    return Json{{"id", patient_id(p)}, {"name", std::string(kLast[p % 10]) + ", " + kFirst[p % 8] + " " + std::to_string(p)},
                {"pdfPath", "CMS1500_form.pdf"}, {"createdAt", "2026-01-02T09:00:00"},
                {"updatedAt", "2026-01-02T09:00:00"}};
}

// Writes patients.json, claims.json and postings.json of `years` years into `dir` (created),
// claim by claim as the store writes the list, so five years never stand in memory at once.
// Answers the size of claims.json in bytes (0 when it could not be written).
inline qint64 write_store(const QString& dir, int years)
{
    QDir().mkpath(dir);
    Json patients = Json::array();
    for (int p = 0; p < kPatients * years; ++p)
        patients.push_back(year_patient(p));
    JsonFile(QDir(dir).filePath("patients.json"), JsonFile::Kind::List).write(patients);
    Json postings = Json::array();
    for (int n = 0; n < kPostings * years; ++n)
        postings.push_back(posting(n));
    JsonFile(QDir(dir).filePath("postings.json"), JsonFile::Kind::List).write(postings);

    AtomicFile claims(QDir(dir).filePath("claims.json"));
    // Holds the result of the latest step. Every later step runs only while it is good, so the
    // first failure ends the loop, skips the commit and keeps its reason for the message below.
    WriteResult written = claims.open();
    if (written)
        written = claims.write(std::string_view("["));
    for (int n = 0; n < kClaims * years && written; ++n) {
        Json claim = form_claim(n);
        // Replaces the owner form_claim chose among 2,500 patients with one from all the years:
        // with two years, claim 2,600 moves from patient 100 to patient 2,600.
        claim["templateId"] = patient_id(n % (kPatients * years));
        // The comma goes ahead of each claim but the first, so the list never ends in one.
        written = claims.write(std::string_view(n == 0 ? "\n  " : ",\n  "));
        if (written)
            written = claims.write(JsonWriter::dump_nested(claim, 2, false, 1));
    }
    if (written)
        written = claims.write(std::string_view("\n]"));
    if (written)
        written = claims.commit();
    if (!written) {
        std::printf("claims.json could not be written: %s\n", written.reason.c_str());
        return 0;
    }
    return QFileInfo(QDir(dir).filePath("claims.json")).size();
}

} // namespace bench
