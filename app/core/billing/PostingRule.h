#pragma once

#include "billing/ClaimBalance.h"
#include "common/Json.h"
#include "common/Money.h"

#include <string>

// The one rule by which a posting moves a claim's money, whatever its source: an 835 claim
// payment, the Post Payment dialog, and the write-offs and patient payments to come. A posting
// carries its source and, for each adjustment, its group (CO, OA, PI, PR, CR) and reason:
//   - CO, PI, OA and CR reduce what is owed (adjusted), except OA-23: a later payer restating
//     the prior payer's adjudication, already posted from the prior payer's remittance;
//   - PR moves the amount from the payer's side to the patient's side;
//   - a denial changes no amount: the claim stays open on the payer's side, where it is worked.
//
// Stored postings.json members read:
//   payment         amount (paid by its source), adjustments [{group, reason, amount}]; a payment
//                   without `adjustments` (written before groups were kept) reads its
//                   contractual_adj as CO; a source of "Patient (Self-Pay)" is the patient's money
//   patient_payment amount paid by the patient
//   adjustment      amount with group and reason; without a group its adj_type is read
//   write_off       ("PR-1 (Deductible)" -> PR 1), and without either it counts as CO, as it was
//                   always taken off the balance
//   denial          marks the claim denied until a later payment
//   collection, provider_level: nothing on a claim's balance.
class PostingRule final {
public:
    enum class Effect { ReducesOwed, MovesToPatient, None };
    static Effect effect_of(const std::string& group, const std::string& reason);

    // What the postings so far did to one claim, before its charges are known.
    struct Tally {
        Money payer_paid;
        Money patient_paid;
        Money adjusted;
        Money patient_responsibility;
        bool denied = false;
        bool has_postings = false;
        std::string last_payer;        // source of the latest-dated payment
        std::string last_payment_date;
    };
    // Adds one posting to its claim's tally.
    static void apply(const Json& posting, Tally& tally);
    // Charges against the tally: the balance, split into sides.
    static ClaimBalance balance(Money charges, const Tally& tally);

    // A posting's amount member: a JSON number, or text that reads as money; anything else 0.
    static Money amount_of(const Json& posting, const char* key);
    // "PR-1 (Deductible)" -> {"PR", "1"}; {"", ""} when the text names no group.
    static std::pair<std::string, std::string> group_and_reason(const std::string& code);
    static bool is_known_group(const std::string& group);
};
