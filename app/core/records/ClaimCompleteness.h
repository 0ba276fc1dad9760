#pragma once

#include <functional>
#include <string>
#include <string_view>

// Whether a claim holds each part a payer needs: the one rule behind every "missing" figure
// (Claims Missing Data, Denial Risk, Billing Audit, Claim Accuracy), so two reports never count
// the same claims differently. The claim is read through a lookup of its box keys (the
// claim-field bridge answers them for claims typed on the form and imported alike).
class ClaimCompleteness final {
public:
    enum class Part {
        PatientName,      // Box 2
        PatientBirthDate, // Box 3
        PatientAddress,   // Box 5
        InsuredId,        // Box 1a
        PolicyNumber,     // Box 11
        Diagnosis,        // any Box 21 slot A to L
        ServiceDate,      // Box 24A, line 1 "from"
        Procedure,        // any Box 24D code, lines 1 to 6
        Charges,          // Box 28, else a Box 24F line charge: some amount above zero
        TotalCharge,      // Box 28 itself
        BillingProvider,  // Box 33 name
        BillingNpi,       // Box 33a
        TaxId,            // Box 25
        Account,          // Box 26
    };

    using Lookup = std::function<std::string(std::string_view key)>;

    explicit ClaimCompleteness(Lookup value) : m_value(std::move(value)) {}

    bool missing(Part part) const { return !holds(part); }
    bool holds(Part part) const;

private:
    bool filled(std::string_view key) const;
    bool any_filled(const char* prefix, const char* suffix, bool letters, int count) const;

    Lookup m_value;
};
