#pragma once

#include "common/Money.h"

// One claim's money, split into the payer's side and the patient's side:
// charges = paid + adjusted + patient_open + insurance_open, to the cent, for every claim whose
// postings do not credit more than it billed (`credit` is what they credited beyond it).
struct ClaimBalance {
    Money charges;
    Money payer_paid;
    Money patient_paid;
    Money adjusted;               // CO, PI and OA (not OA-23), and write-offs
    Money patient_responsibility; // PR: moved from the payer's side to the patient's
    Money patient_open;
    Money insurance_open;         // not yet adjudicated, or denied and being worked
    Money credit;                 // credited beyond the charges (posted twice, overpaid)
    bool denied = false;          // the payer's last word was a denial and it paid nothing
    bool has_postings = false;    // any payment, adjustment or denial of the claim

    Money paid() const { return payer_paid + patient_paid; }
    Money open() const { return patient_open + insurance_open; }
    bool balanced() const { return charges == paid() + adjusted + patient_open + insurance_open; }
};
