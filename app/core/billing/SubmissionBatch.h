#pragma once

#include "common/Json.h"
#include "common/Money.h"

#include <string>
#include <vector>

// One claim of a batch as it went out: the stored claim's id, its CLM01, its charge (CLM02)
// and each service line's control number (REF*6R), in line order.
struct SubmittedClaim {
    std::string id;
    std::string claim_number;
    Money charge;
    std::vector<std::string> line_controls;
};

// One exported 837P file, as the submission log keeps it.
struct SubmissionBatch {
    int number = 0;
    std::string created_at; // local ISO time stamp
    std::string file;       // the file's name, without its folder
    std::string sender_id;  // ISA06 without blanks
    std::string receiver_id;
    std::string isa13, gs06, st02, bht03;
    std::vector<SubmittedClaim> claims;

    Money total() const
    {
        Money sum;
        for (const SubmittedClaim& claim : claims)
            sum += claim.charge;
        return sum;
    }
    // The claim whose CLM01 this is, or null.
    const SubmittedClaim* claim_numbered(const std::string& claim_number) const
    {
        for (const SubmittedClaim& claim : claims)
            if (claim.claim_number == claim_number)
                return &claim;
        return nullptr;
    }
    // The date part of created_at ("2026-03-15").
    std::string date() const { return created_at.substr(0, 10); }

    Json to_json() const;
    static SubmissionBatch from_json(const Json& value);
};
