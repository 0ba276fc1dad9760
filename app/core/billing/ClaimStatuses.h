#pragma once

#include "common/Json.h"
#include "common/WriteResult.h"

#include <string>
#include <utility>
#include <vector>

class ClaimIndex;
class Database;
class Ledger;

// Brings the stored `status` of claims in line with their postings (ClaimStatusRule). Postings
// are written first and statuses second; when the second write fails, or the process ends
// between the two, the next run heals it: every claim that has postings is looked at again
// (and a claim still showing a status the money set, now without money, goes back).
class ClaimStatuses final {
public:
    using Changes = std::vector<std::pair<std::string, std::string>>; // claim id, new status
    // The claims of the index whose status differs from what the ledger says.
    static Changes changes(const ClaimIndex& claims, const Ledger& ledger);
    // Reads claims and postings from the store and writes what changed (one claims write).
    static WriteResult recompute(Database& database);
    // The same over an index of the store's claims already read (the claim list as it is now).
    static WriteResult recompute(Database& database, const ClaimIndex& claims);
};
