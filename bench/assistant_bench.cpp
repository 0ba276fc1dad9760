// assistant_bench: builds both code databases in a temporary folder (the first build is timed),
// then times the coding assistant's answer to a fixed list of messages, one per route and
// several code searches; then the answers about the practice's data over a store of 12,500
// claims saved as the form saves them and 20,000 postings: once with a reports folder that
// cannot be made (the data work alone, data_*; the first message also reads the claims for the
// answers), once writing the reports (printed on their own lines), and once more the first
// answer after a claim is saved through the store (the claims are read again). Last line:
// messages=<n> db_build_ms=<ms> median_ms=<ms> slowest_ms=<ms> data_median_ms=<ms>
// data_slowest_ms=<ms>

#include "BenchSupport.h"

#include "assistant/CMS1500Agent.h"
#include "common/TimeStamp.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace {

constexpr int kClaims = 12500;
constexpr int kPostings = 20000;

// Sorts its own copy, so the caller's order stays. An even count gives the mean of the two middle
// values: the 40 messages give the mean of the 20th and 21st, the 27 data messages the 14th. The
// list must not be empty, as the even case reads the element before the middle.
double median_of(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.size() % 2 ? times[times.size() / 2] : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
}

// Replaces the file's contents. A write that takes fewer bytes than the text has counts as a
// failure, just like a file that cannot be opened.
bool write_json(const QString& path, const Json& value)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const std::string text = value.dump();
    return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// A year of claims as the form saves them (the saved-claim fixture with its names, codes,
// charges and dates varied), 2,500 patients and postings of every type.
bool write_store(const QString& dir)
{
    // The path comes from the source tree fixed at build time, so the benchmark needs that tree in
    // place when it runs.
    std::ifstream in(VERADESK_SOURCE_ROOT "/tests/fixtures/claim_form_saved.json");
    if (!in)
        return false;
    const Json form = Json::parse(in);
    static const char* const kProviders[] = {"SPRINGFIELD FAMILY PRACTICE", "NORTH SIDE CLINIC", "LAKE MEDICAL GROUP"};
    static const char* const kCodes[] = {"99213", "99214", "99215", "83036", "J1100", "20610", "97110", "93000"};
    static const char* const kDiagnoses[][2] = {{"E11", "9"}, {"I10", ""}, {"M54", "5"}, {"J06", "9"}, {"Z79", "4"}};
    // Dates count back from the moment of the run, so questions such as those about this month or
    // recent claims find data whenever the benchmark is started.
    const QDateTime now = TimeStamp::now();
    Json patients = Json::array();
    // One patient for every five claims. Claim n belongs to patient n % 2500, so patient 17 owns
    // claims 17, 2517, 5017, 7517 and 10017, and the name on the claim is built the same way as
    // the patient's.
    for (int p = 0; p < kClaims / 5; ++p)
        patients.push_back(Json{{"id", bench::patient_id(p)}, {"name", "PATIENT" + std::to_string(p) + ", TEST"},
                                {"data", Json::object()}});
    Json claims = Json::array();
    for (int n = 0; n < kClaims; ++n) {
        // Each claim is a full copy of the fixture with a few boxes replaced, so the boxes not set
        // below are the same in every claim.
        Json data = form;
        const std::string name = "PATIENT" + std::to_string(n % (kClaims / 5)) + ", TEST";
        data["page1_0_2_patient_s_name_last_first_middle_initial"] = name;
        data["page1_0_33_billing_provider_info_line1"] = kProviders[n % 3];
        data["page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs"] = kCodes[n % 8];
        data["page1_0_24d_2_procedures_services_or_supplies_cpt_hcpcs"] = kCodes[(n / 8) % 8];
        data["page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a"] =
            kDiagnoses[n % 5][0];
        data["page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b"] =
            kDiagnoses[n % 5][1];
        data["page1_0_28_total_charges_dollars"] = std::to_string(100 + n % 400);
        // Claims lie 2,500 seconds apart, newest first; the last, 12,499, is about 361 days old.
        claims.push_back(Json{{"id", bench::claim_id(n)}, {"templateId", bench::patient_id(n % (kClaims / 5))},
                              {"name", name}, {"createdAt", TimeStamp::format(now.addSecs(-n * 2500LL))},
                              {"data", std::move(data)}});
    }
    static const char* const kTypes[] = {"payment", "payment", "denial", "adjustment", "collection"};
    Json postings = Json::array();
    // Postings step back 1,500 seconds each, reaching about 347 days. Every one carries the
    // denial, appeal and adjustment members whatever its type, and claims 0 to 7,499 get two
    // postings because the claim index wraps.
    for (int n = 0; n < kPostings; ++n)
        postings.push_back(Json{{"id", "posting_" + std::to_string(n)}, {"claim_id", bench::claim_id(n % kClaims)},
                                {"type", kTypes[n % 5]}, {"date", TimeStamp::format(now.addSecs(-n * 1500LL))},
                                {"amount", 20.0 + n % 80}, {"contractual_adj", 5.0}, {"source", n % 2 ? "ERA" : "Check"},
                                {"denial_code", "CO-" + std::to_string(16 + n % 4)}, {"will_appeal", n % 3 == 0},
                                {"adj_type", "Contractual"}, {"status", n % 2 ? "Active" : "Closed"}});
    const QDir folder(dir);
    // Stops at the first file that cannot be written.
    return write_json(folder.filePath("patients.json"), patients) && write_json(folder.filePath("claims.json"), claims) &&
           write_json(folder.filePath("postings.json"), postings);
}

