#pragma once

#include "common/Json.h"
#include "common/WriteResult.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

class Database;

// Hands a written 837P interchange over to the user: every stored claim in it is marked
// "Submitted" in one write of claims.json, the file is recorded (and numbered) in the
// submission log, then the file is saved. The marks go first so that a
// run cut short (killed, a crash, the power gone) can never leave a saved file whose claims
// still look unsent and would go out again in the next batch; at worst the claims are marked
// and the file is missing, which the user sees and exports again with the claims sent before.
// When the file cannot be saved the marks are taken back, so memory and disk are as before.
// The command line and the export dialog both hand their batches over here.
class SubmittedBatch final {
public:
    struct Outcome {
        WriteResult marks; // claims.json written with the marks (or nothing to mark)
        WriteResult log;   // the batch recorded in the submission log; not tried when the marks failed
        WriteResult file;  // the interchange saved; not tried when the marks or the log failed
        // When the log or the file failed: whether the marks were taken back (false:
        // claims.json could not be written again; memory was read back from it).
        WriteResult unmarked;
        bool ok() const { return log.ok && marks.ok && file.ok; }
        int batch = 0;           // the batch's number in the submission log
        std::string interchange; // what the file holds: the interchange with the log's control numbers
        // Why the export did not happen, in the user's words; empty when it did.
        QString failure() const;
    };

    // claim_ids: stored ids of the claims in `edi` (empty for a claim that is not stored); each
    // is marked "Submitted".
    static Outcome hand_over(Database& database, const std::vector<std::string>& claim_ids, const QString& path,
                             const std::string& edi);
    // marks: for every stored claim in `edi`, its id and the members it takes once sent (its
    // status, claim number, line item control numbers), all written in the one store change.
    // After the marks, the submission log records the file as a batch (its claims found by the
    // marks' claim numbers; a file of one unmarked claim is that of `unmarked_claim_id`) and
    // gives it its control numbers; when the log cannot be written the marks are taken back,
    // and a batch whose file could not be written is taken out of the log again, its numbers
    // staying used.
    static Outcome hand_over(Database& database, const std::vector<std::pair<std::string, Json>>& marks,
                             const QString& path, const std::string& edi,
                             const std::string& unmarked_claim_id = std::string());
};
