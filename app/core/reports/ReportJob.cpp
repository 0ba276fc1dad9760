#include "reports/ReportJob.h"

#include "common/ParallelChunks.h"

#include <exception>

namespace {

// The report sanitises its claims in place, so it gets copies of them (never the store's own).
// Copying a year of claims is most of the report's time, so it is cut across the usable cores:
// reports_bench, Charges by DOS on a loaded shared machine (load 26), two cores 1.37-1.72 s with
// the threads against 1.91-1.93 s on one, all cores 1.55-1.60 s against 1.66-1.81 s.
Json copies_of(const std::vector<const Json*>& claims)
{
    Json copies = Json::array();
    auto& list = copies.get_ref<Json::array_t&>();
    list.resize(claims.size());
    parallel_chunks(claims.size(), 1000, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            list[i] = *claims[i];
    });
    return copies;
}

} // namespace

ReportJob::Result ReportJob::run()
{
    Result result;
    const ReportProgress::Scope scope(&progress);
    try {
        static const Json none = Json::array();
        const Json& stored = claims ? *claims : none; // a reference: the snapshot is never copied whole
        Json chosen = copies_of(ReportRunner::claims_of_patients_in_place(patients, stored));
        if (range)
            chosen = ReportRunner::claims_in_range(chosen, *range);
        if (chosen.empty()) {
            result.no_claims = true;
            return result;
        }
        if (progress.cancelled()) {
            result.cancelled = true;
            return result;
        }
        result.date_range = ReportRunner::date_range_text(range, chosen.size());
        result.claims = chosen.size();
        result.outcome =
            ReportRunner::run(key, chosen, postings, practice, path, result.date_range, now, assets_dir, range);
    } catch (const std::exception& error) {
        result.outcome.error = QString::fromUtf8(error.what());
    }
    result.cancelled = progress.cancelled() && !result.outcome.ok();
    return result;
}
