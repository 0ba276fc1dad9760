/*
 * Picks a status word from a claim's balance; the first case that fits wins.
 */
#include "billing/ClaimStatusRule.h"

bool ClaimStatusRule::is_money_status(const std::string& status)
{
    return status == "Paid" || status == "Denied" || status == "Patient Balance" || status == "Partially Paid" ||
           status == "Overpaid" || status == "In Process";
}

std::optional<std::string> ClaimStatusRule::status_for(const ClaimBalance& b, const std::string& current)
{
    std::optional<std::string> status;
    const bool moved = !b.paid().is_zero() || !b.adjusted.is_zero() || !b.patient_responsibility.is_zero();
    // The order matters: a credit outranks a denial, and a denial is tested before `moved`, so a
    // denied claim without any money still becomes "Denied". An unmoved claim with a status such
    // as "Draft" gets no new one.
    if (b.credit > Money())
        status = "Overpaid";
    else if (b.denied)
        status = "Denied";
    else if (!moved) {
        // Nothing (left) on the claim: a status the money set no longer holds.
        if (is_money_status(current))
            status = "Submitted";
    } else if (b.open().is_zero())
        status = "Paid";
    else if (b.insurance_open.is_zero())
        status = "Patient Balance";
    else
        status = "Partially Paid";
    if (status && *status == current)
        return std::nullopt;
    return status;
}
