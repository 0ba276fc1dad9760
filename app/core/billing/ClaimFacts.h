#pragma once

#include "common/Money.h"

#include <QDateTime>

#include <cstddef>
#include <string>
#include <vector>

// One service line as a remittance's SVC answers it: procedure, modifiers, date, charge.
struct ClaimLine {
    std::string procedure;              // Box 24D code, upper case
    std::vector<std::string> modifiers; // Box 24D modifier cells, upper case, blanks left out
    std::string date;                   // YYYY-MM-DD, the line's "from" date
    Money charge;                       // Box 24F
};

// What the money side needs to know of one stored claim, read once through the claim-field
// bridge: how the 837P names it, whose visit it was, what it billed and to which plan.
struct ClaimFacts {
    std::size_t position = 0; // in the claim list it was read from
    std::string id;
    std::string name;         // the claim's own name
    std::string patient_id;   // templateId
    std::string identifier;   // CLM01 as our 837P writes it; empty when it depends on the batch
    std::string account;      // Box 26 as typed
    std::string last_name;    // Box 2 as the 837P writes it (cleaned, upper case)
    std::string first_name;
    std::string patient;      // "Last, First" for display
    std::string first_service_date; // YYYY-MM-DD, the earliest Box 24A "from" date (AgeingRule)
    std::string plan;         // Box 11c
    std::string status;
    std::string created_at;
    QDateTime created;        // createdAt as TimeStamp reads it; invalid when it does not read
    Money billed;
    std::vector<ClaimLine> lines; // the lines with a procedure code, in line order

    // How the review and the tables name the claim.
    std::string label() const { return name.empty() ? id : name; }
};
