// Claim queries and receivables over a busy practice's yearly volume held in memory: 12,500
// claims of the form's 225 keys and 20,000 postings. Prints medians in milliseconds.
#include "BenchSupport.h"
#include "form/PdfFieldMap.h"
#include "store/ClaimQueries.h"
#include "billing/PostingsReader.h"
#include "common/TimeStamp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {


using bench::median_ms;

Json make_claims(int count)
{
    // Taken once, so that all ages count from the same moment.
    const QDateTime now = TimeStamp::now();
    Json claims = Json::array();
    for (int n = 0; n < count; ++n) {
        Json data = Json::object();
        // Every form key is present even when blank, so a claim has the size of a saved one. The
        // procedure code boxes stay blank, which makes the query for 99213 a search without hits.
        for (const auto& entry : PdfFieldMap::all())
            data[entry.first] = "";
        data["page1_0_2_patient_s_name_last_first_middle_initial"] = "DOE" + std::to_string(n) + ", JANE";
        // n = 0, 7, 14 and so on get E11.9, 1,786 of the 12,500 claims.
        data["page1_0_21_diagnosis_or_nature_of_illness_or_injury_a"] = n % 7 == 0 ? "E11.9" : "I10";
        data["page1_0_24f_1_charges_dollars"] = std::to_string(100 + n % 50);
        data["page1_0_24f_1_charges_cents"] = "00";
        // Ages run from 0 to 364 days and start over: claim 400 is 35 days old. Of 12,500 claims,
        // 1,050 are under 30 days old.
        claims.push_back(Json{{"id", "record_" + std::to_string(n)},
                              {"templateId", "template_1"},
                              {"name", "Claim " + std::to_string(n)},
                              {"data", std::move(data)},
                              {"createdAt", TimeStamp::format(now.addDays(-(n % 365)))}});
    }
    return claims;
}

// claims must be above zero, as it is the divisor. With 20,000 postings over 12,500 claims, the
// first 7,500 claims get two and the rest one. At 20.00 each, that is at most 40.00 against a
// charge of 100.00 or more, so no claim is settled in full.
Json make_postings(int count, int claims)
{
    Json postings = Json::array();
    for (int n = 0; n < count; ++n)
        postings.push_back(Json{{"claim_id", "record_" + std::to_string(n % claims)},
                                {"type", n % 5 == 0 ? "adjustment" : "payment"},
                                {"date", "2026-01-01"},
                                {"amount", 20.0}});
    return postings;
}

} // namespace

int main()
{
    const int claim_count = 12500;
    const Json claims = make_claims(claim_count);
    const Json postings = make_postings(20000, claim_count);
    // Both objects are built before any timing, from arrays that outlive them, so the medians
    // cover the calls alone.
    const ClaimQueries queries(claims);
    const PostingsReader reader(claims, postings);
    // Collects something from each result and is printed at the end, so the compiler cannot drop
    // the queries as unused.
    size_t sink = 0;

    const double icd10 = median_ms(5, [&] { sink += queries.query_by_icd10("e11.9", 6).size(); });
    const double cpt = median_ms(5, [&] { sink += queries.query_by_cpt("99213").size(); });
    // Ignoring case, 611 names begin with this: DOE12, DOE120 to 129, DOE1200 to 1299 and DOE12000
    // to 12499.
    const double name = median_ms(5, [&] { sink += queries.query_by_patient_name("doe12").size(); });
    const double recent = median_ms(5, [&] { sink += queries.query_recent_claims(30).size(); });
    const double aging = median_ms(5, [&] { sink += reader.get_ar_aging_data().size(); });
    const double days = median_ms(5, [&] { sink += static_cast<size_t>(reader.get_days_in_ar()); });

    std::printf("claims %d, postings 20000 (in memory, no file reads)\n", claim_count);
    std::printf("query_by_icd10      %8.1f ms\n", icd10);
    std::printf("query_by_cpt        %8.1f ms\n", cpt);
    std::printf("query_by_patient    %8.1f ms\n", name);
    std::printf("query_recent_claims %8.1f ms\n", recent);
    std::printf("get_ar_aging_data   %8.1f ms\n", aging);
    std::printf("get_days_in_ar      %8.1f ms\n", days);
    std::printf("(checksum %zu)\n", sink);
    return 0;
}
