#pragma once

#include "billing/ClaimBalance.h"

#include <optional>
#include <string>

// A claim's `status` follows its money, in the words the reports group by:
//   "Paid"            nothing open on either side;
//   "Denied"          the payer denied it and paid nothing: open on the payer's side;
//   "Patient Balance" the payer is done, the patient owes the rest;
//   "Partially Paid"  money came in or was adjusted, the payer still owes part;
//   "Overpaid"        its postings credit more than it billed.
// A claim whose money was all reversed goes back to "Submitted".
class ClaimStatusRule final {
public:
    // Every status this rule writes (a claim showing another one was set by hand or by export).
    static bool is_money_status(const std::string& status);
    // The status the claim should now have; absent when its postings say nothing new.
    static std::optional<std::string> status_for(const ClaimBalance& balance, const std::string& current);
};
