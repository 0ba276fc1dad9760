// assistant_bench: builds both code databases in a temporary folder (the first build is timed),
// then times the coding assistant's answer to a fixed list of messages, one per route and
// several code searches. Last line: messages=<n> db_build_ms=<ms> median_ms=<ms> slowest_ms=<ms>

#include "BenchSupport.h"

#include "ai_agent/CMS1500Agent.h"

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "assistant_bench: no temporary folder\n");
        return 1;
    }
    const auto build_start = bench::Clock::now();
    CMS1500Agent agent(nullptr, nullptr, dir.path());
    const double build_ms = bench::ms_since(build_start);
    if (!agent.icd10_db().is_ready() || !agent.hcpcs_db().is_ready()) {
        std::fprintf(stderr, "assistant_bench: %s %s\n", qPrintable(agent.icd10_db().error()),
                     qPrintable(agent.hcpcs_db().error()));
        return 1;
    }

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
        if (answer.isEmpty()) {
            std::fprintf(stderr, "assistant_bench: no answer to \"%s\"\n", message);
            return 1;
        }
        std::printf("%8.3f ms  %s\n", times.back(), message);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                            : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    std::printf("messages=%zu db_build_ms=%.1f median_ms=%.3f slowest_ms=%.3f\n", times.size(), build_ms, median,
                sorted.back());
    return 0;
}
