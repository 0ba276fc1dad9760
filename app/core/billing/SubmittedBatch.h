#pragma once

#include "common/Json.h"
#include "common/WriteResult.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

class Database;

// Hands a written 837P interchange over to the user: every stored claim in it is marked
// "Submitted" in one write of claims.json, then the batch is recorded in the submission log
// (which gives the interchange its control numbers) and the file is saved. The marks go first so that a
// run cut short (killed, a crash, the power gone) can never leave a saved file whose claims
// still look unsent and would go out again in the next batch; at worst the claims are marked
// and the file is missing, which the user sees and exports again with the claims sent before.
// When the file cannot be saved the marks are taken back, so memory and disk are as before.
// The command line and the export dialog both hand their batches over here.
class SubmittedBatch final {
public:
    struct Outcome {
        WriteResult marks; // claims.json written with the marks (or nothing to mark)
        WriteResult file;  // the batch logged and the interchange saved; not tried when the marks failed
        std::string interchange; // what was written: the interchange with the log's control numbers
        // When the file failed: whether the marks were taken back (false: claims.json could
        // not be written again; memory was read back from it).
        WriteResult unmarked;
        bool ok() const { return marks.ok && file.ok; }
        // Why the export did not happen, in the user's words; empty when it did.
        QString failure() const;
    };

    // claim_ids: stored ids of the claims in `edi` (empty for a claim that is not stored); each
    // is marked "Submitted".
    static Outcome hand_over(Database& database, const std::vector<std::string>& claim_ids, const QString& path,
                             const std::string& edi);
    // marks: for every stored claim in `edi`, its id and the members it takes once sent (its
    // status, claim number, line item control numbers), all written in the one store change.
    static Outcome hand_over(Database& database, const std::vector<std::pair<std::string, Json>>& marks,
                             const QString& path, const std::string& edi);
};
