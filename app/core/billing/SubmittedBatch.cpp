/*
 * Carries out an export as a sequence of steps that can be undone: snapshot the claims' members,
 * mark them, log and save the file, and restore the snapshot if saving fails. Both hand_over()
 * overloads end in the one that takes marks. Each step leaves its result in Outcome, which
 * failure() reads in the same order to build the message.
 */
#include "billing/SubmittedBatch.h"

#include "billing/SubmissionLog.h"

#include "store/Database.h"
#include "x12/EdiBatchSelection.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

// Captured and restored for every claim, even when the marks do not name them.
const std::vector<std::string> kMarkedMembers = {"status", "updatedAt"};

// The marked members of the claims with the given ids, as they are before the marks.
std::vector<std::pair<std::string, Json>> members_before(const Json& records, const std::vector<std::string>& ids,
                                                        const std::vector<std::string>& names)
{
    const std::unordered_set<std::string> wanted(ids.begin(), ids.end());
    std::vector<std::pair<std::string, Json>> before;
    for (const Json& claim : records) {
        const auto id = claim.find("id");
        if (id == claim.end() || !id->is_string() || !wanted.count(id->get_ref<const std::string&>()))
            continue;
        // A member the claim lacks is left out, not stored as null, so the snapshot still shows
        // that it was absent. The full list of names goes to restore_claim_members() beside it.
        Json members = Json::object();
        for (const std::string& name : names) {
            const auto value = claim.find(name);
            if (value != claim.end())
                members[name] = *value;
        }
        before.emplace_back(id->get_ref<const std::string&>(), std::move(members));
    }
    return before;
}

} // namespace

QString SubmittedBatch::Outcome::failure() const
{
    // Checked first because the file step is not tried after failed marks, so its result says
    // nothing then.
    if (!marks)
        return QStringLiteral("The claims could not be marked as submitted (%1); the file was not written.")
            .arg(QString::fromStdString(marks.reason));
    if (file)
        return QString();
    QString text = QString::fromStdString(file.reason);
    // Only read once the file has failed, since no restore is attempted otherwise.
    if (!unmarked)
        text += QStringLiteral("\nThe claims stay marked as submitted: %1").arg(QString::fromStdString(unmarked.reason));
    return text;
}

SubmittedBatch::Outcome SubmittedBatch::hand_over(Database& database, const std::vector<std::string>& claim_ids,
                                                  const QString& path, const std::string& edi)
{
    std::vector<std::pair<std::string, Json>> marks;
    marks.reserve(claim_ids.size());
    for (const std::string& id : claim_ids)
        marks.emplace_back(id, Json{{"status", EdiBatchSelection::kSubmitted}});
    return hand_over(database, marks, path, edi);
}

SubmittedBatch::Outcome SubmittedBatch::hand_over(Database& database,
                                                  const std::vector<std::pair<std::string, Json>>& marks,
                                                  const QString& path, const std::string& edi)
{
    Outcome outcome;
    std::vector<std::pair<std::string, Json>> stored;
    std::vector<std::string> ids;
    // Grows to cover each member that the marks set: marks with "status" and "note" give status,
    // updatedAt, note.
    std::vector<std::string> names = kMarkedMembers;
    for (const auto& [id, members] : marks) {
        if (id.empty())
            continue;
        stored.emplace_back(id, members);
        ids.push_back(id);
        for (const auto& member : members.items())
            if (std::find(names.begin(), names.end(), member.key()) == names.end())
                names.push_back(member.key());
    }
    // Must run before set_claim_members(), or the snapshot would hold the new values and the
    // restore would change nothing.
    const auto before = members_before(database.get_records(), ids, names);
    outcome.marks = database.set_claim_members(stored);
    if (!outcome.marks)
        return outcome;

    // The submission log numbers the interchange and records the batch before the file is
    // written; a file that cannot be written withdraws the batch.
    QString error;
    // A working copy: save_batch_file() swaps in the numbered text only on success, so after a
    // failure this still equals edi.
    outcome.interchange = edi;
    if (SubmissionLog::save_batch_file(database.data_dir(), path, outcome.interchange, ids, &error))
        return outcome;
    outcome.file = WriteResult::failure(error.toStdString());
    outcome.unmarked = database.restore_claim_members(before, names);
    return outcome;
}
