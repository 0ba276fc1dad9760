// Exports N claims as one 837P interchange, the way the batch export does: each claim as the
// form saves it is translated to what the writer reads, then one generate_batch call writes the
// interchange, which goes to a file.
//
//   edi837_bench --claims 10000 --out /tmp/batch.edi [--fixture claim.json]
//
// The line "claims=<N> ms=<translate + generate + write>" follows. Then a year's store (12,500
// such claims of 2,500 patients in claims.json) is exported as `veradesk-cli export837 --all`
// does it: the batch chosen, translated, checked and written, and every claim of it marked as
// sent in the store; last line "export_all_ms=<ms> claims=<n> store_mb=<MB>" (after reading the
// store, whose time is printed before it). --year-claims 0 leaves the year out; --store-dir
// keeps the year's store (and its export) in a folder of one's choosing.

#include "BenchSupport.h"
#include "store/Database.h"
#include "store/JsonFile.h"
#include "rules/ExportGate.h"
#include "billing/SubmittedBatch.h"
#include "x12/EDI837PGenerator.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiClaimTranslator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns false when the file cannot be opened or does not hold a JSON object, and then leaves
// claim untouched. On success claim is an object whose "data" member is the form's data map, which
// vary and main rely on.
bool read_fixture(const std::string& path, Json& claim)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, bad JSON gives a discarded value that is not an object, so the
    // check below covers broken text and other kinds of JSON alike.
    const Json parsed = Json::parse(text.str(), nullptr, false);
    if (!parsed.is_object())
        return false;
    // A stored claim record, or its data map alone.
    const auto data = parsed.find("data");
    // Both shapes end up the same: {"id": "x", "data": {"a": "b"}} and the bare map {"a": "b"}
    // each become {"data": {"a": "b"}}.
    claim = Json{{"data", data != parsed.end() && data->is_object() ? *data : parsed}};
    // What a clearinghouse needs and the shared form fixture lacks: NPIs whose check digits
    // pass, ZIP+4 codes and the other payer's ID after the Box 9d plan name.
    const std::pair<const char*, const char*> complete[] = {
        {"page1_0_33a_npi", "1234567893"},
        {"page1_0_24j_1_provider_id_rendering_npi", "1467503128"},
        {"page1_0_24j_2_provider_id_rendering_npi", "1467503128"},
        {"page1_0_24j_3_provider_id_rendering_npi", "1467503128"},
        {"page1_0_32a_npi", "1902837461"},
        {"page1_0_32_service_facility_location_information_line3", "SPRINGFIELD, IL 62702-4411"},
        {"page1_0_9d_other_insurance_plan_name_or_program_name", "AETNA CHOICE POS II 60054"},
    };
    // Replaces values only where the fixture has the id and adds none, so a smaller fixture keeps
    // its own set of fields.
    for (const auto& [id, value] : complete)
        if (claim["data"].contains(id))
            claim["data"][id] = value;
    return true;
}

// Service-line form ids look like page1_0_24f_3_charges_dollars: the line number follows the
// box letter.
int service_line_of(const std::string& id)
{
    // The prefix is 10 characters long, so the box letter is at index 10, an underscore at 11 and
    // the line digit at 12. Shorter ids are turned away before those places are read.
    static const std::string prefix = "page1_0_24";
    if (id.compare(0, prefix.size(), prefix) != 0 || id.size() < 13 || id[11] != '_')
        return 0;
    const char line = id[12];
    // In page1_0_24f_3_charges_dollars the digit is 3 and an underscore follows, giving 3. A digit
    // outside 1 to 6, or one followed by anything but an underscore, gives 0, meaning no service
    // line.
    return line >= '1' && line <= '6' && (id.size() == 13 || id[13] == '_') ? line - '0' : 0;
}

