/*
 * Picks a claim's status from its billed amount and posted money, testing the cases in order, so a
 * full settlement wins over a denial.
 */
#include "payments/ClaimStatusRule.h"

std::optional<std::string> ClaimStatusRule::status_for(Money billed, const PostingsReader::ClaimMoney& money,
                                                       const std::string& current)
{
    const Money paid = Money::from_cents(money.paid);
    const Money settled = paid + Money::from_cents(money.adjusted);
    std::optional<std::string> status;
    if (paid.is_zero() && settled.is_zero() && !money.denied) {
        // Any other status stays as it is.
        if (current == "Paid" || current == "In Process" || current == "Denied")
            status = "Submitted";
    } else if (settled >= billed) {
        // With $100 billed, $80 paid and $20 adjusted settle it.
        status = "Paid";
    } else if (money.denied && paid <= Money()) {
        status = "Denied";
    } else if (paid > Money()) {
        status = "In Process";
    }
    if (status && *status == current)
        return std::nullopt;
    return status;
}
