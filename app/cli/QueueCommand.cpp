// veradesk-cli queue [--data DIR]: the claims that need work, as the billing panel's queue
// lists them.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliFields.h"
#include "cli/CliStore.h"

#include "billing/ClaimAckState.h"
#include "billing/ClaimHistory.h"
#include "billing/SubmissionLog.h"
#include "billing/WorkQueue.h"
#include "billing/WorkQueueNotes.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QDate>

namespace {

// Gathers what the work queue depends on, namely claims, postings, acknowledgement state, notes
// and the billing settings, and prints the rows WorkQueue::build makes of them. The claims and
// postings come from the opened store; the log, the history and the notes are read from the same
// data folder by their own classes. It opens the store for reading, so it works while the
// application holds the folder.
int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    if (!args.done(0))
        return io.fail(args.error());
    const auto db = CliStore::open(data_dir, io, CliStore::Access::Read);
    if (!db)
        return 1;
    SubmissionLog log(data_dir);
    ClaimHistory history(data_dir);
    const Settings settings;
    const auto rows = WorkQueue::build(db->get_records(), db->get_postings(),
                                       ClaimAckState::build(log.batches(), history.events()),
                                       WorkQueueNotes::read(data_dir), WorkQueue::unanswered_days(settings.get("billing")),
                                       QDate::currentDate());
    for (const WorkQueue::Row& row : rows)
        io.out << tab_line({row.claim_id, row.patient, row.reason, std::to_string(row.age_days), row.follow_up}) << '\n';
    // An empty queue prints nothing and is still a success.
    return 0;
}

const CliRegistration registration({
    "queue",
    "[--data DIR]",
    "Print the work queue: claims rejected, denied or unanswered, as claim, patient, reason, age days, follow-up.",
    run,
});

} // namespace