// Claim i: its own patient, account and procedure codes, and 1 to 6 filled lines.
Json vary(const Json& fixture, int i)
{
    // Apostrophes, hyphens and accented letters are included so that the translation and the
    // writer also handle names beyond plain letters.
    static const char* lasts[] = {"Garcia", "O'Neil", "Nguyen", "Smith-Jones", "Müller", "D'Angelo", "Brown"};
    static const char* firsts[] = {"Ana", "Seán", "Minh", "Jo", "Jürgen", "Lucía", "Lee"};
    static const char* codes[] = {"99213", "99214", "36415", "81002", "93000", "80053"};
    Json data = fixture["data"];
    // Claim 0 keeps one line, claim 5 keeps all six and claim 6 starts again at one.
    const int keep_lines = 1 + i % 6;
    for (auto& [id, value] : data.items()) {
        const int line = service_line_of(id);
        if (line > keep_lines) {
            value = "";
        } else if (line > 0 && id.find("_cpt_hcpcs") != std::string::npos && !value.get<std::string>().empty()) {
            value = codes[(i + line) % 6];
        }
    }
    // Box 28 is the sum of the lines kept, as on a claim the form would save.
    long long cents = 0;
    // Runs after the surplus lines were emptied. The sum is kept in whole cents to avoid rounding:
    // lines of 150.00 and 58.25 give 15000 + 5825 = 20825, written as 208 and 25. A line with no
    // dollars adds nothing.
    for (int line = 1; line <= keep_lines; ++line) {
        const std::string prefix = "page1_0_24f_" + std::to_string(line) + "_charges_";
        const auto dollars = data.find(prefix + "dollars");
        const auto part = data.find(prefix + "cents");
        if (dollars != data.end() && dollars->is_string() && !dollars->get<std::string>().empty())
            cents += std::atoll(dollars->get<std::string>().c_str()) * 100 +
                     (part != data.end() && part->is_string() ? std::atoll(part->get<std::string>().c_str()) : 0);
    }
    char amount[32];
    // Two digits always, so 5 cents is written as 05.
    std::snprintf(amount, sizeof amount, "%02lld", cents % 100);
    data["page1_0_28_total_charges_dollars"] = std::to_string(cents / 100);
    data["page1_0_28_total_charges_cents"] = amount;
    char name[96];
    // The first name moves on only after all seven last names were used, giving 49 pairs before
    // one repeats. Claim 8 becomes "O'Neil, Seán I".
    std::snprintf(name, sizeof name, "%s, %s %c", lasts[i % 7], firsts[(i / 7) % 7], char('A' + i % 26));
    data["page1_0_2_patient_s_name_last_first_middle_initial"] = name;
    data["page1_0_26_patient_s_account_no"] = "ACC-" + std::to_string(100000 + i);
    return Json{{"id", "record_" + std::to_string(i)}, {"data", std::move(data)}};
}

