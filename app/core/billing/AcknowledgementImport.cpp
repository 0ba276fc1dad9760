/*
 * Matches an acknowledgement to batches in the submission log and turns it into lines for the
 * claims in them, then records those lines as history events. plan() tokenizes the bytes, reads
 * the envelope, picks a reader by functional group and lets plan_999() or plan_277() fill the
 * lines; a failure on the way returns the plan with error set. plan_file() is the same path
 * starting from disk. apply() needs the result of plan(), and refuses one that has an error or no
 * lines.
 */
#include "billing/AcknowledgementImport.h"

#include "billing/AckReasons.h"
#include "billing/ClaimHistory.h"
#include "billing/SubmissionLog.h"
#include "common/TimeStamp.h"
#include "x12/a999/ImplementationAckReader.h"
#include "x12/envelope/X12Envelope.h"
#include "x12/envelope/X12Tokenizer.h"
#include "x12/r277/ClaimAckReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <set>

namespace {

// Gives 40 hex characters. fromRawData does not copy the text, which is fine here because the hash
// is finished before text can go away. Both the file key and the event keys use it, so changing it
// would make earlier imports look new.
std::string sha1(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(text.data(), int(text.size())), QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

// Who we are in the acknowledgement: its ISA08, and its GS03 when that differs.
std::vector<std::string> our_ids(const std::string& isa_receiver, const X12Envelope& envelope)
{
    // The ISA receiver goes in first, so it is tried first in the lookups, and the list is never
    // empty, which the calls to ids.front() in the unmatched messages rely on.
    std::vector<std::string> ids{isa_receiver};
    for (const X12Interchange& i : envelope.interchanges())
        for (const X12Group& g : i.groups)
            if (std::find(ids.begin(), ids.end(), g.receiver) == ids.end())
                ids.push_back(g.receiver);
    return ids;
}

// Tries the ids in order and stops at the first one the finder knows; null means none matched. The
// batch is not owned here: the plan functions use it while the log in plan() is still alive.
template <typename Find> const SubmissionBatch* find_batch(const std::vector<std::string>& ids, Find find)
{
    for (const std::string& id : ids)
        if (const SubmissionBatch* batch = find(id))
            return batch;
    return nullptr;
}

// Fills in only what identifies the claim and its batch. The verdict, reason and state are the
// caller's to set.
AckLine line_for(const SubmissionBatch& batch, const SubmittedClaim& claim, const char* source)
{
    AckLine line;
    line.claim_id = claim.id;
    line.claim_number = claim.claim_number;
    line.source = source;
    line.batch = batch.number;
    return line;
}

// TA1 answers are handled before group answers, and each applies to the whole batch it names. A
// rejected interchange that also comes with groups can therefore give a claim more than one line.
void plan_999(AcknowledgementImport::Plan& plan, const ImplementationAck& ack, const std::vector<std::string>& ids,
              SubmissionLog& log)
{
    plan.kind = "999";
    for (const InterchangeAck& ta1 : ack.interchanges) {
        const SubmissionBatch* batch =
            find_batch(ids, [&](const std::string& id) { return log.find_by_interchange(id, ta1.control); });
        if (!batch) {
            plan.unmatched.push_back("TA1 for interchange " + ta1.control + " matches no batch sent as " + ids.front());
            continue;
        }
        // An accepted interchange says nothing of its claims while the 999 of its group follows.
        if (ta1.accepted() && !ack.groups.empty())
            continue;
        // The TA1 speaks for the interchange, so a batch of three claims gets three lines with the
        // same verdict and reason.
        for (const SubmittedClaim& claim : batch->claims) {
            AckLine line = line_for(*batch, claim, "999");
            line.accepted = ta1.accepted();
            line.reason = AckReasons::interchange(ta1);
            plan.lines.push_back(std::move(line));
        }
    }
    for (const AckGroup& group : ack.groups) {
        const SubmissionBatch* batch =
            find_batch(ids, [&](const std::string& id) { return log.find_by_group(id, group.control); });
        if (!batch) {
            plan.unmatched.push_back("AK1 names group " + group.control + ", which matches no batch sent as " +
                                     ids.front());
            continue;
        }
        // Stays null when the group names no set with the batch's ST02. Other sets are reported as
        // unmatched, and their verdicts never reach this batch's claims.
        const AckTransactionSet* set = nullptr;
        for (const AckTransactionSet& s : group.sets) {
            if (s.control == batch->st02)
                set = &s;
            else
                plan.unmatched.push_back("AK2 names transaction set " + s.control + ", which is not in batch " +
                                         std::to_string(batch->number) + " (ST02 " + batch->st02 + ")");
        }
        for (const SubmittedClaim& claim : batch->claims) {
            AckLine line = line_for(*batch, claim, "999");
            if (set) {
                // A rejected group (code R) takes its sets down with it, so an accepted set alone
                // is not enough.
                line.accepted = set->accepted() && group.code != "R";
                line.reason = AckReasons::transaction_set(*set, claim.claim_number);
            } else {
                // Without a matching set, the group's own verdict is the only answer there is, and
                // it covers every claim of the batch.
                line.accepted = group.accepted();
                line.reason = AckReasons::group(group);
            }
            plan.lines.push_back(std::move(line));
        }
    }
    // Done last, because the state is built from the verdict and reason that both loops above have
    // set.
    for (AckLine& line : plan.lines)
        line.state = line.accepted ? "Accepted by clearinghouse" : "Rejected: " + line.reason;
}

void plan_277(AcknowledgementImport::Plan& plan, const ClaimAcknowledgement& ack, const std::vector<std::string>& ids,
              SubmissionLog& log)
{
    plan.kind = "277CA";
    // The role changes only the wording of the state, payer or clearinghouse; the verdict does not
    // depend on it.
    const bool from_payer = ack.source_role == "PR";
    for (const ReceiverAck& receiver : ack.receivers) {
        const SubmissionBatch* batch =
            find_batch(ids, [&](const std::string& id) { return log.find_by_reference(id, receiver.trace); });
        if (!batch) {
            plan.unmatched.push_back("2200B TRN02 " + receiver.trace + " matches no batch sent as " + ids.front());
            continue;
        }
        std::set<std::string> named;
        for (const ClaimAckEntry& entry : receiver.claims) {
            // The claim is looked up only within the batch found by the trace number, so a claim
            // number used in another batch cannot be answered by mistake.
            const SubmittedClaim* claim = batch->claim_numbered(entry.claim_number);
            if (!claim) {
                plan.unmatched.push_back("277CA claim " + entry.claim_number +
                                         (entry.patient.empty() ? "" : " (" + entry.patient + ")") +
                                         " is not in batch " + std::to_string(batch->number));
                continue;
            }
            // Remembers the claims that got their own answer. If a batch holds claims 1, 2 and 3
            // and only 2 is listed, a rejection of the whole batch below adds lines for 1 and 3
            // and leaves 2 with its own verdict.
            named.insert(entry.claim_number);
            AckLine line = line_for(*batch, *claim, "277CA");
            const AckReasons::ClaimVerdict verdict = AckReasons::claim(entry, *claim);
            line.accepted = !verdict.rejected;
            line.reason = verdict.reason;
            line.received_only = verdict.received_only;
            line.payer_claim_number = entry.payer_claim_number;
            // Rejection is tested first; a receipt without a decision still counts as accepted,
            // but its state says only that the claim was received.
            if (verdict.rejected)
                line.state = "Rejected: " + verdict.reason;
            else if (verdict.received_only)
                line.state = from_payer ? "Received by payer" : "Received by clearinghouse";
            else
                line.state = from_payer ? "Accepted by payer" : "Accepted by clearinghouse";
            plan.lines.push_back(std::move(line));
        }
        // A batch rejected as a whole rejects the claims it does not name one by one.
        const ClaimAckStatus* rejection = nullptr;
        // Keeps the first rejected status and ignores later ones. When there is none, claims the
        // receiver does not list get no line at all.
        for (const ClaimAckStatus& s : receiver.statuses)
            if (s.rejected() && !rejection)
                rejection = &s;
        if (rejection)
            for (const SubmittedClaim& claim : batch->claims) {
                if (named.count(claim.claim_number))
                    continue;
                AckLine line = line_for(*batch, claim, "277CA");
                line.reason = AckReasons::status(*rejection);
                line.state = "Rejected: " + line.reason;
                plan.lines.push_back(std::move(line));
            }
    }
}

} // namespace

// Counts lines rather than distinct claims, and lines that are only received are included, because
// plan_277() marks them accepted.
int AcknowledgementImport::Plan::accepted() const
{
    int n = 0;
    for (const AckLine& line : lines)
        n += line.accepted ? 1 : 0;
    return n;
}

// Taken as the remainder, so the two counts always add up to the number of lines.
int AcknowledgementImport::Plan::rejected() const { return int(lines.size()) - accepted(); }

AcknowledgementImport::Plan AcknowledgementImport::plan(const QString& data_dir, std::string file_bytes,
                                                        const QString& file_name)
{
    Plan plan;
    plan.file_name = QFileInfo(file_name).fileName().toStdString();
    auto tokens = X12Tokenizer::read(std::move(file_bytes), &plan.error);
    if (!tokens)
        return plan;
    const auto envelope = X12Envelope::read(*tokens, &plan.error);
    if (!envelope)
        return plan;
    std::string functional_id;
    bool ta1_only = true;
    for (const X12Interchange& i : envelope->interchanges())
        for (const X12Group& g : i.groups) {
            // Reached only if some interchange holds a group, so the flag stays true for a file
            // made up of interchange acknowledgements alone.
            ta1_only = false;
            // The first group sets the kind and later ones must agree, since one reader handles
            // the whole file. A mixed file stops here, before the log is opened.
            if (functional_id.empty())
                functional_id = g.functional_id;
            else if (functional_id != g.functional_id) {
                plan.error = "The file mixes functional groups " + functional_id + " and " + g.functional_id +
                             ": import each acknowledgement on its own.";
                return plan;
            }
        }
    // Relies on the envelope holding at least one interchange. Only the first one gives the sender
    // and control number; any others are covered by the hash of the text.
    const X12Interchange& first = envelope->interchanges().front();
    plan.sender = first.sender;
    // Has the form sender|control|hash. The hash is of the tokenizer's canonical text, not of the
    // bytes as read.
    plan.key = first.sender + "|" + first.control + "|" + sha1(tokens->canonical_text());
    SubmissionLog log(data_dir);
    const std::vector<std::string> ids = our_ids(first.receiver, *envelope);
    // A TA1 sent alone has no GS01 to go by, so it is recognised by the missing group and goes
    // through the same reader as a 999.
    if (functional_id == "FA" || (ta1_only && !first.ta1.empty())) {
        const auto ack = ImplementationAckReader::read(*tokens, *envelope, &plan.error);
        if (!ack)
            return plan;
        plan_999(plan, *ack, ids, log);
    } else if (functional_id == "HN") {
        const auto ack = ClaimAckReader::read(*tokens, *envelope, &plan.error);
        if (!ack)
            return plan;
        plan_277(plan, *ack, ids, log);
    } else {
        // Names the file types a user is likely to pick by mistake, so the message says what the
        // file is as well as what was expected.
        const std::string what = functional_id == "HC"   ? "an 837 claim file"
                                 : functional_id == "HP" ? "an 835 remittance"
                                 : functional_id.empty() ? "an interchange without a functional group"
                                                         : "a functional group " + functional_id;
        plan.error = "The file is " + what + " (GS01 " + (functional_id.empty() ? "absent" : functional_id) +
                     "), not a 999 (FA) or 277CA (HN) acknowledgement.";
        return plan;
    }
    // Without lines the plan is an error, and the first unmatched entry is quoted as the
    // explanation; the full list stays in the plan.
    if (plan.lines.empty()) {
        plan.error = "The acknowledgement matches no batch of the submission log";
        plan.error += plan.unmatched.empty() ? "." : ": " + plan.unmatched.front() + ".";
        return plan;
    }
    ClaimHistory history(data_dir);
    // Looked up only for a plan that can be applied. apply() tests it to decide whether the file
    // still has to be recorded.
    plan.previous_import = history.imported_file(plan.key);
    return plan;
}

AcknowledgementImport::Plan AcknowledgementImport::plan_file(const QString& data_dir, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Plan plan;
        plan.file_name = QFileInfo(path).fileName().toStdString();
        plan.error = "The file cannot be read: " + file.errorString().toStdString();
        return plan;
    }
    const QByteArray bytes = file.readAll();
    // The length is passed explicitly, so a zero byte in the file does not cut the content short.
    // plan() reduces the path to its file name.
    return plan(data_dir, std::string(bytes.constData(), std::size_t(bytes.size())), path);
}

