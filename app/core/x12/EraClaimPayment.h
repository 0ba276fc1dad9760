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

// One service line payment (SVC) of a claim payment: the procedure and modifiers of SVC01, the
// line's charge and payment, its date of service.
struct EraServiceLine {
    std::string procedure;              // "99213" of "HC:99213:25"
    std::vector<std::string> modifiers; // "25"
    std::string date;                   // YYYY-MM-DD (DTM*472 or *150); empty when none
    Money charge;                       // SVC02
    Money paid;                         // SVC03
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
    std::vector<std::string> remark_codes; // RARC: LQ*HE of the lines, MOA/MIA of the claim
    std::string payer;                // N1*PR
    std::string check_number;         // TRN02
    std::string payment_date;         // YYYY-MM-DD (BPR16, else DTM*405); empty when neither
    std::string first_service_date;   // YYYY-MM-DD: earliest service line date, else the claim's
    std::string payer_control_number; // CLP07
    std::string payer_id;             // TRN03, else N1*PR's identifier
    int place = 0;                    // 1 for the transaction's first CLP, 2 for the next, ...
    std::vector<EraServiceLine> lines;

    // What this claim payment is, whatever file brings it: the transaction's trace and payer,
    // CLP01, CLP07, CLP02, charge and payment, and its place in the transaction. Posting a
    // file again finds each of its claim payments by this.
    std::string identity() const
    {
        return check_number + "|" + payer_id + "|" + claim_number + "|" + payer_control_number + "|" + status_code +
               "|" + billed.format_plain() + "|" + paid.format_plain() + "|" + std::to_string(place);
    }

    // "CO-45, PR-2": every adjustment in file order.
    std::string reason() const
    {
        std::string out;
        for (const EraAdjustment& a : adjustments)
            out += (out.empty() ? "" : ", ") + a.code();
        return out;
    }
    // Everything of the claim payment that reduces what is owed: CO, PI, OA (not OA-23), CR.
    Money contractual_total() const
    {
        Money sum;
        for (const EraAdjustment& a : adjustments)
            if (reduces_owed(a))
                sum += a.amount;
        return sum;
    }
    Money patient_responsibility() const
    {
        Money sum;
        for (const EraAdjustment& a : adjustments)
            if (a.group == "PR")
                sum += a.amount;
        return sum;
    }
    static bool reduces_owed(const EraAdjustment& a)
    {
        return a.group == "CO" || a.group == "PI" || a.group == "CR" || (a.group == "OA" && a.reason != "23");
    }
    bool is_reversal() const { return status_code == "22"; }
    // Denied when the payer says so (CLP02 4), or when it pays nothing, leaves nothing to the
    // patient and gives a reason that is not the fee schedule's (CO-45, CO-253) or the prior
    // payer's (OA-23). A zero payment that moves the charge to the deductible or coinsurance
    // posts its adjustments like any payment.
    bool is_denial() const
    {
        if (is_reversal() || !paid.is_zero())
            return false;
        if (status_code == "4")
            return true;
        if (!patient_responsibility().is_zero())
            return false;
        for (const EraAdjustment& a : adjustments) {
            const bool contractual = (a.group == "CO" && (a.reason == "45" || a.reason == "253")) ||
                                     (a.group == "OA" && a.reason == "23");
            if (a.group != "PR" && !contractual && !a.amount.is_zero())
                return true;
        }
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

// A provider-level adjustment (PLB): money the payer adds to or withholds from the whole payment,
// not from any claim. A positive amount is withheld (recoupment WO, forwarding balance FB); a
// negative one is added (interest L6).
struct EraProviderAdjustment {
    std::string reason;    // PLB03-1: L6, WO, FB, 72, CS, ...
    std::string reference; // PLB03-2
    Money amount;
};

// One 835 transaction (ST...SE): one payment to the provider, with its claim payments and
// provider-level adjustments. It reconciles when BPR02 = sum of CLP04 - sum of PLB amounts.
struct EraTransaction {
    std::string control_number; // ST02
    std::string trace;          // TRN02
    std::string payer;
    std::string payer_id;
    std::string date;           // the payment's date (BPR16, else DTM*405)
    Money total;                // BPR02
    Money claims_paid;          // sum of CLP04
    int claims = 0;
    std::vector<EraProviderAdjustment> provider_adjustments;

    Money provider_total() const
    {
        Money sum;
        for (const EraProviderAdjustment& a : provider_adjustments)
            sum += a.amount;
        return sum;
    }
    // BPR02 less what the claims and the provider-level adjustments account for; zero when the
    // transaction reconciles.
    Money difference() const { return total - (claims_paid - provider_total()); }
};