// A year's store of claims like the fixture, exported whole; answers false when it failed.
bool export_a_year(const Json& fixture, const Json& identities, int count, const QString& kept_in)
{
    QTemporaryDir temporary;
    const QString folder = kept_in.isEmpty() ? temporary.path() : kept_in;
    const QString data = QDir(folder).filePath("data");
    {
        Json patients = Json::array();
        const int patient_count = std::max(1, count / 5);
        for (int p = 0; p < patient_count; ++p)
            patients.push_back(Json{{"id", bench::patient_id(p)}, {"name", "Patient " + std::to_string(p)}});
        Json claims = Json::array();
        for (int i = 0; i < count; ++i) {
            Json claim = vary(fixture, i);
            claim["id"] = bench::claim_id(i);
            claim["templateId"] = bench::patient_id(i % patient_count);
            claim["createdAt"] = "2026-03-24T14:05:09";
            claims.push_back(std::move(claim));
        }
        QDir().mkpath(data);
        JsonFile(QDir(data).filePath("patients.json"), JsonFile::Kind::List).write(patients);
        JsonFile(QDir(data).filePath("claims.json"), JsonFile::Kind::List).write(claims);
    }
    const double store_mb = double(QFileInfo(QDir(data).filePath("claims.json")).size()) / 1e6;

    auto start = Clock::now();
    Database db(data);
    const double read_ms = ms_since(start);

    start = Clock::now();
    const Json records = EdiBatchSelection::claims_for_batch(db.get_templates(), db.get_records(), true);
    const double select_ms = ms_since(start);
    start = Clock::now();
    // As export837 --all: the gate decides, then the claims are marked and the file saved.
    const ExportGate::Decision batch =
        ExportGate::decide(ExportGate::offers_of(records), db.get_records(), identities, ExportGate::Options{});
    const double build_ms = ms_since(start);
    start = Clock::now();
    const SubmittedBatch::Outcome handed =
        SubmittedBatch::hand_over(db, batch.marks, QDir(folder).filePath("year.edi"), batch.edi);
    const double hand_over_ms = ms_since(start);
    if (!handed.ok()) {
        std::fprintf(stderr, "export failed: %s\n", handed.failure().toUtf8().constData());
        return false;
    }
    std::printf("year: read store %.0f ms; select %.0f ms, translate + check + write %.0f ms, mark %zu claims + save "
                "file %.0f ms; %zu held back\n",
                read_ms, select_ms, build_ms, batch.marks.size(), hand_over_ms, batch.held_back.size());
    std::printf("export_all_ms=%.0f claims=%zu store_mb=%.0f\n", select_ms + build_ms + hand_over_ms,
                batch.marks.size(), store_mb);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int count = 1000;
    int year_claims = 12500;
    QString store_dir; // where the year's store is left, for other runs over it
    std::string out_path = "edi837_bench.edi";
    std::string fixture_path = VERADESK_FIXTURES "/claim_form_saved.json";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--claims") && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out_path = argv[++i];
        else if (!std::strcmp(argv[i], "--fixture") && i + 1 < argc)
            fixture_path = argv[++i];
        else if (!std::strcmp(argv[i], "--year-claims") && i + 1 < argc)
            year_claims = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--store-dir") && i + 1 < argc)
            store_dir = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s --claims N --out FILE [--fixture claim.json] [--year-claims N] [--store-dir DIR]\n", argv[0]);
            return 2;
        }
    }
    if (count < 0)
        count = 0;

    Json fixture;
    if (!read_fixture(fixture_path, fixture)) {
        std::fprintf(stderr, "cannot read the fixture claim %s\n", fixture_path.c_str());
        return 1;
    }

    auto start = Clock::now();
    Json records = Json::array();
    for (int i = 0; i < count; ++i)
        records.push_back(vary(fixture, i));
    const double build_ms = ms_since(start);

    const Json identities{{"sender_id", "VD12345"},        {"sender_name", "Bench Family Practice"},
                          {"sender_tax_id", "59-1234567"}, {"sender_npi", "1234567893"},
                          {"sender_taxonomy", "207Q00000X"}, {"receiver_id", "CLAIMHUB"},
                          {"receiver_name", "Claim Hub"}};

    start = Clock::now();
    std::vector<const Json*> form_values;
    form_values.reserve(size_t(count));
    for (const auto& record : records)
        form_values.push_back(&record["data"]);
    const std::vector<EdiClaim> claims = EdiClaimTranslator::translate_claims(form_values);
    const Json settings = EdiClaimTranslator::sender_settings(identities, fixture["data"]);
    const double translate_ms = ms_since(start);

    start = Clock::now();
    EDI837PGenerator writer(settings);
    const std::string edi = writer.generate_batch(claims);
    const double generate_ms = ms_since(start);

    start = Clock::now();
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out.write(edi.data(), std::streamsize(edi.size()));
    out.close();
    const double write_ms = ms_since(start);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", out_path.c_str());
        return 1;
    }

    const auto result = EDI837PGenerator::validate(edi, writer.claim_issues());
    std::printf("build %d claims: %.1f ms (not timed)\n", count, build_ms);
    std::printf("translate: %.1f ms\n", translate_ms);
    std::printf("generate_batch: %.1f ms (%zu bytes, %d segments, %d claims, %d service lines, %s)\n", generate_ms,
                edi.size(), result.segment_count, result.claim_count, result.service_line_count,
                result.valid ? "valid" : "invalid");
    std::printf("write: %.1f ms\n", write_ms);
    for (size_t i = 0; i < result.issues.size() && i < 5; ++i)
        std::printf("issue: %s\n", result.issues[i].c_str());
    if (result.issues.size() > 5)
        std::printf("... %zu issues in all\n", result.issues.size());
    std::printf("claims=%d ms=%.0f\n", count, translate_ms + generate_ms + write_ms);
    if (year_claims > 0 && !export_a_year(fixture, identities, year_claims, store_dir))
        return 1;
    return 0;
}