// Asked twice in main, first with report writing blocked and then with it working. The patient
// name and the codes must be ones write_store puts in the claims for those searches to have
// something to find.
const char* const kDataMessages[] = {
    "claims statistics", "charges by provider report", "cpt report", "payer report", "diagnosis report",
    "pos report", "referring physician report", "facility report", "patients report", "top patients report",
    "monthly trend report", "modifier usage report", "units report", "average charge report",
    "charges by date range report", "daily charges report", "a/r aging report", "generate payment report",
    "denial report", "write-off report", "collection report", "days in a/r report", "recent claims",
    "claims with E11.9", "claims with 99214", "find claims for patient named PATIENT17, TEST", "which reports",
};

} // namespace

int main(int argc, char** argv)
{
    bench::use_offscreen_platform_when_headless();
    QGuiApplication app(argc, argv); // reports lay out text
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "assistant_bench: no temporary folder\n");
        return 1;
    }
    const auto build_start = bench::Clock::now();
    CMS1500Agent agent(nullptr, nullptr, dir.path());
    const double build_ms = bench::ms_since(build_start);
    // Without both databases the code searches would be timed against nothing, so the run ends
    // here with their errors.
    if (!agent.icd10_db().is_ready() || !agent.hcpcs_db().is_ready()) {
        std::fprintf(stderr, "assistant_bench: %s %s\n", qPrintable(agent.icd10_db().error()),
                     qPrintable(agent.hcpcs_db().error()));
        return 1;
    }

    // These go to the agent made without a store, so they time its routing and code lookups, not
    // work on claims.
    const char* const messages[] = {
        "Hello", "What can you do?", "how many claims this month", "What goes in Box 21?", "box 33a",
        "field 24j", "What is POS 11?", "place of service", "99213", "cpt code for knee injection", "cpt",
        "E0601", "hcpcs code for wheelchair", "supply code for oxygen tank", "dme code for nebulizer", "hcpcs",
        "What is modifier 25?", "modifier for bilateral", "What modifier for bilateral?", "E11.9", "S82.90XA",
        "what is t14.8xxa", "icd-10 code for broken leg", "code for back pain", "diagnosis for type 2 diabetes",
        "what is the code for high cholesterol", "pneumonia", "anxiety disorder", "fracture of the left wrist",
        "diagnosis?", "Why was CO-16 denied?", "claim rejected", "npi", "medicare", "prior auth",
        "clearinghouse", "tips", "signature", "What does CO-16 mean?", "something entirely different",
    };
    std::vector<double> times;
    for (const char* message : messages) {
        const auto start = bench::Clock::now();
        const QString answer = agent.process_message(QString::fromUtf8(message));
        times.push_back(bench::ms_since(start));
        // An empty answer ends the run with an error, so the summary is printed only when each
        // message was answered.
        if (answer.isEmpty()) {
            std::fprintf(stderr, "assistant_bench: no answer to \"%s\"\n", message);
            return 1;
        }
        std::printf("%8.3f ms  %s\n", times.back(), message);
    }

    // The practice's data. First with a reports folder that cannot be made, so only the answer's
    // own work is timed; then writing the reports.
    const QString data_dir = QDir(dir.path()).filePath("data");
    const QString home = QDir(dir.path()).filePath("home");
    QDir().mkpath(data_dir);
    QDir().mkpath(home);
    if (!write_store(data_dir)) {
        std::fprintf(stderr, "assistant_bench: the store could not be written\n");
        return 1;
    }
    Database store(data_dir);
    // Checks that the store read back every claim, as timings over a partly loaded store would
    // look better than they are.
    if (store.get_records().size() != kClaims) {
        std::fprintf(stderr, "assistant_bench: the store holds %zu claims\n", store.get_records().size());
        return 1;
    }
    // Has the store this time, and is given the same folder for the code databases that the first
    // agent filled. Making it is not part of db_build_ms.
    CMS1500Agent data_agent(&store, nullptr, dir.path());
    // An ordinary file takes the name of the folder the reports need. A folder cannot be created
    // where a file of that name exists, so writing reports fails until the file is removed further
    // down.
    QFile blocker(QDir(home).filePath(".veradeskbilling"));
    if (!blocker.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "assistant_bench: no home folder\n");
        return 1;
    }
    blocker.close();
    // Points the process at the temporary home, so the reports land there and not in the home of
    // whoever runs the benchmark. It has to come before the first data message.
    qputenv("HOME", home.toUtf8());
    std::vector<double> data_times;
    for (const char* message : kDataMessages) {
        const auto start = bench::Clock::now();
        const QString answer = data_agent.process_message(QString::fromUtf8(message));
        data_times.push_back(bench::ms_since(start));
        std::printf("%8.3f ms  %s (%d claims, %d postings)\n", data_times.back(), message, kClaims, kPostings);
        // Answers that start with this mark are taken as failures. The blocked reports folder
        // alone must therefore not produce one, or the first pass would end here.
        if (answer.startsWith(QStringLiteral("❌"))) {
            std::fprintf(stderr, "assistant_bench: \"%s\" failed: %s\n", message, qPrintable(answer));
            return 1;
        }
    }
    // From here the reports folder can be made, so the same messages now include the writing of
    // their reports. These times are printed but kept out of data_times and the summary.
    QFile::remove(blocker.fileName());
    for (const char* message : kDataMessages) {
        // Cleared before each message so that a path found afterwards belongs to this one;
        // otherwise a message that writes no report would be listed with the file of an earlier
        // one.
        data_agent.clear_last_report_path();
        const auto start = bench::Clock::now();
        data_agent.process_message(QString::fromUtf8(message));
        const double ms = bench::ms_since(start);
        if (!data_agent.last_report_path().isEmpty())
            std::printf("report %8.1f ms  %s -> %s\n", ms, message,
                        qPrintable(QFileInfo(data_agent.last_report_path()).fileName()));
    }

    // A save through the store changes the claims: the next answer reads them again.
    Json saved = store.get_records()[0];
    // Changes a copy of the claim, so the store learns of it only through update_record below. The
    // new name is not among the providers write_store uses, so finding it in an answer proves that
    // the saved claim was read.
    saved["data"]["page1_0_33_billing_provider_info_line1"] = "SAVED JUST NOW CLINIC";
    if (!store.update_record(saved["id"].get<std::string>(), {{"data", saved["data"]}}).written) {
        std::fprintf(stderr, "assistant_bench: the changed claim could not be saved\n");
        return 1;
    }
    // The passes above have already answered from the claims, so this time shows what a save adds
    // for the next question.
    data_agent.clear_last_report_path();
    const auto after_save_start = bench::Clock::now();
    const QString after_save = data_agent.process_message(QStringLiteral("charges by provider report"));
    const double after_save_ms = bench::ms_since(after_save_start);
    // Guards the figure: an answer made from the claims as they were before the save would be
    // quick but wrong, and ends the run with an error.
    if (!after_save.contains(QStringLiteral("SAVED JUST NOW CLINIC"))) {
        std::fprintf(stderr, "assistant_bench: the answer after the save does not show it\n");
        return 1;
    }
    std::printf("after a save %8.1f ms  charges by provider report (report written)\n", after_save_ms);

    // The data figures come from the first pass alone, and the time after the save has its own
    // line above.
    std::printf("messages=%zu db_build_ms=%.1f median_ms=%.3f slowest_ms=%.3f data_median_ms=%.3f "
                "data_slowest_ms=%.3f\n",
                times.size(), build_ms, median_of(times), *std::max_element(times.begin(), times.end()),
                median_of(data_times), *std::max_element(data_times.begin(), data_times.end()));
    return 0;
}
