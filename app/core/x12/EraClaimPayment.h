#pragma once

#include "common/Money.h"

#include <string>
#include <vector>

// One adjustment of a CAS segment: group code (CO, PR, OA, PI, CR), reason code and amount.
struct EraAdjustment {
    std::string group;
    std::string reason;
    Money amount;
    bool service_level = false;

    // "CO-45".
    std::string code() const { return group + "-" + reason; }
};

// One claim payment of an 835 (a CLP segment with what follows it up to the next CLP), with
// the payer, check/EFT number and payment date of its own transaction.
struct EraClaimPayment {
    std::string claim_number; // CLP01: the claim identifier we sent in CLM01
    std::string status_code;  // CLP02: 1/2/3 processed, 4 denied, 22 reversal, ...
    std::string patient;      // NM1*QC "Last, First"
    std::string patient_last; // NM103
    std::string patient_first; // NM104
    Money billed;             // CLP03
    Money paid;               // CLP04
    Money allowed;
    Money adjustment_total;   // every CAS amount, claim and service level
    std::vector<EraAdjustment> adjustments;
    std::string payer;                // N1*PR
    std::string check_number;         // TRN02
    std::string payment_date;         // YYYY-MM-DD (DTM*405, else BPR16); empty when neither
    std::string first_service_date;   // YYYY-MM-DD: earliest service line date, else the claim's
    std::string payer_control_number; // CLP07

    // "CO-45, PR-2": every adjustment in file order.
    std::string reason() const
    {
        std::string out;
        for (const EraAdjustment& a : adjustments)
            out += (out.empty() ? "" : ", ") + a.code();
        return out;
    }
    Money contractual_total() const
    {
        Money sum;
        for (const EraAdjustment& a : adjustments)
            if (a.group == "CO")
                sum += a.amount;
        return sum;
    }
    bool is_reversal() const { return status_code == "22"; }
    // Nothing paid, and denied outright (CLP02 4) or adjusted by the payer (CO/PR). A claim
    // payment that pays something is a payment whatever its status code says.
    bool is_denial() const
    {
        if (is_reversal() || !paid.is_zero())
            return false;
        if (status_code == "4")
            return true;
        for (const EraAdjustment& a : adjustments)
            if (a.group == "CO" || a.group == "PR")
                return true;
        return false;
    }
    // The first adjustment's code ("CO-50"), the reason a denial is filed under.
    std::string denial_code() const { return adjustments.empty() ? std::string() : adjustments.front().code(); }
    // MM/DD/YYYY, or "N/A" without a date.
    std::string display_date() const
    {
        if (payment_date.size() != 10)
            return "N/A";
        return payment_date.substr(5, 2) + "/" + payment_date.substr(8, 2) + "/" + payment_date.substr(0, 4);
    }
};