AcknowledgementImport::Applied AcknowledgementImport::apply(const QString& data_dir, const Plan& plan)
{
    Applied applied;
    if (!plan.applicable()) {
        applied.written = WriteResult::failure(plan.error.empty() ? "nothing to apply" : plan.error);
        return applied;
    }
    // Read once, so the events and the file record of one import share the same time.
    const std::string now = TimeStamp::now_iso();
    std::vector<Json> events;
    events.reserve(plan.lines.size());
    for (const AckLine& line : plan.lines) {
        // An event is filed under its claim id, so a line without one has no history to go to.
        // There can be fewer events than plan lines.
        if (line.claim_id.empty())
            continue;
        // A rejected state already contains the reason, so the reason is added below only for
        // accepted lines: "Batch 12: Accepted by payer (reason)".
        std::string detail = "Batch " + std::to_string(line.batch) + ": " + line.state;
        if (line.accepted && !line.reason.empty())
            detail += " (" + line.reason + ")";
        if (!line.payer_claim_number.empty())
            detail += "; payer claim number " + line.payer_claim_number;
        // Rejection outranks the receipt flag, and an accepted line that was only received is
        // recorded as the weaker "received".
        const std::string outcome = !line.accepted ? "rejected" : line.received_only ? "received" : "accepted";
        // The answer itself, whichever file carried it: a resent acknowledgement adds nothing.
        const std::string key = sha1(line.source + "|" + std::to_string(line.batch) + "|" + line.claim_id + "|" + outcome +
                                     "|" + line.reason + "|" + line.payer_claim_number);
        // The time in "at" is not part of the key, so the same answer imported on another day
        // carries the same key.
        Json event{{"claim_id", line.claim_id}, {"at", now},         {"kind", line.source},
                   {"detail", detail},          {"batch", line.batch}, {"outcome", outcome},
                   {"state", line.state},       {"key", key}};
        if (!line.payer_claim_number.empty())
            event["payer_claim_number"] = line.payer_claim_number;
        events.push_back(std::move(event));
    }
    ClaimHistory history(data_dir);
    // A file imported before passes null in place of its record, so it is not recorded a second
    // time; its events are still handed to append().
    const Json file = plan.previous_import.is_null()
                          ? Json{{"key", plan.key}, {"name", plan.file_name}, {"kind", plan.kind}, {"imported_at", now}}
                          : Json(nullptr);
    applied.written = history.append(events, file, &applied.added);
    return applied;
}

std::string AcknowledgementImport::line_text(const AckLine& line)
{
    return line.claim_id + "\t" + line.claim_number + "\t" + line.outcome() + "\t" + line.source + "\t" + line.reason;
}

std::string AcknowledgementImport::summary(const Plan& plan)
{
    // The totals are of plan lines, and unmatched entries are counted apart because they have no
    // claim to be accepted or rejected.
    std::string text = plan.kind + " from " + (plan.sender.empty() ? std::string("unknown sender") : plan.sender) + ": " +
                       std::to_string(plan.lines.size()) + (plan.lines.size() == 1 ? " claim, " : " claims, ") +
                       std::to_string(plan.accepted()) + " accepted, " + std::to_string(plan.rejected()) + " rejected";
    if (!plan.unmatched.empty())
        text += "; " + std::to_string(plan.unmatched.size()) + " not matched";
    return text;
}
