/*
 * Marks a batch's claims as submitted in the store, then saves the EDI text to a file. The old
 * member values are copied before the marks, so a failed save can be followed by a restore. The
 * outcome carries the result of each step, and its failure text is built from them.
 */
#include "store/SubmittedBatch.h"

#include "common/TextFile.h"
#include "store/Database.h"
#include "x12/EdiBatchSelection.h"

#include <unordered_set>
#include <utility>

namespace {

// Used for both the copy and the restore call, so the two cover the same members.
const std::vector<std::string> kMarkedMembers = {"status", "updatedAt"};

// The marked members of the claims with the given ids, as they are before the marks.
std::vector<std::pair<std::string, Json>> members_before(const Json& records, const std::vector<std::string>& ids)
{
    const std::unordered_set<std::string> wanted(ids.begin(), ids.end());
    std::vector<std::pair<std::string, Json>> before;
    for (const Json& claim : records) {
        const auto id = claim.find("id");
        if (id == claim.end() || !id->is_string() || !wanted.count(id->get_ref<const std::string&>()))
            continue;
        Json members = Json::object();
        for (const std::string& name : kMarkedMembers) {
            const auto value = claim.find(name);
            // An absent member stays out of the copy instead of becoming null: a claim with only a
            // status yields an object with one key.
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
    // Tested first because failed marks end the hand-over before the file is tried.
    if (!marks)
        return QStringLiteral("The claims could not be marked as submitted (%1); the file was not written.")
            .arg(QString::fromStdString(marks.reason));
    if (file)
        return QString();
    QString text = QString::fromStdString(file.reason);
    if (!unmarked)
        text += QStringLiteral("\nThe claims stay marked as submitted: %1").arg(QString::fromStdString(unmarked.reason));
    return text;
}

SubmittedBatch::Outcome SubmittedBatch::hand_over(Database& database, const std::vector<std::string>& claim_ids,
                                                  const QString& path, const std::string& edi)
{
    Outcome outcome;
    std::vector<std::string> ids;
    for (const std::string& id : claim_ids)
        if (!id.empty())
            ids.push_back(id);
    // Must precede the marking, since the old statuses are read from the live records.
    const auto before = members_before(database.get_records(), ids);
    std::vector<std::pair<std::string, std::string>> statuses;
    statuses.reserve(ids.size());
    for (const std::string& id : ids)
        statuses.emplace_back(id, EdiBatchSelection::kSubmitted);
    outcome.marks = database.set_claim_statuses(statuses);
    if (!outcome.marks)
        return outcome;

    QString error;
    // Saving comes last, so no file is written for claims whose marks failed.
    if (TextFile::save(path, edi, &error))
        return outcome;
    outcome.file = WriteResult::failure(error.toStdString());
    outcome.unmarked = database.restore_claim_members(before, kMarkedMembers);
    return outcome;
}
